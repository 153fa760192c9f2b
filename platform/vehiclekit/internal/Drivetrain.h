#pragma once
// The pieces VehicleController's physics step is made of, pure functions of the tuning and the vehicle's state:
// the gearbox, the engine and drive, the brakes and the assists. Speeds are m/s along the vehicle's forward axis
// (negative backwards). Only the controller and its tests use these.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/vehiclekit/VehicleKit.h"
#include "platform/vehiclekit/VehicleTuning.h"

namespace bl::vehicle {

// What the semi-arcade preset changes over a vehicle's own tuning.
struct Assist {
  float grip = 1.0f;
  float roll = 1.0f;
  float antiRoll = 1.0f;
  float lock = 1.0f;
  float lockAtSpeed = 1.0f;
  float response = 1.0f;
  float yawDamping = 0.0f;  // N·m per rad/s per kg
};
Assist assistFor(HandlingPreset preset);

// Moves value towards target by at most maxStep.
float approach(float value, float target, float maxStep);

// Gearbox.
struct GearChoice {
  int gear = 1;          // −1 reverse, 1…gearCount forward (0, neutral, is kept until the vehicle moves)
  bool shifted = false;  // changed between two forward gears: the drive is cut for shiftSeconds
  float drive = 0.0f;    // −1…1 drive in the chosen direction; 0 while braking to change direction
  float brake = 0.0f;    // 0…1 brake the gearbox applies while the vehicle still rolls the other way
};
// One step's gear from the eased throttle (−1…1), one gear at a time.
GearChoice selectGear(float speedMps, int gear, float throttle, const VehicleTuning& t);

// Engine and drive.
// Throttle eases in at maxStep per step; releasing or reversing it is immediate.
float easeThrottle(float throttle, float wanted, float maxStep);
// Force at the driven wheels together, N: power-limited, governed near the top speed, cut while shifting.
float driveForceNewtons(float drive, float speedMps, bool shifting, const VehicleTuning& t);
// For sounds and gauges: idle to red line across the gear's band.
float engineRpm(float speedMps, int gear, float drive, const VehicleTuning& t);

// Brakes and assists.
struct BrakeDemand {
  float brake = 0.0f;      // 0…1 on all wheels, the hold included
  bool footBrake = false;  // asked for or applied by the gearbox (the brake lamps); not the hold
};
// A stopped vehicle with both pedals released holds still.
BrakeDemand brakeDemand(float throttle, float brake, float speedMps, const VehicleTuning& t);
float steeringLockDegrees(float speedMps, const VehicleTuning& t, const Assist& assist);
// Steering eases towards the input, coming back to the middle faster than it goes out.
float easeSteer(float steer, float wanted, float dt, const VehicleTuning& t, const Assist& assist);
// Rolling, air and (throttle released) engine braking against the ground speed, N; never more than stops it in dt.
float resistanceNewtons(float groundSpeedMps, float throttle, float dt, const VehicleTuning& t);
struct StabilityTorques {
  bool antiRollOn = false;
  glm::vec3 antiRoll{0.0f};
  bool yawDampingOn = false;
  glm::vec3 yawDamping{0.0f};
};
// Anti-roll about the forward axis and, for the assisted preset, damping of unintended yaw; both let go on its side.
StabilityTorques stabilityTorques(const glm::quat& rotation, const glm::vec3& angularVelocity, float steer,
                                  float speedMps, const VehicleTuning& t, const Assist& assist);

}  // namespace bl::vehicle
