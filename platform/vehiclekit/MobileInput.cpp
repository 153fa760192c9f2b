/*
 * Keeps the latest state of the touch controls and folds it into one VehicleInput when asked, so
 * the setters can run in any order between reads. Enabling and disabling move it in and out of the
 * VehicleKit's single slot.
 */
#include "platform/vehiclekit/MobileInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/vehiclekit/VehicleKit.h"

namespace bl {

void MobileInput::setThrottleDirectionFactor(float factor) {
  if (!std::isfinite(factor) || factor == 0.0f) return;
  throttleFactor_ = factor > 0.0f ? 1.0f : -1.0f;
}

void MobileInput::setSteeringWheelValue(float value) {
  if (std::isfinite(value)) steeringWheel_ = std::clamp(value, -1.0f, 1.0f);
}

void MobileInput::setTilt(float sidewaysG) {
  if (std::isfinite(sidewaysG)) tilt_ = sidewaysG;
}

VehicleInput MobileInput::currentInput() const {
  VehicleInput in;
  in.throttle = accelerate_ ? throttleFactor_ : 0.0f;
  in.brake = brake_ ? 1.0f : 0.0f;
  in.handbrake = handbrake_;
  const VehicleKit* kit = engine().services().get<VehicleKit>();
  if (kit != nullptr && kit->steeringWheelEnabled()) {
    in.steer = steeringWheel_;
  } else if (tiltSteering_) {
    // Full lock comes at half a g: a tilt of 0.3 steers 0.6, and 0.8 clamps to 1.
    in.steer = std::clamp(tilt_ * 2.0f, -1.0f, 1.0f);
  } else {
    in.steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
  }
  return in;
}

void MobileInput::onEnable() {
  if (VehicleKit* kit = engine().services().get<VehicleKit>()) kit->setMobileInput(this);
}

void MobileInput::onDisable() {
  VehicleKit* kit = engine().services().get<VehicleKit>();
  // Another instance may have taken the slot since; clearing it regardless would cut off that
  // one's controls.
  if (kit != nullptr && kit->mobileInput() == this) kit->setMobileInput(nullptr);
}

}  // namespace bl
