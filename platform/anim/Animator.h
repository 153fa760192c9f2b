#pragma once
// Animator: runs an AnimatorController's state machine on its object. Each layer is in one state at a time and
// plays that state's clip on the object and its descendants; bool parameters drive the transitions
// (AnimatorController.h).
//
// Each frame (onUpdate, game time unless useUnscaledTime) every layer advances its state's clip, applies the pose and
// fires the clip's events, then takes at most one transition. A parameter set during a frame is seen by the next
// update. Each time the component is enabled (also when its object is activated) every layer starts again in its
// default state; parameters keep their values. A disabled animator does not advance, but its parameters can be set.
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace bl {

class Animator : public Component {
 public:
  bool useUnscaledTime = false;

  // Checks the controller (AnimatorController::validate) and takes it: parameters return to their defaults, and an
  // enabled animator enters each layer's default state at once. On an error the previous controller stays.
  [[nodiscard]] Status setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // An unknown name is logged and ignored (getBool then reads false).
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;

  std::size_t layerCount() const { return layers_.size(); }
  // The current state's name; empty without a controller or for a layer that does not exist.
  const std::string& currentStateName(std::size_t layer = 0) const;
  bool isInState(std::string_view name, std::size_t layer = 0) const { return currentStateName(layer) == name; }
  // How far the current state's clip has played, 1 = once through (counts loops); 1 for a state without a clip.
  float normalizedTime(std::size_t layer = 0) const;
  // Jumps to a state from its start. An unknown state is logged and ignored.
  void play(std::string_view state, std::size_t layer = 0);

  void onEnable() override;
  void onUpdate() override;

 private:
  struct Transition {
    std::size_t from;  // kAny: any state
    std::size_t to;
    std::vector<std::pair<std::size_t, bool>> conditions;  // parameter index, required value
    float exitTime;                                        // < 0: none
  };
  struct Layer {
    std::vector<Transition> transitions;
    std::size_t defaultState = 0;
    std::size_t state = 0;
    double time = 0.0;
    bool fresh = true;
    std::vector<Handle<GameObject>> bound;
  };

  void enter(std::size_t layer, std::size_t state);
  void advance(std::size_t layer, float delta);
  std::size_t parameterIndex(std::string_view name) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<char> values_;
  std::vector<Layer> layers_;
  unsigned enterSerial_ = 0;  // changes whenever a layer enters a state, so events can tell
};

}  // namespace bl
