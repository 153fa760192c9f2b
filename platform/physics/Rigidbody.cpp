/*
 * Turns the game's calls on a body into Bullet calls and keeps the settings that hold whether or
 * not a Bullet body exists. Enabling the component registers it with the PhysicsWorld service and
 * disabling removes it. Until the world has placed the body, setters just store their values,
 * while velocities and forces are dropped. Changes that affect mass or shape raise dirty flags for
 * the world to handle before its next step. Poses and velocities are read from the shared
 * BodyState, which PhysicsWorld refreshes after stepping.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsState.h"

namespace bl {

using physics_detail::isFinite;
using physics_detail::toBt;
using physics_detail::toGlm;
using physics_detail::WorldState;

namespace {
// Returns null when the service is missing, and the caller then stays unregistered. The static
// flag limits the message to one per run, naming the first component affected.
PhysicsWorld* lookUpWorld(const Component& component) {
  PhysicsWorld* world = component.engine().services().get<PhysicsWorld>();
  if (world == nullptr) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      log::error("physics: no PhysicsWorld service; \"{}\" and every later physics component stay out of physics",
                 component.gameObject().name());
    }
  }
  return world;
}

// For values rejected while there is no world to count them. One flag serves all names, so after a
// bad force a bad torque is not logged.
void rejectUnplaced(const char* what) {
  static bool logged = false;
  if (!logged) {
    logged = true;
    log::warn("physics: a NaN or infinite {} was rejected", what);
  }
}
}  // namespace

Rigidbody::Rigidbody(const RigidbodySettings& settings)
    : settings_(settings), state_(std::make_unique<physics_detail::BodyState>()) {
  state_->self = this;
  // Bullet takes a mass of 0 to mean a static body, so a dynamic one needs a positive value.
  if (!std::isfinite(settings_.mass) || settings_.mass <= 0.0f) {
    log::warn("physics: a rigid body mass of {} is replaced by 1", settings_.mass);
    settings_.mass = 1.0f;
  }
  if (!isFinite(settings_.centerOfMass)) settings_.centerOfMass = glm::vec3(0.0f);
}

Rigidbody::~Rigidbody() {
  // Covers a component destroyed while still registered.
  if (state_->registered && state_->world != nullptr) state_->world->state().removeBody(*this);
}

void Rigidbody::onEnable() {
  PhysicsWorld* world = lookUpWorld(*this);
  if (world != nullptr) world->state().addBody(*this);
}

void Rigidbody::onDisable() {
  if (state_->registered && state_->world != nullptr) state_->world->state().removeBody(*this);
}

bool Rigidbody::isInWorld() const { return state_->placed; }

// Callers test this before asking whether the body is placed or kinematic, so a bad value is noted
// even when the call would have had no effect.
bool Rigidbody::acceptVector(const glm::vec3& value, const char* what) const {
  if (isFinite(value)) return true;
  if (state_->world != nullptr) {
    state_->world->noteRejectedInput(what);
  } else {
    rejectUnplaced(what);
  }
  return false;
}

void Rigidbody::setMass(float mass) {
  // Unlike the constructor, which falls back to 1, this keeps the previous mass.
  if (!std::isfinite(mass) || mass <= 0.0f) {
    if (state_->world != nullptr) state_->world->noteRejectedInput("mass");
    return;
  }
  settings_.mass = mass;
  if (state_->placed) state_->shapeDirty = true;  // mass properties are set again before the next step
  if (state_->registered) state_->wheelsDirty = true;
}

void Rigidbody::setKinematic(bool kinematic) {
  if (settings_.isKinematic == kinematic) return;
  settings_.isKinematic = kinematic;
  if (state_->placed) state_->world->state().setBodyKinematic(*this, kinematic);
}

void Rigidbody::setUseGravity(bool useGravity) {
  settings_.useGravity = useGravity;
  if (!state_->placed) return;
  btRigidBody& body = *state_->body;
  // Two things are needed: the flag decides whether later changes of the world's gravity reach
  // this body, and setGravity() changes the value it uses now.
  if (useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(state_->world->state().world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::setDrag(float drag) {
  if (!std::isfinite(drag)) return;
  // Bullet's damping is the share of velocity lost per second: at 0.5, half is left after one
  // second and about 0.986 after a 0.02 s step.
  settings_.drag = std::clamp(drag, 0.0f, 1.0f);
  if (state_->body) state_->body->setDamping(settings_.drag, settings_.angularDrag);
}

void Rigidbody::setAngularDrag(float angularDrag) {
  if (!std::isfinite(angularDrag)) return;
  settings_.angularDrag = std::clamp(angularDrag, 0.0f, 1.0f);
  if (state_->body) state_->body->setDamping(settings_.drag, settings_.angularDrag);
}

void Rigidbody::setCenterOfMass(const glm::vec3& localPoint) {
  if (!acceptVector(localPoint, "centre of mass")) return;
  settings_.centerOfMass = localPoint;
  if (!state_->body) return;
  // The object stays where it is; the body's frame moves to the new centre.
  state_->body->setWorldTransform(WorldState::bodyTransform(*this, state_->current));
  // Without this the shift of the frame would look like motion between two steps.
  state_->body->setInterpolationWorldTransform(state_->body->getWorldTransform());
  state_->shapeDirty = true;
  state_->wheelsDirty = true;
}

void Rigidbody::setFreezeRotation(bool freeze) {
  settings_.freezeRotation = freeze;
  // The factor scales what torques and impulses add to the spin, so 0 stops them from turning the
  // body.
  if (state_->body) state_->body->setAngularFactor(freeze ? 0.0f : 1.0f);
}

glm::vec3 Rigidbody::velocity() const {
  if (!state_->placed) return glm::vec3(0.0f);
  // After a step with a placed vehicle, Bullet's own velocity already includes what the wheels
  // did; this is the one from before that.
  if (state_->movedWithValid && !settings_.isKinematic) return state_->movedWith;
  return toGlm(state_->body->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
  if (!acceptVector(velocity, "velocity") || !state_->placed || settings_.isKinematic) return;
  state_->body->setLinearVelocity(toBt(velocity));
  // A sleeping body would not move with its new velocity until something else woke it.
  state_->body->activate(true);
  // Otherwise velocity() would go on returning the value saved in the last step.
  state_->movedWithValid = false;
}

glm::vec3 Rigidbody::angularVelocity() const {
  return state_->placed ? toGlm(state_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& angularVelocity) {
  if (!acceptVector(angularVelocity, "angular velocity") || !state_->placed || settings_.isKinematic) return;
  state_->body->setAngularVelocity(toBt(angularVelocity));
  state_->body->activate(true);
}

glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
  if (!state_->placed || !isFinite(worldPoint)) return glm::vec3(0.0f);
  // Linear velocity plus spin about the centre of mass: at rest but turning at (0, 2, 0) rad/s, a
  // point 3 m along x from the centre moves at (0, 0, -6).
  return toGlm(state_->body->getVelocityInLocalPoint(toBt(worldPoint) - state_->body->getCenterOfMassPosition()));
}

// The pose of the simulation, which can be ahead of the interpolated one in the Transform.
glm::vec3 Rigidbody::position() const { return state_->placed ? state_->current.position : transform().position(); }

glm::quat Rigidbody::rotation() const { return state_->placed ? state_->current.rotation : transform().rotation(); }

glm::vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * settings_.centerOfMass; }

void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation) {
  if (!acceptVector(position, "pose") || !physics_detail::isFinite(rotation)) return;
  // glm turns a zero-length quaternion into the identity here.
  const glm::quat r = glm::normalize(rotation);
  transform().setPositionAndRotation(position, r);
  if (!state_->placed) return;
  const physics_detail::Pose pose = WorldState::objectPose(transform());
  // With both poses equal nothing is blended across the jump. The body's velocities are kept.
  state_->previous = state_->current = pose;
  state_->body->setWorldTransform(WorldState::bodyTransform(*this, pose));
  state_->body->setInterpolationWorldTransform(state_->body->getWorldTransform());
  // Marks the Transform as written by physics, so the next step does not take it for a move by the
  // game. A kinematic body follows its Transform anyway.
  if (!settings_.isKinematic) WorldState::markWritten(*this);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (!acceptVector(force, "force") || !state_->placed || settings_.isKinematic) return;
  btRigidBody& body = *state_->body;
  body.activate(true);
  // These modes change the velocity at once, so the saved one is out of date. Force and
  // Acceleration take effect in the next step.
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) state_->movedWithValid = false;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(toBt(force)); break;
    // Bullet divides by the mass again: 2 m/s² on 1200 kg is applied as 2400 N.
    case ForceMode::Acceleration: body.applyCentralForce(toBt(force * settings_.mass)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(toBt(force * settings_.mass)); break;
  }
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!acceptVector(force, "force") || !acceptVector(worldPoint, "force position") || !state_->placed ||
      settings_.isKinematic) {
    return;
  }
  btRigidBody& body = *state_->body;
  body.activate(true);
  // Bullet expects the offset from the centre of mass, along world axes.
  const btVector3 rel = toBt(worldPoint) - body.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body.applyForce(toBt(force), rel); break;
    // Scaling by mass fixes the linear change; the spin that comes with it still depends on the
    // inertia.
    case ForceMode::Acceleration: body.applyForce(toBt(force * settings_.mass), rel); break;
    case ForceMode::Impulse: body.applyImpulse(toBt(force), rel); break;
    case ForceMode::VelocityChange: body.applyImpulse(toBt(force * settings_.mass), rel); break;
  }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
  if (!acceptVector(torque, "torque") || !state_->placed || settings_.isKinematic) return;
  btRigidBody& body = *state_->body;
  body.activate(true);
  switch (mode) {
    case ForceMode::Force: body.applyTorque(toBt(torque)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Whatever the inertia: scale by it (about the body's own axes) so the result is the asked-for change.
      const btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
      const btVector3 t = inertia * toBt(torque);
      if (mode == ForceMode::Acceleration) {
        body.applyTorque(t);
      } else {
        body.applyTorqueImpulse(t);
      }
      break;
    }
  }
}

void Rigidbody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
  // Turned by the simulated rotation, not the interpolated one; addForce() does the checks.
  addForce(rotation() * localForce, mode);
}

}  // namespace bl
