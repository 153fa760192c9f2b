// PhysicsWorld: Bullet set-up, registration of the components, the fixed step and its events.
// Sections: helpers | wheel simulation | pair filter | registration | flush | bodies | step | sync | events | queries

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsState.h"
#include "platform/physics/internal/RayCast.h"

namespace bl {
namespace physics_detail {

// ---- helpers

namespace {

// A contact closer than this counts as touching; once touching, a pair stays so while Bullet keeps any point for it
// (within its contact breaking threshold), so resting contacts do not flicker.
constexpr float kContactSlop = 0.005f;

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float length = glm::length(v);
  return length > 1e-8f ? v / length : fallback;
}

bool sameMatrix(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c) {
    if (a[c] != b[c]) return false;
  }
  return true;
}

std::unique_ptr<btCollisionShape> makeShape(const Collider& collider) {
  const ShapeDesc desc = collider.shapeDesc();
  const glm::vec3 scale = glm::abs(collider.transform().lossyScale());
  auto positive = [&](float v) {
    if (std::isfinite(v) && v > 1e-4f) return v;
    log::warn("physics: \"{}\": a collider dimension of {} is replaced by 0.0001", collider.gameObject().name(), v);
    return 1e-4f;
  };
  switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
      const glm::vec3 half = desc.size * scale * 0.5f;
      return std::make_unique<btBoxShape>(btVector3(positive(half.x), positive(half.y), positive(half.z)));
    }
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(positive(desc.radius * std::max({scale.x, scale.y, scale.z})));
    case ShapeDesc::Kind::Capsule: {
      const int axis = std::clamp(desc.axis, 0, 2);
      float across = 0.0f;
      for (int i = 0; i < 3; ++i) {
        if (i != axis) across = std::max(across, scale[i]);
      }
      const float radius = positive(desc.radius * across);
      const float cylinder = std::max(0.0f, desc.height * scale[axis] - 2.0f * radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

}  // namespace

bool isFinite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

Pose poseOf(const glm::mat4& m) {
  const glm::mat3 basis(safeNormalize(glm::vec3(m[0]), {1, 0, 0}), safeNormalize(glm::vec3(m[1]), {0, 1, 0}),
                        safeNormalize(glm::vec3(m[2]), {0, 0, 1}));
  return {glm::vec3(m[3]), glm::normalize(glm::quat_cast(basis))};
}

BodyState::BodyState() = default;
BodyState::~BodyState() = default;

// ---- wheel simulation

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  RayFilter filter;
  filter.skipObject = &chassis_;
  filter.skipBody = static_cast<const BodyState*>(chassis_.getUserPointer())->self;
  filter.hitFromInside = true;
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
  before_ = getRigidBody()->getLinearVelocity();
  btRaycastVehicle::updateVehicle(step);
  measure(step, false);
}

void WheelSet::updateKinematic(btScalar step) {
  raycaster_.begin(getNumWheels());
  for (int i = 0; i < getNumWheels(); ++i) rayCast(getWheelInfo(i));
  measure(step, true);
}

void WheelSet::setRotation(int wheel, float radians) {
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
      const btVector3 velocity = getRigidBody()->getVelocityInLocalPoint(wheel.m_raycastInfo.m_hardPointWS -
                                                                        getRigidBody()->getCenterOfMassPosition());
      rpm_[i] = along.dot(velocity) / (2.0f * std::numbers::pi_v<float> * wheel.m_wheelsRadius) * 60.0f;
    } else {
      rpm_[i] *= 0.99f;  // a wheel in the air slows down, as Bullet's own does
    }
    if (turnWheels) {
      rotation_[i] += rpm_[i] / 60.0f * 2.0f * std::numbers::pi_v<float> * step;
      wheel.m_rotation = rotation_[i];
    } else {
      rotation_[i] = wheel.m_rotation;
    }
  }
}

// ---- pair filter

namespace {
struct PairInfo {
  const Rigidbody* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
};

PairInfo pairInfo(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  switch (static_cast<OwnerKind>(object->getUserIndex())) {
    case OwnerKind::Body: {
      const auto* state = static_cast<const BodyState*>(object->getUserPointer());
      return {state->self, false, !state->self->isKinematic()};
    }
    case OwnerKind::Collider: {
      const auto* state = static_cast<const ColliderState*>(object->getUserPointer());
      return {state->body, state->triggerWhenPlaced, false};
    }
    case OwnerKind::None: break;
  }
  return {};
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
      (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
    return false;
  }
  const PairInfo a = pairInfo(proxy0);
  const PairInfo b = pairInfo(proxy1);
  if (a.body != nullptr && a.body == b.body) return false;  // a body never meets itself
  // A trigger needs a body on one side; a contact needs a dynamic body on one side.
  if (a.trigger || b.trigger) return a.body != nullptr || b.body != nullptr;
  return a.dynamic || b.dynamic;
}

// ---- registration

WorldState::WorldState(PhysicsWorld& world_owner)
    : owner(world_owner),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static objects sleep and have their bounds updated only when they move (see syncStatics).
  world.setForceUpdateAllAabbs(false);
}

