#pragma once
// AnimatorController: the state machine an Animator runs, as plain data filled with designated initialisers and
// shared read-only between animators (std::shared_ptr<const AnimatorController>).
//
//   AnimatorController{
//       .parameters = {{.name = "start"}},
//       .layers = {{.name = "Base", .defaultState = "Idle",
//                   .states = {{.name = "Idle"}, {.name = "In", .clip = slideIn}, {.name = "End"}},
//                   .transitions = {{.from = "Idle", .to = "In", .conditions = {{.parameter = "start"}}},
//                                   {.from = "In", .to = "End", .exitTime = 1.0f}}}}};

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Result.h"

namespace bl {

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

struct AnimatorState {
  std::string name;
  // Null: a state without motion (its normalised time is 1 at once).
  std::shared_ptr<const AnimationClip> clip{};
  // Negative plays the clip backwards from its end.
  float speed = 1.0f;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

// Taken when every condition holds and, with an exit time, once the state's normalised time (1 = the clip's end;
// it counts loops) has reached it. Transitions are tried in order, the first one that can be taken wins, one per
// layer per update; the change is instant.
struct AnimatorTransition {
  // Empty: from any state (except into the state the layer is already in).
  std::string from{};
  std::string to;
  std::vector<AnimatorCondition> conditions{};
  std::optional<float> exitTime{};
};

struct AnimatorLayer {
  std::string name;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions{};
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters{};
  // Later layers are applied after earlier ones and win where they animate the same property.
  std::vector<AnimatorLayer> layers{};

  // Every name a transition, a condition or a default refers to exists. The message names the layer and the name.
  Status validate() const;
};

}  // namespace bl
