#pragma once
// VehicleTuning: one vehicle's own driving characteristics (the Custom preset drives with these as they are).
// Units are SI: kg, W, N, m, N/m, N·s/m; speeds in km/h; angles in degrees.

#include <glm/glm.hpp>

namespace bl {

enum class DriveWheels { Front, Rear, All };

struct VehicleTuning {
  float massKg = 12000.0f;
  // Drive force at the wheels: the smaller of maxDriveForce and enginePower / speed.
  float enginePowerWatts = 190000.0f;
  float maxDriveForceNewtons = 26000.0f;
  float topSpeedKmh = 90.0f;
  float reverseTopSpeedKmh = 18.0f;
  float reverseForceFactor = 0.5f;
  int gearCount = 6;
  float shiftSeconds = 0.2f;               // drive force is cut while a gear changes
  float brakeForceNewtons = 50000.0f;      // all wheels together, at full brake
  float handbrakeForceNewtons = 40000.0f;  // rear wheels together
  float steeringLockDegrees = 35.0f;
  float steeringAtTopSpeed = 0.45f;  // fraction of the lock left at top speed
  float steerSpeed = 1.6f;           // full-lock fractions per second
  float throttleResponse = 3.0f;     // throttle fractions per second
  // Resistance: rolling (fraction of the weight) and air (drag coefficient × frontal area, m²).
  float rollingResistance = 0.009f;
  float dragArea = 5.0f;
  float coastDecelerationMps2 = 0.25f;  // engine braking with the throttle released
  // Suspension and tyres, the same for every wheel.
  float suspensionDistance = 0.3f;
  float springNPerM = 260000.0f;
  float damperNsPerM = 24000.0f;
  float tyreGrip = 1.1f;        // friction coefficient
  float rollInfluence = 0.25f;  // share of the tyres' roll torque that reaches the body
  float antiRollNmPerRad = 250000.0f;
  glm::vec3 centerOfMass{0.0f, 0.8f, 0.2f};  // local, from the vehicle's origin at ground level
  DriveWheels drive = DriveWheels::Rear;
  // Thresholds of the gearbox, the drive, the brakes and the assists.
  float stoppedSpeedMps = 0.5f;     // below it the vehicle counts as stopped: it may change direction, the brakes hold
  float throttleDeadzone = 0.05f;   // a throttle this small counts as released
  float brakeDeadzone = 0.05f;      // a brake below this counts as released
  float upshiftBandShare = 0.95f;   // up a gear at this share of the gear's band top...
  float downshiftBandShare = 0.8f;  // ...down at this share of the lower gear's: hysteresis so it never hunts
  float powerLimitMinSpeedMps = 1.0f;    // enginePower / speed is taken at no less than this speed
  float governorTopShare = 0.04f;        // forward drive fades out over this share of the top speed
  float reverseGovernorTopShare = 0.1f;  // reverse drive fades out over this share of the reverse top speed
  float holdBrake = 0.3f;                // brake that keeps a stopped vehicle still on a slope
  float idleRpm = 700.0f;
  float rpmBandSpan = 1800.0f;      // idle to red line across a gear's band
  float reverseRpmTopShare = 0.3f;  // reverse's rpm band as a share of the top speed
  float coastRpmShare = 0.6f;       // share of the rpm span shown without drive
  float steerReturnFactor = 1.5f;   // steering comes back to the middle this much faster than it goes out
  float resistanceMinSpeedMps = 0.05f;
  float assistMinUpright = 0.3f;   // the up axis' height below which the stability assists let go
  float antiRollRateShare = 0.1f;  // roll-rate damping as a share of the anti-roll stiffness
  float yawIntentTurnMps = 0.5f;   // steer × speed above which a turn counts as intended and is not damped

  static VehicleTuning cityBus() { return {}; }
  static VehicleTuning car() {
    VehicleTuning t;
    t.massKg = 1400.0f;
    t.enginePowerWatts = 95000.0f;
    t.maxDriveForceNewtons = 7000.0f;
    t.topSpeedKmh = 160.0f;
    t.reverseTopSpeedKmh = 25.0f;
    t.gearCount = 5;
    t.brakeForceNewtons = 13000.0f;
    t.handbrakeForceNewtons = 8000.0f;
    t.steeringLockDegrees = 32.0f;
    t.steeringAtTopSpeed = 0.3f;
    t.steerSpeed = 2.5f;
    t.throttleResponse = 5.0f;
    t.rollingResistance = 0.012f;
    t.dragArea = 0.7f;
    t.coastDecelerationMps2 = 0.35f;
    t.suspensionDistance = 0.25f;
    t.springNPerM = 45000.0f;
    t.damperNsPerM = 4000.0f;
    t.tyreGrip = 1.2f;
    t.rollInfluence = 0.3f;
    t.antiRollNmPerRad = 30000.0f;
    t.centerOfMass = {0.0f, 0.45f, 0.1f};
    t.drive = DriveWheels::Front;
    return t;
  }
};

}  // namespace bl