WorldState::~WorldState() { detachAll(); }

void WorldState::addCollider(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (s.registered) return;
  s.world = &owner;
  s.registered = true;
  if (s.serial == 0) s.serial = nextSerial++;
  colliders.push_back(&collider);
  attachmentsDirty = true;
}

void WorldState::removeCollider(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (!s.registered) return;
  unplaceCollider(collider);
  forgetPairs(collider);
  s.registered = false;
  std::erase(colliders, &collider);
}

void WorldState::addBody(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  if (s.registered) return;
  s.world = &owner;
  s.registered = true;
  if (s.serial == 0) s.serial = nextSerial++;
  if (!s.body) {
    s.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.settings_.mass, nullptr, s.compound.get());
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserIndex(static_cast<int>(OwnerKind::Body));
    s.body->setUserPointer(&s);
  }
  const Pose pose = objectPose(rb.transform());
  s.previous = s.current = pose;
  s.body->setWorldTransform(bodyTransform(rb, pose));
  s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
  s.body->setLinearVelocity(btVector3(0, 0, 0));
  s.body->setAngularVelocity(btVector3(0, 0, 0));
  s.body->setDamping(rb.settings_.drag, rb.settings_.angularDrag);
  s.body->setAngularFactor(rb.settings_.freezeRotation ? 0.0f : 1.0f);
  s.written = false;
  s.shapeDirty = true;
  s.wheelsDirty = true;
  bodies.push_back(&rb);
  bodiesChanged = true;
  attachmentsDirty = true;
  placeBody(rb);
}

void WorldState::removeBody(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  if (!s.registered) return;
  unplaceBody(rb);
  std::vector<Collider*> attached = s.colliders;
  attached.insert(attached.end(), s.triggers.begin(), s.triggers.end());
  for (Collider* c : attached) unplaceCollider(*c);  // placed again at the next flush, static or on another body
  for (WheelCollider* w : s.wheels) {
    w->state_->placed = false;
    w->state_->body = nullptr;
    w->state_->index = -1;
  }
  s.wheels.clear();
  s.vehicle.reset();
  s.raycaster.reset();
  s.registered = false;
  std::erase(bodies, &rb);
  bodiesChanged = true;
  attachmentsDirty = true;
}

void WorldState::addWheel(WheelCollider& wheel) {
  WheelState& s = *wheel.state_;
  if (s.registered) return;
  s.world = &owner;
  s.registered = true;
  if (s.serial == 0) s.serial = nextSerial++;
  wheels.push_back(&wheel);
  attachmentsDirty = true;
}

void WorldState::removeWheel(WheelCollider& wheel) {
  WheelState& s = *wheel.state_;
  if (!s.registered) return;
  if (s.placed && s.body != nullptr) {
    BodyState& b = *s.body->state_;
    std::erase(b.wheels, &wheel);
    b.wheelsDirty = true;
  }
  s.placed = false;
  s.body = nullptr;
  s.index = -1;
  s.registered = false;
  std::erase(wheels, &wheel);
}

void WorldState::detachAll() {
  for (WheelCollider* w : std::vector<WheelCollider*>(wheels)) {
    removeWheel(*w);
    w->state_->world = nullptr;
  }
  for (Collider* c : std::vector<Collider*>(colliders)) {
    removeCollider(*c);
    c->state_->world = nullptr;
  }
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies)) {
    removeBody(*rb);
    rb->state_->world = nullptr;
  }
  triggerPairs.clear();
  contactPairs.clear();
  events.clear();
}

void WorldState::setRelativePose(Collider& collider, const glm::mat4& relToBody) {
  ColliderState& s = *collider.state_;
  s.relToBody = isFinite(relToBody) ? relToBody : glm::mat4(1.0f);
  s.ridingOrigin = glm::vec3(s.relToBody * glm::vec4(collider.center(), 1.0f));
  s.ridingRotation = poseOf(s.relToBody).rotation;
}

void WorldState::forgetPairs(const Collider& collider) {
  auto involves = [&](const PairRecord& p) { return p.a == &collider || p.b == &collider; };
  std::erase_if(triggerPairs, involves);
  std::erase_if(contactPairs, involves);
}

// ---- flush

Rigidbody* WorldState::nearestBody(const Component& component) {
  for (const Transform* t = &component.transform(); t != nullptr; t = t->parent()) {
    Rigidbody* rb = t->gameObject().getComponent<Rigidbody>();
    if (rb != nullptr && rb->state_->registered) return rb;
  }
  return nullptr;
}

Rigidbody* WorldState::nearestBody(const Collider& collider) {
  return nearestBody(static_cast<const Component&>(collider));
}

