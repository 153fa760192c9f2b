/*
 * Connects a wheel component to the physics world: enabling registers it with the world's state,
 * disabling or destroying it takes it out. The setters filter their input and store it; only a new
 * centre also marks the body's wheels dirty. The reading methods simulate nothing: they turn the
 * values in WheelState into game terms, and depend on its placed flag, since without it there is
 * no body to read from.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsState.h"

namespace bl {

using physics_detail::WorldState;

namespace {
bool finiteCurve(const WheelFrictionCurve& c) {
  return std::isfinite(c.extremumSlip) && std::isfinite(c.extremumValue) && std::isfinite(c.asymptoteSlip) &&
         std::isfinite(c.asymptoteValue) && std::isfinite(c.stiffness);
}
}  // namespace

WheelCollider::WheelCollider(const WheelColliderSettings& settings)
    : settings_(settings), state_(std::make_unique<physics_detail::WheelState>()) {
  state_->self = this;
  // Only the radius is checked here: zero, negative, NaN or infinite becomes 0.5. The other
  // settings are stored as given.
  if (!std::isfinite(settings_.radius) || settings_.radius <= 0.0f) settings_.radius = 0.5f;
}

WheelCollider::~WheelCollider() {
  if (state_->registered && state_->world != nullptr) state_->world->state().removeWheel(*this);
}

void WheelCollider::onEnable() {
  PhysicsWorld* world = engine().services().get<PhysicsWorld>();
  if (world == nullptr) {
    log::error("physics: no PhysicsWorld service; wheel \"{}\" stays out of physics", gameObject().name());
    return;
  }
  world->state().addWheel(*this);
}

void WheelCollider::onDisable() {
  if (state_->registered && state_->world != nullptr) state_->world->state().removeWheel(*this);
}

// Tells whether a value is finite and reports it if not. The world takes the report when the wheel
// has one; otherwise a warning is logged at each call.
bool WheelCollider::accept(float value, const char* what) const {
  if (std::isfinite(value)) return true;
  if (state_->world != nullptr) {
    state_->world->noteRejectedInput(what);
  } else {
    log::warn("physics: wheel \"{}\": a NaN or infinite {} was rejected", gameObject().name(), what);
  }
  return false;
}

void WheelCollider::settingsChanged() {
  // The mark goes on the body, not the wheel, because the wheels of one body are simulated as one
  // set.
  if (state_->placed && state_->body != nullptr) WorldState::markWheelsDirty(*state_->body);
}

void WheelCollider::setRadius(float radius) {
  // NaN and infinity are reported by accept(); a finite radius of zero or less is dropped silently
  // and the old one stays.
  if (accept(radius, "wheel radius") && radius > 0.0f) settings_.radius = radius;
}

void WheelCollider::setSuspensionDistance(float distance) {
  if (accept(distance, "suspension distance")) settings_.suspensionDistance = std::max(0.0f, distance);
}

void WheelCollider::setSuspensionSpring(const JointSpring& spring) {
  // All or nothing: the first bad member ends the chain, is the only one reported, and leaves the
  // old spring whole.
  if (accept(spring.spring, "suspension spring") && accept(spring.damper, "suspension damper") &&
      accept(spring.targetPosition, "suspension target")) {
    settings_.suspensionSpring = spring;
  }
}

void WheelCollider::setForwardFriction(const WheelFrictionCurve& curve) {
  if (finiteCurve(curve)) {
    settings_.forwardFriction = curve;
  } else {
    // The NaN sends accept() down its reporting path, so a bad curve gives one report however many
    // members are bad.
    accept(NAN, "friction curve");
  }
}

void WheelCollider::setSidewaysFriction(const WheelFrictionCurve& curve) {
  if (finiteCurve(curve)) {
    settings_.sidewaysFriction = curve;
  } else {
    accept(NAN, "friction curve");
  }
}

void WheelCollider::setCenter(const glm::vec3& center) {
  if (!physics_detail::isFinite(center)) {
    accept(NAN, "wheel centre");
    return;
  }
  settings_.center = center;
  settingsChanged();
}

void WheelCollider::setRollInfluence(float influence) {
  if (accept(influence, "roll influence")) settings_.rollInfluence = influence;
}

void WheelCollider::setMaxSuspensionForce(float force) {
  if (accept(force, "suspension force")) settings_.maxSuspensionForce = std::max(0.0f, force);
}

void WheelCollider::setMass(float mass) {
  if (accept(mass, "wheel mass") && mass > 0.0f) settings_.mass = mass;
}

void WheelCollider::setSteerAngle(float angleDegrees) {
  if (accept(angleDegrees, "steer angle")) steerAngleDegrees_ = angleDegrees;
}

void WheelCollider::setMotorTorque(float torque) {
  if (accept(torque, "motor torque")) motorTorque_ = torque;
}

void WheelCollider::setBrakeTorque(float torque) {
  if (accept(torque, "brake torque")) brakeTorque_ = std::max(0.0f, torque);
}

float WheelCollider::rpm() const { return state_->placed ? state_->rpm : 0.0f; }

bool WheelCollider::isGrounded() const { return state_->placed && state_->grounded; }

std::optional<WheelHit> WheelCollider::groundHit() const {
  // isGrounded() includes placed, which the use of body below relies on.
  if (!isGrounded()) return std::nullopt;
  WheelHit hit;
  hit.point = state_->contactPoint;
  hit.normal = state_->contactNormal;
  const Rigidbody& rb = *state_->body;
  const glm::quat wheelRotation =
      rb.rotation() * state_->localRotation * glm::angleAxis(glm::radians(steerAngleDegrees_), glm::vec3(0, 1, 0));
  const glm::vec3 forward = wheelRotation * glm::vec3(0, 0, 1);
  // Taking out the part along the normal lays the wheel's forward into the ground plane. With
  // forward (0, 0, 1) and normal (0, 1, 0) it stays as it is, and the cross product gives (1, 0,
  // 0), the wheel's right.
  hit.forwardDir = glm::normalize(forward - hit.normal * glm::dot(forward, hit.normal));
  hit.sidewaysDir = glm::cross(hit.normal, hit.forwardDir);
  hit.force = state_->suspensionForce;
  hit.sidewaysSlip = 1.0f - state_->skid;
  hit.collider = WorldState::colliderOf(state_->groundObject, state_->groundChild);
  return hit;
}

void WheelCollider::worldPose(glm::vec3& position, glm::quat& rotation) const {
  if (!state_->placed) {
    position = transform().transformPoint(settings_.center);
    rotation = transform().rotation();
    return;
  }
  // Follows the body's Transform, which shows the interpolated pose.
  const Transform& body = state_->body->transform();
  // In the air suspensionLength is not used: the wheel is shown hanging at its rest length.
  const float length = state_->grounded ? state_->suspensionLength : state_->restLength;
  position = body.position() + body.rotation() * (state_->localHardPoint + state_->localDown * length);
  // The rightmost turn applies first: the wheel spins about its axle, then is steered. Swapped,
  // the steering axis would turn with the spin.
  rotation = body.rotation() * state_->localRotation *
             glm::angleAxis(glm::radians(steerAngleDegrees_), glm::vec3(0, 1, 0)) *
             glm::angleAxis(state_->rotation, glm::vec3(1, 0, 0));
}

float WheelCollider::compression() const {
  if (!isGrounded() || state_->restLength <= 0.0f) return 0.0f;
  // A rest length of 0.4 and a current length of 0.1 give 0.75; a length beyond rest would go
  // negative and is clamped to 0.
  return std::clamp(1.0f - state_->suspensionLength / state_->restLength, 0.0f, 1.0f);
}

Rigidbody* WheelCollider::attachedRigidbody() const { return state_->placed ? state_->body : nullptr; }

bool WheelCollider::isInWorld() const { return state_->placed; }

}  // namespace bl
