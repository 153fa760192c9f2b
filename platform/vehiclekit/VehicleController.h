#pragma once
// VehicleController: drives a vehicle made of a Rigidbody on this object and WheelColliders below it (front wheels,
// the ones ahead of the origin, steer). It runs in the physics steps (onFixedUpdate) and sets the wheels' motor,
// brake and steering from its input:
//
// - throttle −1…1: forward drive when positive. The automatic gearbox changes up and down by speed; with the
//   throttle negative the vehicle first brakes, then, once (nearly) stopped, engages reverse and drives backwards.
//   A positive throttle while rolling backwards brakes likewise, then drives forwards.
// - brake 0…1, handbrake (rear wheels), steer −1…1 (positive right). Steering eases towards the input and the lock
//   shrinks with speed. With no throttle the vehicle coasts down and holds still once stopped.
//
// The input is what setInput() last gave, plus, for the driven vehicle (VehicleKit.h), the scene's MobileInput.
// Freezing the Rigidbody (kinematic) holds the vehicle whatever the input; released, it drives again from rest.
// The handling preset of the VehicleKit applies at once. The driven vehicle publishes its speed every frame.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "platform/vehiclekit/VehicleTuning.h"

namespace bl {

class Rigidbody;
class WheelCollider;

struct VehicleInput {
  float throttle = 0.0f;  // −1…1, negative drives backwards
  float brake = 0.0f;     // 0…1
  float steer = 0.0f;     // −1 (left) … 1 (right)
  bool handbrake = false;
};

struct VehicleControllerSettings {
  VehicleTuning tuning{};
  // Player vehicles become the VehicleKit's driven vehicle when enabled; AI or parked vehicles do not.
  bool playerControlled = true;
};

class VehicleController : public Component {
 public:
  explicit VehicleController(const VehicleControllerSettings& settings = {});

  const VehicleTuning& tuning() const { return settings_.tuning; }
  // Mass and centre of mass go to the Rigidbody at once; the rest applies at the next step.
  void setTuning(const VehicleTuning& tuning);
  bool playerControlled() const { return settings_.playerControlled; }

  void setInput(const VehicleInput& input) { input_ = input; }
  const VehicleInput& input() const { return input_; }
  // What drives the vehicle this step: setInput's input combined with the mobile input of the driven vehicle.
  VehicleInput effectiveInput() const;
  // What the last physics step drove with: effectiveInput() as the kit's input tap passed it on (a replay's input
  // while one plays). Zero before the first step.
  const VehicleInput& lastStepInput() const { return lastStepInput_; }

  // Rights the vehicle where it stands: upright, facing its current heading, just above the ground below it, at
  // rest (the level's respawn).
  void resetVehicle();
  // The same at a given place: upright at position's x and z, facing yawRadians (0 is +z), just above the ground
  // there, at rest, in first gear.
  void resetVehicleAt(const glm::vec3& position, float yawRadians);

  // Signed forward speed (negative while reversing) and the ground speed, km/h.
  float forwardSpeedKmh() const;
  float speedKmh() const;
  // 0 neutral, −1 reverse, 1…gearCount forward.
  int gear() const { return gear_; }
  float engineRpm() const { return engineRpm_; }
  // The foot brake is on this step (asked for, or the gearbox braking before it changes direction): brake lamps.
  bool braking() const { return braking_; }
  bool isDriven() const;
  HandlingPreset activePreset() const;

  Rigidbody* rigidbody() const { return body_.get(); }
  // Front wheels first, each side left before right.
  std::vector<WheelCollider*> wheels() const;

  void onEnable() override;
  void onStart() override;
  void onFixedUpdate() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  void findParts();
  void applyBodyTuning();
  void applyWheelTuning(float gripFactor, float rollFactor);
  void applyWheels(float forceNewtons, float brake, bool handbrake, float steerDegrees);
  void applyResistance(const glm::vec3& velocity, float dt);
  VehicleKit* kit() const;

  VehicleControllerSettings settings_;
  VehicleInput input_{};
  VehicleInput lastStepInput_{};
  Handle<Rigidbody> body_;
  std::vector<Handle<WheelCollider>> wheels_;
  std::vector<bool> front_;
  float steer_ = 0.0f;
  float throttle_ = 0.0f;
  int gear_ = 1;
  float shiftTimer_ = 0.0f;
  float engineRpm_ = 0.0f;
  bool wasDriven_ = false;
  bool braking_ = false;
};

}  // namespace bl
