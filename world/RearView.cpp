/*
 * Mounts its own object on the driven vehicle, facing backwards, from sizes cached until the
 * vehicle changes.
 */
#include "world/RearView.h"

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

void RearView::onLateUpdate() {
  GameObject* vehicle = FinalSelectedBus::drivenVehicle();
  if (vehicle == nullptr) return;
  if (vehicle_.get() != vehicle) {
    // Measured once per vehicle: the camera sits above the back of its body.
    vehicle_ = vehicle;
    // Without a box collider the previous measurements stay, at first the header's defaults.
    if (const auto* body = vehicle->getComponentInChildren<BoxCollider>()) {
      halfLength_ = body->size().z * 0.5f;
      height_ = body->center().y + body->size().y * 0.5f + 0.3f;
    }
  }
  const Transform& t = vehicle->transform();
  // The offset is turned with the vehicle, so it holds on slopes: a half length of 5 puts the
  // camera 4.5 behind the vehicle's origin.
  const glm::vec3 back = t.position() + t.rotation() * glm::vec3(0.0f, height_, -halfLength_ + 0.5f);
  transform().setPositionAndRotation(back, t.rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
}

}  // namespace bl