void WorldState::flush() {
  if (attachmentsDirty) {
    const bool rehomeAll = bodiesChanged;
    for (Collider* c : colliders) {
      ColliderState& s = *c->state_;
      if (s.placed && !s.shapeDirty && !rehomeAll) continue;
      Rigidbody* desired = nearestBody(*c);
      if (s.placed && !s.shapeDirty && desired == s.body && s.triggerWhenPlaced == c->isTrigger()) continue;
      unplaceCollider(*c);
      placeCollider(*c, desired);
    }
    for (WheelCollider* w : wheels) {
      WheelState& s = *w->state_;
      if (s.placed && !rehomeAll) continue;
      Rigidbody* desired = nearestBody(*w);
      if (s.placed && desired == s.body) continue;
      if (s.placed && s.body != nullptr) {
        std::erase(s.body->state_->wheels, w);
        s.body->state_->wheelsDirty = true;
      }
      s.body = desired;
      s.placed = desired != nullptr;
      s.index = -1;
      if (desired == nullptr) {
        log::warn("physics: wheel collider \"{}\" has no rigid body above it; it does nothing",
                  w->gameObject().name());
        continue;
      }
      auto& list = desired->state_->wheels;
      list.insert(std::upper_bound(list.begin(), list.end(), w,
                                   [](const WheelCollider* a, const WheelCollider* b) {
                                     return a->state_->serial < b->state_->serial;
                                   }),
                  w);
      desired->state_->wheelsDirty = true;
    }
    attachmentsDirty = false;
    bodiesChanged = false;
  }
  for (Rigidbody* rb : bodies) {
    BodyState& s = *rb->state_;
    if (s.shapeDirty) rebuildCompound(*rb);
    if (s.wheelsDirty) rebuildWheels(*rb);
  }
}

void WorldState::placeCollider(Collider& collider, Rigidbody* rb) {
  ColliderState& s = *collider.state_;
  if (!s.shape || s.shapeDirty) {
    s.shape = makeShape(collider);
    s.shape->setUserPointer(&s);
    s.shapeDirty = false;
  }
  s.body = rb;
  s.triggerWhenPlaced = collider.isTrigger();
  s.placed = true;
  if (rb != nullptr) {
    const Pose bodyPose = objectPose(rb->transform());
    setRelativePose(collider, glm::inverse(unscaledFrame(bodyPose)) * collider.transform().localToWorld());
  }
  if (rb != nullptr && !collider.isTrigger()) {
    s.inCompound = true;
    rb->state_->colliders.push_back(&collider);
    rb->state_->shapeDirty = true;
    return;
  }
  s.inCompound = false;
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserIndex(static_cast<int>(OwnerKind::Collider));
    s.object->setUserPointer(&s);
  }
  btCollisionObject& object = *s.object;
  object.setCollisionShape(s.shape.get());
  int flags = collider.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  glm::mat4 world;
  if (rb != nullptr) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object.forceActivationState(DISABLE_DEACTIVATION);
    world = unscaledFrame(rb->state_->current) * s.relToBody;
    rb->state_->triggers.push_back(&collider);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    object.forceActivationState(ISLAND_SLEEPING);
    world = collider.transform().localToWorld();
    statics.push_back({&collider, &collider.transform(), world});
  }
  object.setCollisionFlags(flags);
  const glm::vec3 origin = isFinite(world) ? glm::vec3(world * glm::vec4(collider.center(), 1.0f)) : glm::vec3(0);
  const Pose pose = isFinite(world) ? poseOf(world) : Pose{};
  object.setWorldTransform(toBt(origin, pose.rotation));
  object.setInterpolationWorldTransform(object.getWorldTransform());
  this->world.addCollisionObject(&object, groupOf(collider), maskOf(collider));
}

void WorldState::unplaceCollider(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (!s.placed) return;
  if (s.inCompound) {
    BodyState& b = *s.body->state_;
    std::erase(b.colliders, &collider);
    if (b.compound) b.compound->removeChildShape(s.shape.get());
    b.shapeDirty = true;
  } else {
    world.removeCollisionObject(s.object.get());
    if (s.body != nullptr) {
      std::erase(s.body->state_->triggers, &collider);
    } else {
      std::erase_if(statics, [&](const StaticEntry& e) { return e.collider == &collider; });
    }
  }
  s.placed = false;
  s.inCompound = false;
  s.body = nullptr;
}

// ---- bodies

Pose WorldState::objectPose(const Transform& transform) { return {transform.position(), transform.rotation()}; }

glm::mat4 WorldState::unscaledFrame(const Pose& pose) {
  return glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
}

btTransform WorldState::bodyTransform(const Rigidbody& rb, const Pose& pose) {
  return toBt(pose.position + pose.rotation * rb.settings_.centerOfMass, pose.rotation);
}

Pose WorldState::objectPoseOf(const Rigidbody& rb, const btTransform& t) {
  const glm::quat rotation = glm::normalize(toGlm(t.getRotation()));
  return {toGlm(t.getOrigin()) - rotation * rb.settings_.centerOfMass, rotation};
}

int WorldState::groupOf(const Collider& collider) { return static_cast<int>(collider.filter().group); }
int WorldState::maskOf(const Collider& collider) { return static_cast<int>(collider.filter().mask); }

