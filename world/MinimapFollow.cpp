/*
 * Moves its own object over the driven vehicle, copying x and z but keeping a fixed world height.
 */
#include "world/MinimapFollow.h"

#include "platform/core/GameObject.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

void MinimapFollow::onStart() {
  transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  // Places it at once, without waiting for the first late update.
  onLateUpdate();
}

void MinimapFollow::onLateUpdate() {
  if (const GameObject* vehicle = FinalSelectedBus::drivenVehicle()) {
    const glm::vec3 at = vehicle->transform().position();
    transform().setPosition({at.x, heightMetres, at.z});
  }
}

}  // namespace bl
