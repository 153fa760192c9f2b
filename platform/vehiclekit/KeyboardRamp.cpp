#include "platform/vehiclekit/KeyboardRamp.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
float towards(float value, float target, float step) {
  return value < target ? std::min(value + step, target) : std::max(value - step, target);
}
float rate(float seconds, float dt) { return seconds > 0.0f ? dt / seconds : 1.0f; }
}  // namespace

VehicleInput KeyboardRamp::step(const DrivingKeys& keys, float forwardSpeedKmh, float direction, float dt) {
  const KeyboardRampSettings& s = settings_;
  const float speed = std::abs(forwardSpeedKmh);
  const float limit = 1.0f + (s.limitAtSpeed - 1.0f) * std::clamp(speed / s.limitSpeedKmh, 0.0f, 1.0f);
  const float steerTarget = std::clamp(keys.steer, -1.0f, 1.0f) * limit;
  // Towards the middle (released, turned the other way, or over the lock speed allows) goes at the centring rate.
  const bool outwards = steerTarget * steer_ >= 0.0f && std::abs(steerTarget) > std::abs(steer_);
  steer_ = towards(steer_, steerTarget, rate(outwards ? s.steerInSeconds : s.centreSeconds, dt));

  // Down: a brake while rolling, a reverse throttle after a hold at standstill.
  const bool still = speed < s.standstillKmh;
  if (keys.brake <= 0.0f) {
    reversing_ = false;
    heldStill_ = 0.0f;
  } else if (!reversing_) {
    heldStill_ = still ? heldStill_ + dt : 0.0f;
    if (heldStill_ >= s.reverseHoldSeconds) reversing_ = true;
  }
  const float forwardWanted = std::clamp(keys.throttle, 0.0f, 1.0f);
  const float throttleTarget = forwardWanted > 0.0f ? forwardWanted : (reversing_ ? -1.0f : 0.0f);
  const bool pressing = throttleTarget * throttle_ >= 0.0f && std::abs(throttleTarget) > std::abs(throttle_);
  throttle_ = towards(throttle_, throttleTarget, rate(pressing ? s.throttleInSeconds : s.throttleOutSeconds, dt));
  const float brakeTarget = keys.brake > 0.0f && !reversing_ && forwardWanted <= 0.0f ? 1.0f : 0.0f;
  brake_ = towards(brake_, brakeTarget, rate(brakeTarget > brake_ ? s.brakeInSeconds : s.brakeOutSeconds, dt));

  VehicleInput in;
  in.steer = steer_;
  in.brake = brake_;
  // The gear's direction turns both ways round: with the gear in reverse, Up backs and a held Down goes forwards.
  in.throttle = throttle_ * direction;
  return in;
}

}  // namespace bl