namespace {
void updateMass(Rigidbody& rb, btRigidBody& body, btCompoundShape& compound) {
  if (rb.isKinematic()) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; it is kinematic.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    if (compound.getNumChildShapes() > 0) {
      compound.calculateLocalInertia(rb.mass(), inertia);
    } else {
      const float i = 0.4f * rb.mass() * 0.25f * 0.25f;  // a ball of 0.25 m
      inertia.setValue(i, i, i);
    }
    body.setMassProps(rb.mass(), inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  body.updateInertiaTensor();
}
}  // namespace

void WorldState::rebuildCompound(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  s.shapeDirty = false;
  btCompoundShape& compound = *s.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  const glm::mat4 toBody = glm::inverse(unscaledFrame(objectPose(rb.transform())));
  int group = 0;
  int mask = 0;
  for (Collider* c : s.colliders) {
    ColliderState& cs = *c->state_;
    cs.relToBody = toBody * c->transform().localToWorld();
    if (!isFinite(cs.relToBody)) cs.relToBody = glm::mat4(1.0f);
    const glm::vec3 origin = glm::vec3(cs.relToBody * glm::vec4(c->center(), 1.0f)) - rb.settings_.centerOfMass;
    compound.addChildShape(toBt(origin, poseOf(cs.relToBody).rotation), cs.shape.get());
    group |= groupOf(*c);
    mask |= maskOf(*c);
  }
  for (Collider* c : s.triggers) setRelativePose(*c, toBody * c->transform().localToWorld());
  if (s.colliders.empty()) {
    group = static_cast<int>(collision_groups::kDefault);
    mask = static_cast<int>(collision_groups::kAll);
  }
  updateMass(rb, *s.body, compound);
  const bool filterChanged = s.filterGroup != group || s.filterMask != mask;
  s.filterGroup = group;
  s.filterMask = mask;
  if (s.placed && filterChanged) {
    unplaceBody(rb);
    placeBody(rb);
  } else if (s.placed) {
    world.updateSingleAabb(s.body.get());
  }
  
}

void WorldState::rebuildWheels(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  s.wheelsDirty = false;
  if (s.vehicle && s.vehiclePlaced) {
    world.removeAction(s.vehicle.get());
    s.vehiclePlaced = false;
  }
  s.vehicle.reset();
  if (s.wheels.empty()) return;
  if (!s.raycaster) s.raycaster = std::make_unique<WheelRaycaster>(world, *s.body);
  s.vehicle = std::make_unique<WheelSet>(*s.body, *s.raycaster);
  const glm::mat4 toBody = glm::inverse(unscaledFrame(objectPose(rb.transform())));
  btRaycastVehicle::btVehicleTuning tuning;
  for (std::size_t i = 0; i < s.wheels.size(); ++i) {
    WheelCollider& w = *s.wheels[i];
    WheelState& ws = *w.state_;
    glm::mat4 rel = toBody * w.transform().localToWorld();
    if (!isFinite(rel)) rel = glm::mat4(1.0f);
    const Pose relPose = poseOf(rel);
    ws.index = static_cast<int>(i);
    ws.localHardPoint = glm::vec3(rel * glm::vec4(w.settings_.center, 1.0f));
    ws.localDown = relPose.rotation * glm::vec3(0, -1, 0);
    ws.localRotation = relPose.rotation;
    const glm::vec3 connection = ws.localHardPoint - rb.settings_.centerOfMass;
    const glm::vec3 axle = relPose.rotation * glm::vec3(-1, 0, 0);
    s.vehicle->addWheel(toBt(connection), toBt(ws.localDown), toBt(axle), w.settings_.suspensionDistance,
                        w.settings_.radius, tuning, false);
    s.vehicle->setRotation(static_cast<int>(i), ws.rotation);
  }
  applyWheelInputs(rb, Time::kFixedDeltaSeconds);
  if (s.placed && !rb.isKinematic()) {
    world.addAction(s.vehicle.get());
    s.vehiclePlaced = true;
  }
}

void WorldState::applyWheelInputs(Rigidbody& rb, float step) {
  BodyState& s = *rb.state_;
  if (!s.vehicle) return;
  const float mass = rb.mass();
  const float weight = mass * world.getGravity().length();
  for (std::size_t i = 0; i < s.wheels.size(); ++i) {
    const WheelCollider& w = *s.wheels[i];
    const WheelColliderSettings& st = w.settings_;
    btWheelInfo& info = s.vehicle->getWheelInfo(static_cast<int>(i));
    // Bullet's spring is relaxed at full extension; the target position shortens the travel instead.
    const float rest = std::max(0.001f, st.suspensionDistance * (1.0f - std::clamp(st.suspensionSpring.targetPosition,
                                                                                   0.0f, 0.99f)));
    info.m_wheelsRadius = st.radius;
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100.0f;
    // Bullet's suspension constants are per unit of the body's mass.
    info.m_suspensionStiffness = st.suspensionSpring.spring / mass;
    info.m_wheelsDampingCompression = st.suspensionSpring.damper / mass;
    info.m_wheelsDampingRelaxation = st.suspensionSpring.damper / mass;
    info.m_frictionSlip = st.forwardFriction.extremumValue * st.forwardFriction.stiffness;
    info.m_rollInfluence = st.rollInfluence;
    info.m_maxSuspensionForce = st.maxSuspensionForce > 0.0f ? st.maxSuspensionForce : weight * 4.0f;
    info.m_steering = glm::radians(w.steerAngleDegrees_);
    info.m_engineForce = w.motorTorque_ / st.radius;
    // Bullet's brake is the largest rolling-friction impulse of one step.
    info.m_brake = w.brakeTorque_ / st.radius * step;
  }
}

void WorldState::placeBody(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  if (s.placed) return;
  updateMass(rb, *s.body, *s.compound);
  s.body->forceActivationState(DISABLE_DEACTIVATION);
  if (rb.settings_.useGravity) {
    s.body->setFlags(s.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    s.body->setGravity(btVector3(0, 0, 0));
  }
  world.addRigidBody(s.body.get(), s.filterGroup, s.filterMask);
  s.placed = true;
  if (s.vehicle && !rb.isKinematic() && !s.vehiclePlaced) {
    world.addAction(s.vehicle.get());
    s.vehiclePlaced = true;
  }
}

void WorldState::unplaceBody(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  if (!s.placed) return;
  if (s.vehicle && s.vehiclePlaced) world.removeAction(s.vehicle.get());
  s.vehiclePlaced = false;
  world.removeRigidBody(s.body.get());
  s.placed = false;
}

void WorldState::setBodyKinematic(Rigidbody& rb, bool kinematic) {
  BodyState& s = *rb.state_;
  if (!s.placed) return;
  unplaceBody(rb);
  btRigidBody& body = *s.body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  s.movedWithValid = false;
  if (kinematic) {
    // Frozen where it is: the Transform shows the simulated pose from now on, and the body follows the Transform.
    Transform& t = rb.transform();
    t.setPositionAndRotation(s.current.position, s.current.rotation);
    s.previous = s.current;
    s.written = false;
  } else {
    const Pose pose = objectPose(rb.transform());
    s.previous = s.current = pose;
    body.setWorldTransform(bodyTransform(rb, pose));
    markWritten(rb);
  }
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  placeBody(rb);  // sets the mass properties for the new kind
  if (!kinematic && s.vehicle) s.vehicle->resetSuspension();
}

void WorldState::markWritten(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  s.writtenLocalPosition = rb.transform().localPosition();
  s.writtenLocalRotation = rb.transform().localRotation();
  s.written = true;
}

bool WorldState::movedByGame(const Rigidbody& rb) {
  const BodyState& s = *rb.state_;
  return !s.written || rb.transform().localPosition() != s.writtenLocalPosition ||
         rb.transform().localRotation() != s.writtenLocalRotation;
}

void WorldState::writePose(Rigidbody& rb, const Pose& pose) {
  rb.transform().setPositionAndRotation(pose.position, pose.rotation);
  markWritten(rb);
}

glm::vec3 WorldState::preStepVelocityOf(const Collider& collider) {
  const Rigidbody* rb = collider.attachedRigidbody();
  return rb != nullptr ? rb->state_->preStepVelocity : glm::vec3(0.0f);
}

Collider* WorldState::colliderOf(const btCollisionObject* object, int childIndex) {
  if (object == nullptr) return nullptr;
  switch (static_cast<OwnerKind>(object->getUserIndex())) {
    case OwnerKind::Body: {
      const auto* state = static_cast<const BodyState*>(object->getUserPointer());
      const btCompoundShape& compound = *state->compound;
      if (compound.getNumChildShapes() == 1) childIndex = 0;
      if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
      const auto* child = static_cast<const ColliderState*>(compound.getChildShape(childIndex)->getUserPointer());
      return child != nullptr ? child->self : nullptr;
    }
    case OwnerKind::Collider: return static_cast<const ColliderState*>(object->getUserPointer())->self;
    case OwnerKind::None: break;
  }
  return nullptr;
}

}  // namespace physics_detail

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::PairRecord;
using physics_detail::PhysicsEvent;
using physics_detail::Pose;
using physics_detail::toBt;
using physics_detail::toGlm;
using physics_detail::WorldState;

// ---- step

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : state_(std::make_unique<WorldState>(*this)) {
  state_->world.setGravity(toBt(settings.gravity));
  state_->world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
}

PhysicsWorld::~PhysicsWorld() { state_->detachAll(); }

void PhysicsWorld::onFrameBegin(Engine& engine) {
  engine_ = &engine;
  // When this frame runs no step, the shown poses still move on between the last two steps.
  const double step = Time::kFixedDeltaSeconds;
  const double pending = engine.fixedStepRemainderSeconds() + engine.time().deltaTime();
  if (pending < step - 1e-9) writeRenderPoses(pending / step);
}

void PhysicsWorld::onFixedStep(Engine& engine, float stepSeconds) {
  engine_ = &engine;
  syncBeforeStep(stepSeconds);
  state_->world.stepSimulation(stepSeconds, 0);
  ++stepCount_;
  syncAfterStep(stepSeconds);
  collectEvents();
  dispatchEvents();
  const double step = Time::kFixedDeltaSeconds;
  const double remainder = engine.fixedStepRemainderSeconds();
  if (remainder < step - 1e-9) writeRenderPoses(remainder / step);  // the frame's last step
}

void PhysicsWorld::stepBulletOnly(float stepSeconds) { state_->world.stepSimulation(stepSeconds, 0); }

void PhysicsWorld::prepareBulletOnlyStep(float stepSeconds) { syncBeforeStep(stepSeconds); }

// ---- sync

void PhysicsWorld::syncStatics() {
  WorldState& w = *state_;
  for (physics_detail::StaticEntry& e : w.statics) {
    const glm::mat4& world = e.transform->localToWorld();
    if (physics_detail::sameMatrix(world, e.lastWorld)) continue;
    e.lastWorld = world;
    if (!physics_detail::isFinite(world)) {
      noteRejectedInput("collider pose");
      continue;
    }
    ColliderState& s = *e.collider->state_;
    const Pose pose = physics_detail::poseOf(world);
    s.object->setWorldTransform(toBt(glm::vec3(world * glm::vec4(e.collider->center(), 1.0f)), pose.rotation));
    w.world.updateSingleAabb(s.object.get());
  }
}

void PhysicsWorld::syncBeforeStep(float stepSeconds) {
  WorldState& w = *state_;
  w.flush();
  for (Rigidbody* rb : w.bodies) {
    BodyState& s = *rb->state_;
    if (!s.placed) continue;
    btRigidBody& body = *s.body;
    if (rb->isKinematic()) {
      const Pose pose = WorldState::objectPose(rb->transform());
      if (physics_detail::isFinite(pose.position) && physics_detail::isFinite(pose.rotation)) {
        const btTransform target = WorldState::bodyTransform(*rb, pose);
        const bool teleport = (target.getOrigin() - body.getWorldTransform().getOrigin()).length() >
                              Rigidbody::kTeleportDistance;
        body.setWorldTransform(target);
        if (teleport) body.setInterpolationWorldTransform(target);  // no sweep, so nothing is pushed
        s.previous = s.current;
        s.current = pose;
      } else {
        noteRejectedInput("kinematic body pose");
      }
      s.preStepVelocity = toGlm(body.getLinearVelocity());
    } else {
      if (WorldState::movedByGame(*rb)) {
        const Pose pose = WorldState::objectPose(rb->transform());
        if (physics_detail::isFinite(pose.position) && physics_detail::isFinite(pose.rotation)) {
          body.setWorldTransform(WorldState::bodyTransform(*rb, pose));
          body.setInterpolationWorldTransform(body.getWorldTransform());
          s.previous = s.current = pose;
          WorldState::markWritten(*rb);
        } else {
          noteRejectedInput("body pose");
          WorldState::writePose(*rb, s.current);
        }
      }
      s.preStepVelocity = toGlm(body.getLinearVelocity());
    }
    for (Collider* c : s.triggers) {
      const ColliderState& cs = *c->state_;
      cs.object->setWorldTransform(toBt(s.current.position + s.current.rotation * cs.ridingOrigin,
                                        s.current.rotation * cs.ridingRotation));
    }
    w.applyWheelInputs(*rb, stepSeconds);
  }
  syncStatics();
}

void PhysicsWorld::syncAfterStep(float stepSeconds) {
  WorldState& w = *state_;
  for (Rigidbody* rb : w.bodies) {
    BodyState& s = *rb->state_;
    if (!s.placed) continue;
    if (!rb->isKinematic()) {
      s.previous = s.current;
      s.current = WorldState::objectPoseOf(*rb, s.body->getWorldTransform());
      WorldState::writePose(*rb, s.current);
      s.movedWithValid = s.vehicle && s.vehiclePlaced;
      if (s.movedWithValid) s.movedWith = toGlm(s.vehicle->chassisVelocityBeforeWheels());
    } else if (s.vehicle) {
      s.vehicle->updateKinematic(stepSeconds);
    }
    if (!s.vehicle) continue;
    const auto& hits = s.raycaster->hits();
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
      physics_detail::WheelState& ws = *s.wheels[i]->state_;
      const btWheelInfo& info = s.vehicle->getWheelInfo(static_cast<int>(i));
      ws.rpm = s.vehicle->rpm(static_cast<int>(i));
      ws.rotation = s.vehicle->rotation(static_cast<int>(i));
      ws.grounded = info.m_raycastInfo.m_isInContact;
      ws.contactPoint = toGlm(info.m_raycastInfo.m_contactPointWS);
      ws.contactNormal = toGlm(info.m_raycastInfo.m_contactNormalWS);
      ws.suspensionLength = info.m_raycastInfo.m_suspensionLength;
      ws.restLength = info.getSuspensionRestLength();
      ws.suspensionForce = std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce);
      ws.skid = info.m_skidInfo;
      ws.groundObject = i < hits.size() ? hits[i].object : nullptr;
      ws.groundChild = i < hits.size() ? hits[i].child : -1;
      if (!ws.grounded) ws.groundObject = nullptr;
    }
  }
}

