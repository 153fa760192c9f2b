/*
 * Overrides the main camera's pose while the driven vehicle is in a negative gear. onStart stores
 * the local rest pose, which must therefore be in place by then. Each reversing frame sets a world
 * pose from the vehicle's transform, and the first other frame restores the rest pose once.
 */
#include "vehicle/RearViewCamera.h"

#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/Store.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/PrefKeys.h"

namespace bl {

void RearViewCamera::onStart() {
  const Store* store = engine().services().get<Store>();
  // Without a store the view counts as switched on.
  enabled_ = store == nullptr || store->getInt(keys::kRearViewCamera, keys::kRearViewCameraDefault) != 0;
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
}

void RearViewCamera::onLateUpdate() {
  const VehicleKit* kit = engine().services().get<VehicleKit>();
  VehicleController* driven = kit != nullptr ? kit->drivenVehicle() : nullptr;
  const bool reversing = enabled_ && driven != nullptr && driven->gear() < 0;
  if (!reversing) {
    // Restores only on the change, so the camera is otherwise left to whatever else moves it.
    if (lookingBack_) {
      transform().setLocalPosition(restPosition_);
      transform().setLocalRotation(restRotation_);
    }
    lookingBack_ = false;
    return;
  }
  GameObject& vehicle = driven->gameObject();
  if (vehicle_.get() != &vehicle) {
    // Measured once per vehicle, as the mirror is: above the back of its body.
    vehicle_ = &vehicle;
    // A vehicle without a box collider keeps the sizes in use before it.
    if (const auto* body = vehicle.getComponentInChildren<BoxCollider>()) {
      halfLength_ = body->size().z * 0.5f;
      height_ = body->center().y + body->size().y * 0.5f;
    }
  }
  const Transform& t = vehicle.transform();
  // With half length 5 and height 3 the eye sits 4.6 above the vehicle's origin and 4 behind it,
  // one unit inside the rear edge.
  const glm::vec3 eye = t.position() + t.rotation() * glm::vec3(0.0f, height_ + 1.6f, -halfLength_ + 1.0f);
  // Backwards and tilted down, so the ground the vehicle backs onto fills the view.
  const glm::quat look = t.rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(18.0f), glm::vec3(1, 0, 0));
  transform().setPositionAndRotation(eye, look);
  lookingBack_ = true;
}

}  // namespace bl
