// VehicleController: input, the physics step (its pieces are in internal/Drivetrain), wheels, reset and speed.

#include "platform/vehiclekit/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/internal/Drivetrain.h"

namespace bl {

namespace {
using vehicle::Assist;

bool finite(float v) { return std::isfinite(v); }
}  // namespace

VehicleController::VehicleController(const VehicleControllerSettings& settings) : settings_(settings) {}

VehicleKit* VehicleController::kit() const { return engine().services().get<VehicleKit>(); }

// Being driven is a slot in the VehicleKit rather than a flag here, so putting another vehicle
// there ends this one's turn without any call to it.
bool VehicleController::isDriven() const {
  const VehicleKit* k = kit();
  return k != nullptr && k->drivenVehicle() == this;
}

HandlingPreset VehicleController::activePreset() const {
  const VehicleKit* k = kit();
  return k != nullptr ? k->handlingPreset() : HandlingPreset::Custom;
}

// Wheels that no longer exist are left out, so an index into this list need not match wheels_ or
// front_.
std::vector<WheelCollider*> VehicleController::wheels() const {
  std::vector<WheelCollider*> out;
  for (const auto& w : wheels_) {
    if (w) out.push_back(w.get());
  }
  return out;
}

// Mass and centre of mass go in at once; the wheels pick up their values in the next physics step,
// which writes them anyway.
void VehicleController::setTuning(const VehicleTuning& tuning) {
  settings_.tuning = tuning;
  applyBodyTuning();
}

// Rebuilds wheels_ and front_ from scratch, so it can run again whenever wheels were added. The
// two lists are parallel: entry i of each describes the same wheel, and they must change together.
void VehicleController::findParts() {
  body_ = gameObject().getComponent<Rigidbody>();
  if (!body_) log::error("vehicle \"{}\": no Rigidbody on the vehicle's object; it cannot drive", gameObject().name());
  std::vector<WheelCollider*> found;
  gameObject().getComponentsInChildren(found);
  // Front wheels first, then left before right: a stable order for readers and tests.
  std::vector<std::pair<glm::vec3, WheelCollider*>> placed;
  placed.reserve(found.size());
  // Sorting uses positions in the vehicle's own space, so the order does not depend on where it
  // stands or faces.
  for (WheelCollider* w : found) placed.emplace_back(transform().inverseTransformPoint(w->transform().position()), w);
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    // Wheels within 0.01 along z count as one axle; without the tolerance, rounding could put a
    // right wheel before its left neighbour.
    if (std::abs(a.first.z - b.first.z) > 0.01f) return a.first.z > b.first.z;
    return a.first.x < b.first.x;
  });
  wheels_.clear();
  front_.clear();
  float frontmost = -1e9f;
  float rearmost = 1e9f;
  for (const auto& [local, w] : placed) {
    frontmost = std::max(frontmost, local.z);
    rearmost = std::min(rearmost, local.z);
  }
  const float middle = 0.5f * (frontmost + rearmost);
  for (const auto& [local, w] : placed) {
    wheels_.emplace_back(w);
    // Front means ahead of the midpoint between the outermost axles: with axles at 3.5 and −2.7
    // the middle is 0.4. A lone wheel lies on the middle itself, so it is made a front wheel by
    // rule and can steer.
    front_.push_back(local.z > middle + 0.01f || placed.size() == 1);
  }
}

void VehicleController::applyBodyTuning() {
  if (!body_) return;
  body_->setMass(settings_.tuning.massKg);
  body_->setCenterOfMass(settings_.tuning.centerOfMass);
}

// Runs every physics step with the active preset's factors, so a changed preset or tuning reaches
// the wheels without a separate call. Each friction curve is read first, so that fields other than
// the peak and stiffness keep their values.
void VehicleController::applyWheelTuning(float gripFactor, float rollFactor) {
  const VehicleTuning& t = settings_.tuning;
  for (const auto& handle : wheels_) {
    WheelCollider* w = handle.get();
    if (w == nullptr) continue;
    w->setSuspensionDistance(t.suspensionDistance);
    w->setSuspensionSpring({.spring = t.springNPerM, .damper = t.damperNsPerM, .targetPosition = 0.0f});
    WheelFrictionCurve curve = w->forwardFriction();
    curve.extremumValue = t.tyreGrip * gripFactor;
    curve.stiffness = 1.0f;
    w->setForwardFriction(curve);
    curve = w->sidewaysFriction();
    curve.extremumValue = t.tyreGrip * gripFactor;
    curve.stiffness = 1.0f;
    w->setSidewaysFriction(curve);
    w->setRollInfluence(t.rollInfluence * rollFactor);
  }
}

void VehicleController::onEnable() {
  findParts();
  applyBodyTuning();
  if (VehicleKit* k = kit(); k != nullptr && settings_.playerControlled) k->setDrivenVehicle(this);
}

void VehicleController::onStart() {
  // Wheels added after the controller (scene builders may add them in any order) are found now.
  findParts();
}

