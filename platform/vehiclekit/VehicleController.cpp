// VehicleController: input, gearbox, drive and brake forces, steering, assists, reset and speed publishing.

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

namespace bl {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;
// Below this speed (m/s) a vehicle counts as stopped: the gearbox may change direction and the brakes hold it.
constexpr float kStoppedSpeed = 0.5f;

float approach(float value, float target, float maxStep) {
  if (value < target) return std::min(value + maxStep, target);
  return std::max(value - maxStep, target);
}

bool finite(float v) { return std::isfinite(v); }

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

Assist assistFor(HandlingPreset preset) {
  if (preset == HandlingPreset::SemiArcade) return {1.25f, 0.5f, 2.0f, 0.85f, 0.8f, 2.0f, 0.6f};
  return {};
}
}  // namespace

VehicleController::VehicleController(const VehicleControllerSettings& settings) : settings_(settings) {}

VehicleKit* VehicleController::kit() const { return engine().services().get<VehicleKit>(); }

bool VehicleController::isDriven() const {
  const VehicleKit* k = kit();
  return k != nullptr && k->drivenVehicle() == this;
}

HandlingPreset VehicleController::activePreset() const {
  const VehicleKit* k = kit();
  return k != nullptr ? k->handlingPreset() : HandlingPreset::Custom;
}

std::vector<WheelCollider*> VehicleController::wheels() const {
  std::vector<WheelCollider*> out;
  for (const auto& w : wheels_) {
    if (w) out.push_back(w.get());
  }
  return out;
}

void VehicleController::setTuning(const VehicleTuning& tuning) {
  settings_.tuning = tuning;
  applyBodyTuning();
}

void VehicleController::findParts() {
  body_ = gameObject().getComponent<Rigidbody>();
  if (!body_) log::error("vehicle \"{}\": no Rigidbody on the vehicle's object; it cannot drive", gameObject().name());
  std::vector<WheelCollider*> found;
  gameObject().getComponentsInChildren(found);
  // Front wheels first, then left before right: a stable order for readers and tests.
  std::vector<std::pair<glm::vec3, WheelCollider*>> placed;
  placed.reserve(found.size());
  for (WheelCollider* w : found) placed.emplace_back(transform().inverseTransformPoint(w->transform().position()), w);
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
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
    front_.push_back(local.z > middle + 0.01f || placed.size() == 1);
  }
}

void VehicleController::applyBodyTuning() {
  if (!body_) return;
  body_->setMass(settings_.tuning.massKg);
  body_->setCenterOfMass(settings_.tuning.centerOfMass);
}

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
  in.throttle = finite(in.throttle) ? std::clamp(in.throttle, -1.0f, 1.0f) : 0.0f;
  in.steer = finite(in.steer) ? std::clamp(in.steer, -1.0f, 1.0f) : 0.0f;
  in.brake = finite(in.brake) ? std::clamp(in.brake, 0.0f, 1.0f) : 0.0f;
  return in;
}

float VehicleController::forwardSpeedKmh() const {
  if (!body_) return 0.0f;
  return glm::dot(body_->velocity(), body_->rotation() * glm::vec3(0, 0, 1)) * 3.6f;
}

float VehicleController::speedKmh() const {
  if (!body_) return 0.0f;
  const glm::vec3 v = body_->velocity();
  return std::sqrt(v.x * v.x + v.z * v.z) * 3.6f;
}

