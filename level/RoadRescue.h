#pragma once
// RoadRescue: gets a trapped vehicle going again. When the driven vehicle is held under kTrappedSpeedKmh at full
// throttle (either way, the handbrake off) for kTrappedSeconds, the rescue button shows; pressing it (ResetToRoad)
// puts the vehicle back on the level's route kBackMetres before the point of the route nearest to it, upright and
// facing along the route, at rest, and takes kPenaltySeconds off the level clock. The button hides again once the
// vehicle moves. Without a route for the level the vehicle is righted where it stands.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class VehicleController;

class RoadRescue : public Component {
 public:
  static constexpr float kTrappedSpeedKmh = 1.0f;
  static constexpr float kTrappedSeconds = 3.0f;
  static constexpr float kFullThrottle = 0.9f;
  static constexpr float kFreedSpeedKmh = 4.0f;
  static constexpr float kPenaltySeconds = 5.0f;
  static constexpr float kBackMetres = 6.0f;

  // routes[chapter][level - 1]: the level's road from its spawn to its destination, world (x, z). Set on the scene.
  std::vector<std::vector<std::vector<glm::vec2>>> routes;
  Handle<GameObject> resetButton;  // shown while the vehicle is trapped

  bool trapped() const { return trapped_; }

  void onEnable() override;
  void onUpdate() override;
  void ResetToRoad();  // named after its button

  // Where a vehicle at `at` goes back to on `route`: a point and the heading (radians, 0 along +z) there.
  struct Pose {
    glm::vec2 point;
    float yawRadians;
  };
  static Pose poseOnRoute(const std::vector<glm::vec2>& route, glm::vec2 at, float backMetres);

 private:
  void show(bool trapped);
  const std::vector<glm::vec2>* currentRoute() const;

  float heldSeconds_ = 0.0f;
  bool trapped_ = false;
};

}  // namespace bl
