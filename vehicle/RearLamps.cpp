/*
 * Polls the vehicle each frame and switches a lamp object only when its state differs. Without a
 * vehicle both sets go dark; braking in reverse lights both.
 */
#include "vehicle/RearLamps.h"

#include "platform/core/GameObject.h"
#include "platform/vehiclekit/VehicleController.h"

namespace bl {

void RearLamps::onUpdate() {
  const VehicleController* v = vehicle.get();
  const bool braking = v != nullptr && v->braking();
  const bool reversing = v != nullptr && v->gear() < 0;
  if (GameObject* lamps = brakeLamps.get(); lamps != nullptr && lamps->activeSelf() != braking)
    lamps->setActive(braking);
  if (GameObject* lamps = reverseLamps.get(); lamps != nullptr && lamps->activeSelf() != reversing) {
    lamps->setActive(reversing);
  }
}

}  // namespace bl