void VehicleController::onFixedUpdate() {
  Rigidbody* rb = body_.get();
  if (rb == nullptr || !rb->isInWorld()) return;
  const VehicleTuning& t = settings_.tuning;
  const float dt = time().fixedDeltaTime();
  const Assist assist = assistFor(activePreset());
  const VehicleInput in = effectiveInput();
  applyWheelTuning(assist.grip, assist.roll);

  const glm::quat rotation = rb->rotation();
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 velocity = rb->velocity();
  const float speed = glm::dot(velocity, forward);  // m/s, signed
  const float topSpeed = t.topSpeedKmh / 3.6f;

  // Throttle eases in; releasing it is immediate.
  const float wanted = in.throttle;
  throttle_ = std::abs(wanted) < std::abs(throttle_) || wanted * throttle_ < 0.0f
                  ? wanted
                  : approach(throttle_, wanted, t.throttleResponse * assist.response * dt);

  // Gearbox: which way the vehicle is asked to go, and whether it must brake first.
  float drive = 0.0f;
  float brake = in.brake;
  if (throttle_ > 0.05f) {
    if (speed < -kStoppedSpeed) {
      brake = std::max(brake, throttle_);
    } else {
      drive = throttle_;
    }
  } else if (throttle_ < -0.05f) {
    if (speed > kStoppedSpeed) {
      brake = std::max(brake, -throttle_);
    } else {
      drive = throttle_;
    }
  }
  int gear = gear_;
  if (drive < 0.0f) {
    gear = -1;
  } else if (drive > 0.0f || speed > kStoppedSpeed) {
    const int count = std::max(1, t.gearCount);
    // Up a gear at 95 % of a band's top, down at 80 %: hysteresis so it never hunts.
    const float band = topSpeed / static_cast<float>(count);
    const int current = std::clamp(gear_ < 1 ? 1 : gear_, 1, count);
    gear = current;
    if (speed > band * static_cast<float>(current) * 0.95f && current < count) gear = current + 1;
    if (current > 1 && speed < band * static_cast<float>(current - 1) * 0.8f) gear = current - 1;
  } else if (std::abs(speed) < kStoppedSpeed) {
    gear = 1;
  }
  if (gear != gear_) {
    if (gear_ >= 1 && gear >= 1) shiftTimer_ = t.shiftSeconds;
    gear_ = gear;
  }
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

  float force = 0.0f;
  const float absSpeed = std::abs(speed);
  if (drive > 0.0f) {
    force = drive * std::min(t.maxDriveForceNewtons, t.enginePowerWatts / std::max(absSpeed, 1.0f));
    force *= std::clamp((topSpeed - speed) / (0.04f * topSpeed), 0.0f, 1.0f);  // governor
    if (shiftTimer_ > 0.0f) force = 0.0f;
  } else if (drive < 0.0f) {
    const float reverseTop = t.reverseTopSpeedKmh / 3.6f;
    force = drive * t.maxDriveForceNewtons * t.reverseForceFactor;
    force *= std::clamp((reverseTop + speed) / (0.1f * reverseTop), 0.0f, 1.0f);
  }
  const bool holding = std::abs(throttle_) <= 0.05f && brake < 0.05f && absSpeed < kStoppedSpeed;
  braking_ = brake >= 0.05f;
  if (holding) brake = 0.3f;  // stands still on a slope and stops for good

  // Engine rpm for sounds and gauges: idle to red line across the gear's band.
  {
    const float band = topSpeed / static_cast<float>(std::max(1, t.gearCount));
    const float inGear = gear_ > 0 ? std::fmod(std::max(absSpeed, 0.0f), band) / band : absSpeed / (0.3f * topSpeed);
    engineRpm_ = 700.0f + 1800.0f * std::clamp(inGear, 0.0f, 1.0f) * (std::abs(drive) > 0.0f ? 1.0f : 0.6f);
  }

  // Wheels: drive on the driven axle, brakes on all, handbrake on the rear, steering on the front.
  std::size_t drivenCount = 0;
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const bool driven = t.drive == DriveWheels::All || (t.drive == DriveWheels::Front) == front_[i];
    if (driven && wheels_[i]) ++drivenCount;
  }
  const float wheelCount = static_cast<float>(std::max<std::size_t>(1, wheels_.size()));
  const float speedShare = std::clamp(absSpeed / topSpeed, 0.0f, 1.0f);
  const float lock =
      t.steeringLockDegrees * assist.lock * (1.0f + (t.steeringAtTopSpeed * assist.lockAtSpeed - 1.0f) * speedShare);
  const float steerRate = t.steerSpeed * assist.response * (std::abs(in.steer) < std::abs(steer_) ? 1.5f : 1.0f);
  steer_ = approach(steer_, in.steer, steerRate * dt);
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i].get();
    if (w == nullptr) continue;
    const float r = w->radius();
    const bool driven = t.drive == DriveWheels::All || (t.drive == DriveWheels::Front) == front_[i];
    float wheelBrake = brake * t.brakeForceNewtons / wheelCount;
    if (in.handbrake && !front_[i]) {
      const std::size_t rear = std::count(front_.begin(), front_.end(), false);
      wheelBrake = std::max(wheelBrake, t.handbrakeForceNewtons / static_cast<float>(std::max<std::size_t>(1, rear)));
    }
    const bool braking = wheelBrake > 0.0f;
    const float motor = driven && drivenCount > 0 && !braking ? force / static_cast<float>(drivenCount) * r : 0.0f;
    w->setMotorTorque(motor);
    w->setBrakeTorque(braking ? wheelBrake * r : 0.0f);
    w->setSteerAngle(front_[i] ? steer_ * lock : 0.0f);
  }

  // Resistance: rolling, air, and engine braking while coasting, against the ground velocity.
  const glm::vec3 ground(velocity.x, 0.0f, velocity.z);
  const float groundSpeed = glm::length(ground);
  if (groundSpeed > 0.05f) {
    float resist =
        t.rollingResistance * t.massKg * kGravity + 0.5f * kAirDensity * t.dragArea * groundSpeed * groundSpeed;
    if (std::abs(throttle_) <= 0.05f) resist += t.coastDecelerationMps2 * t.massKg;
    // Never more than what stops it within this step.
    resist = std::min(resist, groundSpeed * t.massKg / dt);
    rb->addForce(-ground / groundSpeed * resist);
  }

  // Stability: an anti-roll torque about the vehicle's forward axis, and yaw damping for the assisted preset.
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
  const float roll = std::atan2(right.y, up.y);  // positive: right side up
  const glm::vec3 omega = rb->angularVelocity();
  const float rollRate = glm::dot(omega, forward);
  const float antiRoll = t.antiRollNmPerRad * assist.antiRoll;
  if (up.y > 0.3f) {
    rb->addTorque(-forward * (roll * antiRoll + rollRate * antiRoll * 0.1f));
    if (assist.yawDamping > 0.0f) {
      const float yawRate = glm::dot(omega, up);
      const float turning = steer_ * speed;  // let intended turns through; damp the rest
      if (std::abs(turning) < 0.5f || yawRate * turning < 0.0f) {
        rb->addTorque(-up * yawRate * assist.yawDamping * t.massKg);
      }
    }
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
  const glm::vec3 position = rb->isInWorld() ? rb->position() : transform().position();
  const glm::quat rotation = rb->isInWorld() ? rb->rotation() : transform().rotation();
  glm::vec3 heading = rotation * glm::vec3(0, 0, 1);
  heading.y = 0.0f;
  if (glm::length(heading) < 0.1f) {
    heading = rotation * glm::vec3(0, 1, 0);  // nose up or down: the roof points the way it was going
    heading.y = 0.0f;
  }
  if (glm::length(heading) < 1e-3f) heading = glm::vec3(0, 0, 1);
  heading = glm::normalize(heading);
  resetVehicleAt(position, std::atan2(heading.x, heading.z));
}

void VehicleController::resetVehicleAt(const glm::vec3& position, float yawRadians) {
  Rigidbody* rb = body_.get();
  if (rb == nullptr || !std::isfinite(yawRadians)) return;
  float groundY = position.y;
  if (PhysicsWorld* world = engine().services().get<PhysicsWorld>()) {
    const RaycastOptions options{.mask = collision_groups::kAll & ~collision_groups::kCameraOnly, .ignore = rb};
    if (const auto hit = world->raycast(position + glm::vec3(0, 5, 0), {0, -1, 0}, 50.0f, options)) {
      groundY = hit->point.y;
    }
  }
  steer_ = 0.0f;
  throttle_ = 0.0f;
  gear_ = 1;
  const bool kinematic = rb->isKinematic();
  rb->teleport({position.x, groundY + 0.3f, position.z}, glm::angleAxis(yawRadians, glm::vec3(0, 1, 0)));
  if (!kinematic) {
    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity(glm::vec3(0.0f));
  }
}

}  // namespace bl
