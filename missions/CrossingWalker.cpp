/*
 * Walks an object back and forth between two points, pausing at each end until the wait is over
 * and no vehicle is near. onUpdate alternates between waiting_ and walking, and towardsTo_ selects
 * the end to head for.
 */
#include "missions/CrossingWalker.h"

#include <cmath>

#include "level/GameplayScript.h"
#include "platform/core/Engine.h"

namespace bl {

void CrossingWalker::onStart() {
  transform().setPosition(from);
  const glm::vec3 way = to - from;
  // Yaw is measured from +z towards +x, so a way of (1, 0, 0) gives 90 degrees. Coinciding ends
  // have no direction and keep the rotation.
  if (glm::length(way) > 1e-3f) transform().setEulerAngles({0.0f, glm::degrees(std::atan2(way.x, way.z)), 0.0f});
}

bool CrossingWalker::vehicleNear() const {
  const GameplayScript* level = GameplayScript::gsh.get();
  const GameObject* vehicle = level != nullptr ? level->drivenVehicle() : nullptr;
  if (vehicle == nullptr) return false;
  const glm::vec3 centre = (from + to) * 0.5f;
  const glm::vec3 offset = vehicle->transform().position() - centre;
  // Compares squares on the ground plane, so height is ignored: 40 metres becomes 1600.
  return offset.x * offset.x + offset.z * offset.z < holdMetres * holdMetres;
}

void CrossingWalker::onUpdate() {
  if (stopped_) return;
  const float dt = time().deltaTime();
  if (waiting_) {
    waited_ += dt;
    if (waited_ < kerbWaitSeconds || vehicleNear()) return;
    waiting_ = false;
    const glm::vec3 way = (towardsTo_ ? to : from) - transform().position();
    transform().setEulerAngles({0.0f, glm::degrees(std::atan2(way.x, way.z)), 0.0f});
  }
  const glm::vec3 target = towardsTo_ ? to : from;
  const glm::vec3 way = target - transform().position();
  const float left = glm::length(way);
  const float step = speedMps * dt;
  // Landing exactly on the target prevents overshoot, and catches a zero distance before the
  // division below.
  if (left <= step) {
    transform().setPosition(target);
    towardsTo_ = !towardsTo_;
    waiting_ = true;
    waited_ = 0.0f;
    return;
  }
  transform().setPosition(transform().position() + way * (step / left));
}

}  // namespace bl
