/*
 * Copies each wheel collider's world pose to its visual in the late update.
 */
#include "vehicle/WheelVisuals.h"

#include "platform/core/GameObject.h"
#include "platform/physics/WheelCollider.h"

namespace bl {

void WheelVisuals::onLateUpdate() {
  for (const Pair& pair : wheels) {
    WheelCollider* collider = pair.collider.get();
    GameObject* visual = pair.visual.get();
    // A pair with an empty handle is skipped by itself; the other wheels still follow.
    if (collider == nullptr || visual == nullptr || !collider->isInWorld()) continue;
    glm::vec3 position;
    glm::quat rotation;
    collider->worldPose(position, rotation);
    visual->transform().setPositionAndRotation(position, rotation);
  }
}

}  // namespace bl
