// Drivetrain: the gearbox, the engine and drive, the brakes and the assists of VehicleController's physics step.

#include "platform/vehiclekit/internal/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace bl::vehicle {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;

float topSpeedMps(const VehicleTuning& t) { return t.topSpeedKmh / 3.6f; }
}  // namespace

Assist assistFor(HandlingPreset preset) {
  // Positional initialisers, so their order must match the fields of Assist: grip 1.25, roll 0.5,
  // antiRoll 2 and so on to yawDamping 0.6.
  if (preset == HandlingPreset::SemiArcade) return {1.25f, 0.5f, 2.0f, 0.85f, 0.8f, 2.0f, 0.6f};
  return {};
}

// The min and max stop the step at the target, so it cannot overshoot; maxStep must not be
// negative.
float approach(float value, float target, float maxStep) {
  if (value < target) return std::min(value + maxStep, target);
  return std::max(value - maxStep, target);
}

GearChoice selectGear(float speedMps, int gear, float throttle, const VehicleTuning& t) {
  const float speed = speedMps;
  GearChoice out;
  // Asked the other way than it rolls: brake first, change direction once stopped.
  if (throttle > t.throttleDeadzone) {
    if (speed < -t.stoppedSpeedMps) {
      out.brake = throttle;
    } else {
      out.drive = throttle;
    }
  } else if (throttle < -t.throttleDeadzone) {
    if (speed > t.stoppedSpeedMps) {
      out.brake = -throttle;
    } else {
      out.drive = throttle;
    }
  }
  out.gear = gear;
  if (out.drive < 0.0f) {
    out.gear = -1;
  } else if (out.drive > 0.0f || speed > t.stoppedSpeedMps) {
    const int count = std::max(1, t.gearCount);
    // With the bus defaults, 25 m/s over 6 gears makes bands of 4.17 m/s: first changes up above
    // 3.96 m/s, second changes down below 3.33 m/s, and speeds between keep the gear.
    const float band = topSpeedMps(t) / static_cast<float>(count);
    // Reverse and neutral enter the forward gears through first.
    const int current = std::clamp(gear < 1 ? 1 : gear, 1, count);
    out.gear = current;
    if (speed > band * static_cast<float>(current) * t.upshiftBandShare && current < count) out.gear = current + 1;
    if (current > 1 && speed < band * static_cast<float>(current - 1) * t.downshiftBandShare) out.gear = current - 1;
  } else if (std::abs(speed) < t.stoppedSpeedMps) {
    out.gear = 1;
  }
  // Leaving reverse or neutral does not count as a shift, so drive is not cut when setting off.
  out.shifted = out.gear != gear && gear >= 1 && out.gear >= 1;
  return out;
}

float easeThrottle(float throttle, float wanted, float maxStep) {
  // Only growth in the same direction is eased: from 0.8 a wanted 0.3 applies at once, and from
  // 0.5 a wanted −1 jumps straight to −1.
  return std::abs(wanted) < std::abs(throttle) || wanted * throttle < 0.0f ? wanted
                                                                           : approach(throttle, wanted, maxStep);
}

float driveForceNewtons(float drive, float speedMps, bool shifting, const VehicleTuning& t) {
  const float speed = speedMps;
  const float absSpeed = std::abs(speed);
  float force = 0.0f;
  if (drive > 0.0f) {
    const float topSpeed = topSpeedMps(t);
    // For the bus the force limit rules up to about 7.3 m/s, then power does: 10000 N at 19 m/s.
    // The minimum speed avoids dividing by zero at rest.
    force = drive * std::min(t.maxDriveForceNewtons, t.enginePowerWatts / std::max(absSpeed, t.powerLimitMinSpeedMps));
    // The bus fades from full force at 24 m/s to none at 25 m/s.
    force *= std::clamp((topSpeed - speed) / (t.governorTopShare * topSpeed), 0.0f, 1.0f);
    if (shifting) force = 0.0f;
  } else if (drive < 0.0f) {
    const float reverseTop = t.reverseTopSpeedKmh / 3.6f;
    force = drive * t.maxDriveForceNewtons * t.reverseForceFactor;
    // Speed is negative here, so the sum is the margin left: with a top of 5 m/s, −4.75 m/s gives
    // half force.
    force *= std::clamp((reverseTop + speed) / (t.reverseGovernorTopShare * reverseTop), 0.0f, 1.0f);
  }
  return force;
}

