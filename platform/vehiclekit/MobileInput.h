#pragma once
// MobileInput: the on-screen driving controls of the vehicle package. The scene's buttons press and release
// accelerate, brake, left, right and handbrake; the steering-wheel widget sets its value (−1…1) and the tilt relay
// the sideways tilt (in g). The driven VehicleController reads currentInput() every physics step.
//
// - throttle = accelerate pressed × the throttle direction factor (1 forward, −1 reverse: the gear button);
// - steer = the steering-wheel value while the VehicleKit's steering-wheel switch is on; otherwise tilt × 2 when tilt
//   steering is on; otherwise −1 / +1 for the left / right buttons (both or none: 0).
// One MobileInput is live at a time: the one enabled last registers with the VehicleKit.

#include "platform/core/Component.h"
#include "platform/vehiclekit/VehicleController.h"

namespace bl {

class MobileInput : public Component {
 public:
  float throttleDirectionFactor() const { return throttleFactor_; }
  // 1 or −1; anything else is taken by its sign (0 keeps the current factor).
  void setThrottleDirectionFactor(float factor);

  void setAcceleratePressed(bool pressed) { accelerate_ = pressed; }
  void setBrakePressed(bool pressed) { brake_ = pressed; }
  void setLeftPressed(bool pressed) { left_ = pressed; }
  void setRightPressed(bool pressed) { right_ = pressed; }
  void setHandbrakePressed(bool pressed) { handbrake_ = pressed; }
  void setSteeringWheelValue(float value);
  void setTilt(float sidewaysG);
  void setTiltSteering(bool enabled) { tiltSteering_ = enabled; }
  bool tiltSteering() const { return tiltSteering_; }
  bool accelerate() const { return accelerate_; }
  bool brake() const { return brake_; }

  VehicleInput currentInput() const;

  void onEnable() override;
  void onDisable() override;

 private:
  float throttleFactor_ = 1.0f;
  bool accelerate_ = false;
  bool brake_ = false;
  bool left_ = false;
  bool right_ = false;
  bool handbrake_ = false;
  bool tiltSteering_ = false;
  float steeringWheel_ = 0.0f;
  float tilt_ = 0.0f;
};

}  // namespace bl
