#include "missions/ArrowMount.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

void ArrowMount::onLateUpdate() {
  GameObject* vehicle = FinalSelectedBus::drivenVehicle();
  if (vehicle == nullptr) return;
  if (vehicle_.get() != vehicle) {
    // Measured once per vehicle: the arrow floats over the top of its body.
    vehicle_ = vehicle;
    if (const auto* body = vehicle->getComponentInChildren<BoxCollider>()) {
      height_ = body->center().y + body->size().y * 0.5f + aboveRoofMetres;
    }
  }
  transform().setPosition(vehicle->transform().position() + glm::vec3(0.0f, height_, 0.0f));
}

}  // namespace bl
