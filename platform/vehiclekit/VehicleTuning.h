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