float engineRpm(float speedMps, int gear, float drive, const VehicleTuning& t) {
  const float absSpeed = std::abs(speedMps);
  const float topSpeed = topSpeedMps(t);
  const float band = topSpeed / static_cast<float>(std::max(1, t.gearCount));
  // Forward rpm follows speed, not the gear number: the bus at 10 m/s is 0.4 into its third band,
  // giving 1420 rpm under drive.
  const float inGear =
      gear > 0 ? std::fmod(std::max(absSpeed, 0.0f), band) / band : absSpeed / (t.reverseRpmTopShare * topSpeed);
  return t.idleRpm + t.rpmBandSpan * std::clamp(inGear, 0.0f, 1.0f) * (std::abs(drive) > 0.0f ? 1.0f : t.coastRpmShare);
}

BrakeDemand brakeDemand(float throttle, float brake, float speedMps, const VehicleTuning& t) {
  const bool holding =
      std::abs(throttle) <= t.throttleDeadzone && brake < t.brakeDeadzone && std::abs(speedMps) < t.stoppedSpeedMps;
  // The lamps follow the requested brake, so holding at rest leaves them off.
  return {.brake = holding ? t.holdBrake : brake, .footBrake = brake >= t.brakeDeadzone};
}

float steeringLockDegrees(float speedMps, const VehicleTuning& t, const Assist& assist) {
  const float speedShare = std::clamp(std::abs(speedMps) / topSpeedMps(t), 0.0f, 1.0f);
  // Shrinks linearly: the unassisted bus has 35° at rest, about 25.4° at half speed and 15.75°
  // from top speed on.
  return t.steeringLockDegrees * assist.lock * (1.0f + (t.steeringAtTopSpeed * assist.lockAtSpeed - 1.0f) * speedShare);
}

float easeSteer(float steer, float wanted, float dt, const VehicleTuning& t, const Assist& assist) {
  const float rate = t.steerSpeed * assist.response * (std::abs(wanted) < std::abs(steer) ? t.steerReturnFactor : 1.0f);
  return approach(steer, wanted, rate * dt);
}

float resistanceNewtons(float groundSpeedMps, float throttle, float dt, const VehicleTuning& t) {
  const float groundSpeed = groundSpeedMps;
  float resist =
      t.rollingResistance * t.massKg * kGravity + 0.5f * kAirDensity * t.dragArea * groundSpeed * groundSpeed;
  if (std::abs(throttle) <= t.throttleDeadzone) resist += t.coastDecelerationMps2 * t.massKg;
  // Mass times speed over dt is the force that stops the vehicle in one step; more would push it
  // backwards. Needs dt above zero.
  return std::min(resist, groundSpeed * t.massKg / dt);
}

StabilityTorques stabilityTorques(const glm::quat& rotation, const glm::vec3& angularVelocity, float steer,
                                  float speedMps, const VehicleTuning& t, const Assist& assist) {
  StabilityTorques out;
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
  // Written negated so that a NaN also returns without torques.
  if (!(up.y > t.assistMinUpright)) return out;
  const float roll = std::atan2(right.y, up.y);  // positive: right side up
  const float rollRate = glm::dot(angularVelocity, forward);
  const float antiRoll = t.antiRollNmPerRad * assist.antiRoll;
  out.antiRollOn = true;
  // A spring on the roll angle plus a damper on its rate; the minus sign turns the raised side
  // back down.
  out.antiRoll = -forward * (roll * antiRoll + rollRate * antiRoll * t.antiRollRateShare);
  if (assist.yawDamping > 0.0f) {
    const float yawRate = glm::dot(angularVelocity, up);
    const float turning = steer * speedMps;  // let intended turns through; damp the rest
    // Steer times signed speed has the sign of the expected yaw, also in reverse. Yaw against it
    // is damped even in a deliberate turn.
    if (std::abs(turning) < t.yawIntentTurnMps || yawRate * turning < 0.0f) {
      out.yawDampingOn = true;
      out.yawDamping = -up * yawRate * assist.yawDamping * t.massKg;
    }
  }
  return out;
}

}  // namespace bl::vehicle