void PhysicsWorld::writeRenderPoses(double alpha) {
  const float t = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
  for (Rigidbody* rb : state_->bodies) {
    BodyState& s = *rb->state_;
    if (!s.placed || rb->isKinematic() || !rb->interpolate() || WorldState::movedByGame(*rb)) continue;
    const Pose shown{glm::mix(s.previous.position, s.current.position, t),
                     glm::slerp(s.previous.rotation, s.current.rotation, t)};
    WorldState::writePose(*rb, shown);
  }
}

// ---- events

namespace {

struct TouchingManifold {
  PairRecord pair;
  const btPersistentManifold* manifold = nullptr;
  bool aIsBody0 = true;
};

PairRecord makePair(Collider* x, Collider* y, bool& xIsA) {
  const std::uint64_t kx = WorldState::serialOf(*x);
  const std::uint64_t ky = WorldState::serialOf(*y);
  xIsA = kx < ky;
  return xIsA ? PairRecord{x, y, kx, ky} : PairRecord{y, x, ky, kx};
}

glm::vec3 velocityOf(const Collider& c) { return WorldState::preStepVelocityOf(c); }

}  // namespace

void PhysicsWorld::collectEvents() {
  WorldState& w = *state_;
  w.events.clear();
  w.contactBuffer.clear();
  std::vector<PairRecord>& triggers = w.scratchTriggers;
  static thread_local std::vector<TouchingManifold> contacts;  // reused: no allocation per step
  contacts.clear();
  triggers.clear();

  const int manifoldCount = w.dispatcher.getNumManifolds();
  for (int i = 0; i < manifoldCount; ++i) {
    const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    const int pointCount = m->getNumContacts();
    if (pointCount == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    Collider* c0 = WorldState::colliderOf(m->getBody0(), first.m_index0);
    Collider* c1 = WorldState::colliderOf(m->getBody1(), first.m_index1);
    if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
    float closest = first.getDistance();
    for (int p = 1; p < pointCount; ++p) closest = std::min(closest, m->getContactPoint(p).getDistance());
    bool c0IsA = true;
    const PairRecord pair = makePair(c0, c1, c0IsA);
    if (c0->state_->triggerWhenPlaced || c1->state_->triggerWhenPlaced) {
      if (closest < 0.0f) triggers.push_back(pair);
      continue;
    }
    const bool wasTouching = std::binary_search(w.contactPairs.begin(), w.contactPairs.end(), pair);
    if (wasTouching || closest <= physics_detail::kContactSlop) contacts.push_back({pair, m, c0IsA});
  }

  std::sort(triggers.begin(), triggers.end());
  triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
  std::sort(contacts.begin(), contacts.end(),
            [](const TouchingManifold& x, const TouchingManifold& y) { return x.pair < y.pair; });
  contacts.erase(std::unique(contacts.begin(), contacts.end(),
                             [](const TouchingManifold& x, const TouchingManifold& y) { return x.pair == y.pair; }),
                 contacts.end());

  auto push = [&](PhysicsEvent::Kind kind, const PairRecord& p) {
    w.events.push_back({kind, p.a, p.b, 0, 0, velocityOf(*p.a), velocityOf(*p.b)});
  };
  // Exits, enters, stays: a merge of the sorted old and new trigger pairs.
  std::size_t i = 0;
  std::size_t j = 0;
  const std::vector<PairRecord>& old = w.triggerPairs;
  std::vector<PairRecord>& stays = w.scratchStays;
  std::vector<PairRecord>& enters = w.scratchEnters;
  stays.clear();
  enters.clear();
  while (i < old.size() || j < triggers.size()) {
    if (j == triggers.size() || (i < old.size() && old[i] < triggers[j])) {
      push(PhysicsEvent::Kind::TriggerExit, old[i++]);
    } else if (i == old.size() || triggers[j] < old[i]) {
      enters.push_back(triggers[j++]);
    } else {
      stays.push_back(triggers[j]);
      ++i;
      ++j;
    }
  }
  for (const PairRecord& p : enters) push(PhysicsEvent::Kind::TriggerEnter, p);
  for (const PairRecord& p : stays) push(PhysicsEvent::Kind::TriggerStay, p);
  w.triggerPairs.swap(triggers);

  std::vector<PairRecord>& touching = w.scratchTouching;
  touching.clear();
  for (const TouchingManifold& t : contacts) {
    touching.push_back(t.pair);
    if (std::binary_search(w.contactPairs.begin(), w.contactPairs.end(), t.pair)) continue;
    PhysicsEvent e{PhysicsEvent::Kind::ContactEnter, t.pair.a, t.pair.b,
                   static_cast<std::uint32_t>(w.contactBuffer.size()), 0, velocityOf(*t.pair.a),
                   velocityOf(*t.pair.b)};
    const int pointCount = t.manifold->getNumContacts();
    // Seen from a: points on b, normals from b towards a. Bullet's normal points from body 1 towards body 0.
    for (int p = 0; p < pointCount; ++p) {
      const btManifoldPoint& pt = t.manifold->getContactPoint(p);
      const glm::vec3 normal0 = toGlm(pt.m_normalWorldOnB);
      if (t.aIsBody0) {
        w.contactBuffer.push_back({toGlm(pt.getPositionWorldOnB()), normal0, pt.getDistance()});
      } else {
        w.contactBuffer.push_back({toGlm(pt.getPositionWorldOnA()), -normal0, pt.getDistance()});
      }
    }
    for (int p = 0; p < pointCount; ++p) {
      const btManifoldPoint& pt = t.manifold->getContactPoint(p);
      const glm::vec3 normal0 = toGlm(pt.m_normalWorldOnB);
      if (t.aIsBody0) {
        w.contactBuffer.push_back({toGlm(pt.getPositionWorldOnA()), -normal0, pt.getDistance()});
      } else {
        w.contactBuffer.push_back({toGlm(pt.getPositionWorldOnB()), normal0, pt.getDistance()});
      }
    }
    e.contactCount = static_cast<std::uint32_t>(pointCount);
    w.events.push_back(e);
  }
  w.contactPairs.swap(touching);
}

namespace {

bool live(const Collider& c) { return c.isInWorld(); }

template <class Call>
void deliverTo(GameObject& object, const Call& call) {
  if (object.isDestroyRequested() || !object.activeInHierarchy()) return;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component& component = object.component(i);
    if (component.isActiveAndEnabled()) call(component);
  }
}

// The receiver's own object, then its body's object when that is another one.
template <class Call>
void deliverSide(const Collider& self, const Call& call) {
  GameObject& own = self.gameObject();
  Rigidbody* rb = self.attachedRigidbody();
  deliverTo(own, call);
  if (rb != nullptr && &rb->gameObject() != &own && live(self)) deliverTo(rb->gameObject(), call);
}

}  // namespace