// Gives up the driven slot only if this vehicle still holds it, and publishes zero so that the
// last speed does not linger. The torques are cleared because no later step here would replace
// them.
void VehicleController::onDisable() {
  VehicleKit* k = kit();
  if (k != nullptr && k->drivenVehicle() == this) {
    k->setDrivenVehicle(nullptr);
    k->publishSpeed(0.0f);
  }
  for (const auto& w : wheels_) {
    if (!w) continue;
    w->setMotorTorque(0.0f);
    w->setBrakeTorque(0.0f);
  }
}

// Adds the mobile controls to the set input for the driven vehicle only. Throttle and steering
// sum, so 0.7 and 0.6 clamp to 1 and opposite directions cancel, while the stronger brake wins.
VehicleInput VehicleController::effectiveInput() const {
  VehicleInput in = input_;
  if (isDriven()) {
    if (const MobileInput* mobile = kit()->mobileInput(); mobile != nullptr && mobile->isActiveAndEnabled()) {
      const VehicleInput m = mobile->currentInput();
      in.throttle += m.throttle;
      in.steer += m.steer;
      in.brake = std::max(in.brake, m.brake);
      in.handbrake = in.handbrake || m.handbrake;
    }
  }
  // The finite check comes first because std::clamp would hand a NaN straight through to the
  // physics.
  in.throttle = finite(in.throttle) ? std::clamp(in.throttle, -1.0f, 1.0f) : 0.0f;
  in.steer = finite(in.steer) ? std::clamp(in.steer, -1.0f, 1.0f) : 0.0f;
  in.brake = finite(in.brake) ? std::clamp(in.brake, 0.0f, 1.0f) : 0.0f;
  return in;
}

// Measures speed along the nose: negative when rolling backwards and near zero in a pure sideways
// slide. 10 m/s gives 36 km/h.
float VehicleController::forwardSpeedKmh() const {
  if (!body_) return 0.0f;
  return glm::dot(body_->velocity(), body_->rotation() * glm::vec3(0, 0, 1)) * 3.6f;
}

// Unsigned speed over the ground: a sideways slide counts, a vertical fall does not.
float VehicleController::speedKmh() const {
  if (!body_) return 0.0f;
  const glm::vec3 v = body_->velocity();
  return std::sqrt(v.x * v.x + v.z * v.z) * 3.6f;
}

// One physics step, in an order that matters: the eased throttle chooses the gear, the gear choice
// feeds force, brake and engine speed, and the eased steering feeds both the wheels and the
// stability torques.
void VehicleController::onFixedUpdate() {
  Rigidbody* rb = body_.get();
  if (rb == nullptr || !rb->isInWorld()) return;
  const VehicleTuning& t = settings_.tuning;
  const float dt = time().fixedDeltaTime();
  const Assist assist = vehicle::assistFor(activePreset());
  VehicleInput in = effectiveInput();
  // The tap sees the merged, clamped input, and what it returns is used as it is, without another
  // clamp. lastStepInput_ records the result after the tap.
  if (DrivenInputTap* tap = isDriven() ? kit()->inputTap() : nullptr) in = tap->onDrivenStep(in);
  lastStepInput_ = in;
  applyWheelTuning(assist.grip, assist.roll);

  const glm::quat rotation = rb->rotation();
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 velocity = rb->velocity();
  const float speed = glm::dot(velocity, forward);  // m/s, signed

  throttle_ = vehicle::easeThrottle(throttle_, in.throttle, t.throttleResponse * assist.response * dt);

  const vehicle::GearChoice choice = vehicle::selectGear(speed, gear_, throttle_, t);
  // A shift restarts the timer before this step's countdown: 0.3 s with a step of 0.02 leaves
  // 0.28, and the drive force is told of the shift while any time remains.
  if (choice.shifted) shiftTimer_ = t.shiftSeconds;
  gear_ = choice.gear;
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

  const float force = vehicle::driveForceNewtons(choice.drive, speed, shiftTimer_ > 0.0f, t);
  // The gear choice can ask for braking of its own; the stronger of that and the pedal counts.
  const vehicle::BrakeDemand brake = vehicle::brakeDemand(throttle_, std::max(in.brake, choice.brake), speed, t);
  braking_ = brake.footBrake;
  engineRpm_ = vehicle::engineRpm(speed, gear_, choice.drive, t);

  steer_ = vehicle::easeSteer(steer_, in.steer, dt, t, assist);
  applyWheels(force, brake.brake, in.handbrake, steer_ * vehicle::steeringLockDegrees(speed, t, assist));
  applyResistance(velocity, dt);

  const vehicle::StabilityTorques stability =
      vehicle::stabilityTorques(rotation, rb->angularVelocity(), steer_, speed, t, assist);
  if (stability.antiRollOn) rb->addTorque(stability.antiRoll);
  if (stability.yawDampingOn) rb->addTorque(stability.yawDamping);
}

