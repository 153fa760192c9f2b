// The wheels' ray caster and the raycast vehicle that simulates one body's wheels.

#include <cmath>
#include <numbers>

#include "platform/physics/internal/PhysicsState.h"
#include "platform/physics/internal/RayCast.h"

namespace bl::physics_detail {

// Casts one wheel's ray for Bullet. A null return means no ground, and result is then left
// untouched.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  RayFilter filter;
  filter.skipObject = &chassis_;
  filter.skipBody = static_cast<const BodyState*>(chassis_.getUserPointer())->self;
  filter.hitFromInside = true;
  // The wheels stand on what the chassis itself collides with. A chassis outside the broadphase
  // has no proxy, and the filter keeps its default mask.
  if (const btBroadphaseProxy* proxy = chassis_.getBroadphaseHandle()) {
    filter.mask = static_cast<CollisionGroupMask>(proxy->m_collisionFilterMask);
  }
  const RayResult ray = physics_detail::castRay(world_, from, to, filter);
  Hit hit;
  if (ray.hit()) {
    hit = {ray.object, ray.child};
    result.m_hitPointInWorld = ray.point;
    result.m_hitNormalInWorld = ray.normal;
    result.m_distFraction = ray.fraction;
  }
  // A miss is stored too, as an empty Hit, so the slots stay in step with the order of the casts.
  if (next_ < hits_.size()) hits_[next_++] = hit;
  return hit.object != nullptr ? const_cast<btCollisionObject*>(hit.object) : nullptr;
}

WheelSet::WheelSet(btRigidBody& chassis, WheelRaycaster& raycaster)
    : btRaycastVehicle(btVehicleTuning(), &chassis, &raycaster), raycaster_(raycaster) {
  // Bullet's wheel forward is up × axle; with the axle along −X it is +Z, our forward.
  setCoordinateSystem(0, 1, 2);
}

void WheelSet::updateVehicle(btScalar step) {
  raycaster_.begin(getNumWheels());
  // Taken first, because the base update applies suspension and friction impulses that change this
  // velocity.
  before_ = getRigidBody()->getLinearVelocity();
  btRaycastVehicle::updateVehicle(step);
  measure(step, false);
}

// Casts the rays and turns the wheels without applying any force to the body.
void WheelSet::updateKinematic(btScalar step) {
  raycaster_.begin(getNumWheels());
  for (int i = 0; i < getNumWheels(); ++i) rayCast(getWheelInfo(i));
  measure(step, true);
}

void WheelSet::setRotation(int wheel, float radians) {
  // A step of 0 makes measure only size the arrays, so the index below is valid even for a wheel
  // added just before.
  measure(0.0f, false);
  rotation_[static_cast<std::size_t>(wheel)] = radians;
  getWheelInfo(wheel).m_rotation = radians;
}

void WheelSet::measure(btScalar step, bool turnWheels) {
  const auto count = static_cast<std::size_t>(getNumWheels());
  rpm_.resize(count, 0.0f);
  rotation_.resize(count, 0.0f);
  if (step <= 0.0f) return;
  const btTransform& chassis = getChassisWorldTransform();
  const btVector3 forward = chassis.getBasis().getColumn(2);
  for (std::size_t i = 0; i < count; ++i) {
    btWheelInfo& wheel = getWheelInfo(static_cast<int>(i));
    if (wheel.m_raycastInfo.m_isInContact) {
      const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
      const btVector3 along = forward - normal * forward.dot(normal);
      // Velocity at the suspension's mount, so a turning body gives its inner and outer wheels
      // different speeds.
      const btVector3 velocity = getRigidBody()->getVelocityInLocalPoint(wheel.m_raycastInfo.m_hardPointWS -
                                                                         getRigidBody()->getCenterOfMassPosition());
      // On flat ground 10 m/s with a radius of 0.5 is 10 / 3.14 = 3.18 turns a second, about 191
      // rpm.
      rpm_[i] = along.dot(velocity) / (2.0f * std::numbers::pi_v<float> * wheel.m_wheelsRadius) * 60.0f;
    } else {
      rpm_[i] *= 0.99f;  // a wheel in the air slows down, as Bullet's own does
    }
    // In a kinematic update nothing else turns the wheel, so the angle is advanced here: 60 rpm
    // over 0.02 s adds 0.126 rad. Otherwise Bullet has already turned it and its angle is copied.
    if (turnWheels) {
      rotation_[i] += rpm_[i] / 60.0f * 2.0f * std::numbers::pi_v<float> * step;
      wheel.m_rotation = rotation_[i];
    } else {
      rotation_[i] = wheel.m_rotation;
    }
  }
}

}  // namespace bl::physics_detail