void PhysicsWorld::dispatchEvents() {
  WorldState& w = *state_;
  w.dispatching = true;
  for (std::size_t i = 0; i < w.events.size(); ++i) {
    const PhysicsEvent e = w.events[i];
    for (int side = 0; side < 2; ++side) {
      const Collider& self = side == 0 ? *e.a : *e.b;
      const Collider& other = side == 0 ? *e.b : *e.a;
      if (!live(self) || !live(other)) break;
      switch (e.kind) {
        case PhysicsEvent::Kind::TriggerEnter:
          deliverSide(self, [&](Component& c) { c.onTriggerEnter(other); });
          break;
        case PhysicsEvent::Kind::TriggerStay:
          deliverSide(self, [&](Component& c) { c.onTriggerStay(other); });
          break;
        case PhysicsEvent::Kind::TriggerExit:
          deliverSide(self, [&](Component& c) { c.onTriggerExit(other); });
          break;
        case PhysicsEvent::Kind::ContactEnter: {
          const std::size_t begin = e.contactBegin + (side == 0 ? 0 : e.contactCount);
          const std::span<const ContactPoint> points(w.contactBuffer.data() + begin, e.contactCount);
          const glm::vec3 relative = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
          const Collision collision(self, other, points, relative);
          deliverSide(self, [&](Component& c) { c.onCollisionEnter(collision); });
          break;
        }
      }
    }
  }
  w.dispatching = false;
}