// Drive on the driven axle, brakes on all, handbrake on the rear, steering on the front.
void VehicleController::applyWheels(float forceNewtons, float brake, bool handbrake, float steerDegrees) {
  const VehicleTuning& t = settings_.tuning;
  std::size_t drivenCount = 0;
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    // With All every wheel matches; otherwise Front picks the front wheels and any other value the
    // rear ones. Only existing wheels are counted, so the whole drive force is still shared out
    // when one is gone.
    const bool driven = t.drive == DriveWheels::All || (t.drive == DriveWheels::Front) == front_[i];
    if (driven && wheels_[i]) ++drivenCount;
  }
  const float wheelCount = static_cast<float>(std::max<std::size_t>(1, wheels_.size()));
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i].get();
    if (w == nullptr) continue;
    const float r = w->radius();
    const bool driven = t.drive == DriveWheels::All || (t.drive == DriveWheels::Front) == front_[i];
    float wheelBrake = brake * t.brakeForceNewtons / wheelCount;
    if (handbrake && !front_[i]) {
      const std::size_t rear = std::count(front_.begin(), front_.end(), false);
      // The handbrake is split over the rear wheels and replaces a weaker foot brake instead of
      // adding to it.
      wheelBrake = std::max(wheelBrake, t.handbrakeForceNewtons / static_cast<float>(std::max<std::size_t>(1, rear)));
    }
    const bool braking = wheelBrake > 0.0f;
    // Force times radius gives torque: 8000 N over two driven wheels of radius 0.5 is 2000 Nm
    // each. A braked wheel gets no drive, yet with the handbrake alone driven front wheels keep
    // pulling.
    const float motor =
        driven && drivenCount > 0 && !braking ? forceNewtons / static_cast<float>(drivenCount) * r : 0.0f;
    w->setMotorTorque(motor);
    w->setBrakeTorque(braking ? wheelBrake * r : 0.0f);
    w->setSteerAngle(front_[i] ? steerDegrees : 0.0f);
  }
}

void VehicleController::applyResistance(const glm::vec3& velocity, float dt) {
  const VehicleTuning& t = settings_.tuning;
  const glm::vec3 ground(velocity.x, 0.0f, velocity.z);
  const float groundSpeed = glm::length(ground);
  // Near standstill the direction of travel is mostly noise, and dividing by a zero speed would be
  // invalid, so nothing is applied there.
  if (groundSpeed > t.resistanceMinSpeedMps) {
    body_->addForce(-ground / groundSpeed * vehicle::resistanceNewtons(groundSpeed, throttle_, dt, t));
  }
}

void VehicleController::onUpdate() {
  const bool driven = isDriven();
  if (driven) kit()->publishSpeed(speedKmh());
  wasDriven_ = driven;
}

void VehicleController::resetVehicle() {
  Rigidbody* rb = body_.get();
  if (rb == nullptr) return;
  // The physics body's pose is preferred; the transform serves only while the body is outside the
  // world.
  const glm::vec3 position = rb->isInWorld() ? rb->position() : transform().position();
  const glm::quat rotation = rb->isInWorld() ? rb->rotation() : transform().rotation();
  glm::vec3 heading = rotation * glm::vec3(0, 0, 1);
  heading.y = 0.0f;
  // Below 0.1 the nose is within about 6 degrees of vertical, too steep to give a dependable
  // heading.
  if (glm::length(heading) < 0.1f) {
    heading = rotation * glm::vec3(0, 1, 0);  // nose up or down: the roof points the way it was going
    heading.y = 0.0f;
  }
  if (glm::length(heading) < 1e-3f) heading = glm::vec3(0, 0, 1);
  heading = glm::normalize(heading);
  resetVehicleAt(position, std::atan2(heading.x, heading.z));
}

// Sets the vehicle upright on the ground at the given spot, facing yawRadians. A yaw that is not
// finite is ignored, leaving the vehicle where it is.
void VehicleController::resetVehicleAt(const glm::vec3& position, float yawRadians) {
  Rigidbody* rb = body_.get();
  if (rb == nullptr || !std::isfinite(yawRadians)) return;
  float groundY = position.y;
  if (PhysicsWorld* world = engine().services().get<PhysicsWorld>()) {
    const RaycastOptions options{.mask = collision_groups::kAll & ~collision_groups::kCameraOnly, .ignore = rb};
    // Starts 5 above the position and reaches 45 below it, leaving out the vehicle's own body,
    // which would otherwise be hit first. Without a hit the given height stands.
    if (const auto hit = world->raycast(position + glm::vec3(0, 5, 0), {0, -1, 0}, 50.0f, options)) {
      groundY = hit->point.y;
    }
  }
  // Clears the eased values, or the vehicle would set off from the new place with its old throttle
  // and steering.
  steer_ = 0.0f;
  throttle_ = 0.0f;
  gear_ = 1;
  const bool kinematic = rb->isKinematic();
  // The origin goes 0.3 above the ground, so the vehicle drops onto its springs rather than
  // starting pressed into the surface.
  rb->teleport({position.x, groundY + 0.3f, position.z}, glm::angleAxis(yawRadians, glm::vec3(0, 1, 0)));
  if (!kinematic) {
    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity(glm::vec3(0.0f));
  }
}

}  // namespace bl
