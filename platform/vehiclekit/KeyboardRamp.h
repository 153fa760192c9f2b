#pragma once
// KeyboardRamp: turns driving keys (all or nothing) into the smooth input an analogue stick or pedal would give.
//
// - Steering ramps in over steerInSeconds, self-centres (or crosses to the other side) over centreSeconds, and the
//   keys' full turn shrinks with speed, to limitAtSpeed of it at limitSpeedKmh and above.
// - The throttle and the brake ramp in and out likewise.
// - Brake (Down) slows the vehicle while it rolls forwards; stopped, it reverses only once the key has been held at
//   standstill for reverseHoldSeconds, and from then on drives backwards until the key is let go.
// One ramp per driver, stepped once per frame with the frame's time. No allocation.

#include "platform/vehiclekit/VehicleController.h"

namespace bl {

struct KeyboardRampSettings {
  float steerInSeconds = 0.55f;
  float centreSeconds = 0.25f;
  float limitSpeedKmh = 60.0f;
  float limitAtSpeed = 0.45f;
  float throttleInSeconds = 0.8f;
  float throttleOutSeconds = 0.25f;
  float brakeInSeconds = 0.35f;
  float brakeOutSeconds = 0.15f;
  float reverseHoldSeconds = 0.6f;
  float standstillKmh = 1.0f;
};

// What the keys ask for this frame: steer −1, 0 or 1; throttle (Up) and brake (Down) 0 or 1.
struct DrivingKeys {
  float steer = 0.0f;
  float throttle = 0.0f;
  float brake = 0.0f;
};

class KeyboardRamp {
 public:
  explicit KeyboardRamp(const KeyboardRampSettings& settings = {}) : settings_(settings) {}

  // forwardSpeedKmh is signed (negative while reversing); direction is the gear's throttle direction (1 or −1).
  VehicleInput step(const DrivingKeys& keys, float forwardSpeedKmh, float direction, float dt);
  void reset() { *this = KeyboardRamp(settings_); }

  bool reversing() const { return reversing_; }

 private:
  KeyboardRampSettings settings_;
  float steer_ = 0.0f;
  float throttle_ = 0.0f;
  float brake_ = 0.0f;
  float heldStill_ = 0.0f;
  bool reversing_ = false;
};

}  // namespace bl