std::size_t PhysicsWorld::triggerPairCount() const { return state_->triggerPairs.size(); }
std::size_t PhysicsWorld::contactPairCount() const { return state_->contactPairs.size(); }

// ---- queries

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, const RaycastOptions& options) {
  if (!physics_detail::isFinite(origin) || !physics_detail::isFinite(direction) || !std::isfinite(maxDistance)) {
    noteRejectedInput("ray");
    return std::nullopt;
  }
  const float length = glm::length(direction);
  if (length < 1e-9f || maxDistance <= 0.0f) return std::nullopt;
  state_->flush();
  syncStatics();
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + direction / length * maxDistance);
  physics_detail::RayFilter filter;
  filter.mask = options.mask;
  filter.hitTriggers = options.hitTriggers;
  filter.skipBody = options.ignore;
  const physics_detail::RayResult ray = physics_detail::castRay(state_->world, from, to, filter);
  if (!ray.hit()) return std::nullopt;
  RaycastHit hit;
  hit.point = toGlm(ray.point);
  hit.normal = toGlm(ray.normal);
  hit.distance = ray.fraction * maxDistance;
  hit.collider = WorldState::colliderOf(ray.object, ray.child);
  if (hit.collider != nullptr) {
    hit.rigidbody = hit.collider->attachedRigidbody();
  } else if (ray.object->getUserIndex() == static_cast<int>(physics_detail::OwnerKind::Body)) {
    hit.rigidbody = static_cast<const BodyState*>(ray.object->getUserPointer())->self;
  }
  return hit;
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(state_->world.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  if (!physics_detail::isFinite(gravity)) {
    noteRejectedInput("gravity");
    return;
  }
  state_->world.setGravity(toBt(gravity));
}

void PhysicsWorld::noteRejectedInput(const char* what) {
  ++rejectedInputs_;
  auto& logged = state_->loggedRejections;
  if (std::find(logged.begin(), logged.end(), what) != logged.end()) return;
  logged.emplace_back(what);
  log::warn("physics: a NaN or infinite {} was rejected (further ones are counted, not logged)", what);
}

}  // namespace bl
