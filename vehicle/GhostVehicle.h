#pragma once
// GhostVehicle: the player's best run driving beside them, a translucent copy of the driven vehicle's body that
// follows the poses the run recorded (one every `stepsPerPose` physics steps from the level's first step), eased
// between them. The copy is made once the driven vehicle is active (its shown renderers, with see-through
// materials, no shadows, the main layer only); it has no collider and touches nothing of the level, so a run beside
// it plays as it would alone. After the last pose the ghost waits where its run ended.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GhostVehicle : public Component {
 public:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  static constexpr float kOpacity = 0.35f;

  // Wired by the builder before the level's first step.
  std::vector<Pose> poses;
  std::uint32_t stepsPerPose = 10;
  std::uint64_t firstStep = 0;  // Time::fixedStepCount() before the level's first step

  // Where the ghost is at a time given in physics steps from the level's first step.
  static Pose poseAt(const std::vector<Pose>& poses, std::uint32_t stepsPerPose, double steps);

  GameObject* body() const { return body_.get(); }

  void onLateUpdate() override;

 private:
  Handle<GameObject> body_;
  int shownParts_ = 0;
};

}  // namespace bl
