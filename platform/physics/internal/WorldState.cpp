// WorldState: the physics layer's registry of bodies, colliders and wheels, and how they are placed in Bullet.
// Sections: helpers | pair filter | registration | flush | bodies

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/internal/BulletMemory.h"
#include "platform/physics/internal/PhysicsState.h"

namespace bl::physics_detail {

// ---- helpers

namespace {

// A zero scale leaves an axis of length 0, and dividing by that would put NaN into the rotation.
glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float length = glm::length(v);
  return length > 1e-8f ? v / length : fallback;
}

// Bakes the world scale into the shape's dimensions, since the transforms handed to Bullet carry
// only position and rotation. A changed scale therefore needs a new shape, which shapeDirty asks
// for. The absolute value lets a mirrored object keep positive sizes.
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
      // A sphere cannot be stretched, so the largest scale wins: radius 0.5 under a scale of (1,
      // 2, 3) becomes 1.5.
      return std::make_unique<btSphereShape>(positive(desc.radius * std::max({scale.x, scale.y, scale.z})));
    case ShapeDesc::Kind::Capsule: {
      const int axis = std::clamp(desc.axis, 0, 2);
      float across = 0.0f;
      for (int i = 0; i < 3; ++i) {
        // The radius follows the larger of the two scales across the capsule's axis; the scale
        // along the axis affects only the height.
        if (i != axis) across = std::max(across, scale[i]);
      }
      const float radius = positive(desc.radius * across);
      // The described height includes both round caps, while Bullet wants the straight part
      // between them. Height 2 with radius 0.5 gives 1; a height below the diameter gives 0, which
      // is a plain sphere.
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

// Splits a matrix into position and rotation and drops the scale. The columns are normalized first
// because quat_cast expects a pure rotation.
Pose poseOf(const glm::mat4& m) {
  const glm::mat3 basis(safeNormalize(glm::vec3(m[0]), {1, 0, 0}), safeNormalize(glm::vec3(m[1]), {0, 1, 0}),
                        safeNormalize(glm::vec3(m[2]), {0, 0, 1}));
  return {glm::vec3(m[3]), glm::normalize(glm::quat_cast(basis))};
}

BodyState::BodyState() = default;
BodyState::~BodyState() = default;

// ---- pair filter

namespace {
// What the pair filter needs to know of one object. The defaults describe an object without an
// owner, and a solid static collider gives the same values.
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
      // Goes by the trigger state the collider was placed with, which is what its Bullet object
      // has. A separate collider object is never dynamic, as a body's solid colliders are
      // represented by the body.
      return {state->body, state->triggerWhenPlaced, false};
    }
    case OwnerKind::None: break;
  }
  return {};
}
}  // namespace

// Decides whether two overlapping objects become a pair. Each side's mask must accept the other's
// group; one-sided agreement is not enough.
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
  // Dynamic against static or kinematic passes; static against kinematic, or two kinematic bodies,
  // does not, as neither side could be pushed.
  return a.dynamic || b.dynamic;
}

// ---- registration

WorldState::WorldState(PhysicsWorld& world_owner)
    : owner(world_owner), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
  BL_ASSERT(bulletMemoryInstalled(), "Bullet's memory pool is installed before main");
  // Set before anything is placed, so that no pair forms without passing the filter.
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static objects sleep and have their bounds updated only when they move (see syncStatics).
  world.setForceUpdateAllAabbs(false);
  // Room for a busy level's pairs and events from the start: a buffer that grows during play allocates in a frame.
  for (std::vector<PairRecord>* pairs :
       {&scratchTriggers, &scratchEnters, &scratchStays, &scratchTouching, &triggerPairs, &contactPairs})
    pairs->reserve(kReservedPairs);
  events.reserve(kReservedPairs);
  addedBodies.reserve(kTrackedBodyAdds);  // traffic coming back onto the road adds bodies mid-level
  scratchColliders.reserve(16);
}

// Detaching runs while the Bullet members still exist, since taking objects out needs the world
// and the broadphase.
WorldState::~WorldState() { detachAll(); }

// Only lists the collider; the next flush finds its body and places it. The serial is given once
// and kept when the collider leaves and returns.
void WorldState::addCollider(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (s.registered) return;
  s.world = &owner;
  s.registered = true;
  if (s.serial == 0) s.serial = nextSerial++;
  s.listSlot = colliders.size();
  colliders.push_back(&collider);
  attachmentsDirty = true;
}

void WorldState::removeCollider(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (!s.registered) return;
  unplaceCollider(collider);
  // Pair records hold plain pointers to colliders, so none may be left for one that is leaving.
  forgetPairs(collider);
  s.registered = false;
  // A hole, closed up in order at the next flush: a scene's thousands of colliders leave in linear time.
  colliders[s.listSlot] = nullptr;
  s.listSlot = ColliderState::kNotListed;
  ++removedColliders;
}

// Until this runs, the list may contain nulls, so code that walks it calls this first. From A,
// null, C it makes A, C and moves C's slot from 2 to 1.
void WorldState::closeUpColliders() {
  if (removedColliders == 0) return;
  std::erase(colliders, nullptr);
  for (std::size_t i = 0; i < colliders.size(); ++i) colliders[i]->state_->listSlot = i;
  removedColliders = 0;
}

// Registers a body and puts it into the world at once, at rest and at its Transform's pose. The
// Bullet body is made the first time only and is used again after a removal.
void WorldState::addBody(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  if (s.registered) return;
  s.world = &owner;
  s.registered = true;
  if (s.serial == 0) s.serial = nextSerial++;
  if (!s.body) {
    s.compound = std::make_unique<btCompoundShape>();
    // No motion state is given: poses are passed to the Bullet body explicitly. Inertia is left at
    // zero here because updateMass works it out when the body is placed.
    btRigidBody::btRigidBodyConstructionInfo info(rb.settings_.mass, nullptr, s.compound.get());
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserIndex(static_cast<int>(OwnerKind::Body));
    s.body->setUserPointer(&s);
  }
  const Pose pose = objectPose(rb.transform());
  s.previous = s.current = pose;
  s.body->setWorldTransform(bodyTransform(rb, pose));
  // Bullet reads a kinematic body's motion from the gap between this transform and the world
  // transform, so an old value would look like a sudden jump.
  s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
  s.body->setLinearVelocity(btVector3(0, 0, 0));
  s.body->setAngularVelocity(btVector3(0, 0, 0));
  s.body->setDamping(rb.settings_.drag, rb.settings_.angularDrag);
  s.body->setFriction(rb.settings_.friction);
  s.body->setAngularFactor(rb.settings_.freezeRotation ? 0.0f : 1.0f);
  // With nothing written yet, movedByGame answers true and the Transform's pose counts as the
  // game's.
  s.written = false;
  // Colliders and wheels find this body only in flush, so its compound and vehicle are left for
  // that call to build.
  s.shapeDirty = true;
  s.wheelsDirty = true;
  bodies.push_back(&rb);
  // A few new bodies are remembered by Transform, so flush looks again only at what hangs below
  // them. Past the limit bodiesChanged makes it look at every collider and wheel.
  if (addedBodies.size() < kTrackedBodyAdds) {
    addedBodies.push_back(&rb.transform());
  } else {
    bodiesChanged = true;
  }
  attachmentsDirty = true;
  placeBody(rb);
}

// Takes the body out of Bullet first, then releases its colliders and wheels. These stay
// registered with no body, so the next flush looks for a new home for them. The Bullet body itself
// is kept for a later addBody.
void WorldState::removeBody(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  if (!s.registered) return;
  unplaceBody(rb);
  // A copy, as unplacing takes each off the body's lists; a kept buffer, so that a body leaving (a vehicle taken
  // off the road) allocates nothing.
  std::vector<Collider*>& attached = scratchColliders;
  attached.assign(s.colliders.begin(), s.colliders.end());
  attached.insert(attached.end(), s.triggers.begin(), s.triggers.end());
  for (Collider* c : attached) unplaceCollider(*c);  // placed again at the next flush, static or on another body
  attached.clear();
  for (WheelCollider* w : s.wheels) {
    w->state_->placed = false;
    w->state_->body = nullptr;
    w->state_->index = -1;
  }
  s.wheels.clear();
  // The vehicle goes before the raycaster, to which it holds a reference.
  s.vehicle.reset();
  s.raycaster.reset();
  s.registered = false;
  std::erase(bodies, &rb);
  // Only what rode this body changes home, and it was unplaced above: the next flush places it again.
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

// The wheel leaves its body's list at once, and wheelsDirty has the vehicle rebuilt and the
// remaining wheels numbered afresh at the next flush.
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

// Empties the registry and clears each state's link to the world. It walks copies, as every
// removal changes the list being walked. Wheels and colliders go before bodies, so they can still
// take themselves off their body's lists.
void WorldState::detachAll() {
  for (WheelCollider* w : std::vector<WheelCollider*>(wheels)) {
    removeWheel(*w);
    w->state_->world = nullptr;
  }
  // The copy below must hold no nulls, since each entry is dereferenced.
  closeUpColliders();
  for (Collider* c : std::vector<Collider*>(colliders)) {
    removeCollider(*c);
    c->state_->world = nullptr;
  }
  closeUpColliders();
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies)) {
    removeBody(*rb);
    rb->state_->world = nullptr;
  }
  triggerPairs.clear();
  contactPairs.clear();
  events.clear();
}

// Stores where a collider sits relative to its body's object frame, not to the centre of mass. A
// matrix with NaN or infinity becomes the identity, which puts the collider at the body's origin.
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
  // The search starts at the component's own object and goes up, so the closest body wins. A body
  // that is not registered is passed over, and one further up can take its place.
  for (const Transform* t = &component.transform(); t != nullptr; t = t->parent()) {
    Rigidbody* rb = t->gameObject().getComponent<Rigidbody>();
    if (rb != nullptr && rb->state_->registered) return rb;
  }
  return nullptr;
}

Rigidbody* WorldState::nearestBody(const Collider& collider) {
  return nearestBody(static_cast<const Component&>(collider));
}

bool WorldState::belowAddedBody(const Transform& transform) const {
  for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
    if (std::find(addedBodies.begin(), addedBodies.end(), t) != addedBodies.end()) return true;
  }
  return false;
}

// Brings Bullet in line with the registry. Attachments come first, because moving a collider or
// wheel marks the bodies it leaves and joins; the rebuilds then run once for each marked body,
// however many parts changed.
void WorldState::flush() {
  closeUpColliders();
  if (attachmentsDirty) {
    const bool rehomeAll = bodiesChanged;
    const bool rehomeSome = !addedBodies.empty();
    for (Collider* c : colliders) {
      ColliderState& s = *c->state_;
      // A placed collider with a valid shape is passed over unless a body was added on or above
      // it. What rode a removed body is already unplaced and so goes on to the search.
      if (s.placed && !s.shapeDirty && !rehomeAll && !(rehomeSome && belowAddedBody(c->transform()))) continue;
      Rigidbody* desired = nearestBody(*c);
      // The new body may be further up than the one already attached, and then nothing changes.
      if (s.placed && !s.shapeDirty && desired == s.body && s.triggerWhenPlaced == c->isTrigger()) continue;
      unplaceCollider(*c);
      placeCollider(*c, desired);
    }
    for (WheelCollider* w : wheels) {
      WheelState& s = *w->state_;
      if (s.placed && !rehomeAll && !(rehomeSome && belowAddedBody(w->transform()))) continue;
      Rigidbody* desired = nearestBody(*w);
      if (s.placed && desired == s.body) continue;
      if (s.placed && s.body != nullptr) {
        std::erase(s.body->state_->wheels, w);
        s.body->state_->wheelsDirty = true;
      }
      s.body = desired;
      // A wheel without a body stays unplaced, so each later pass over the attachments searches
      // for it again.
      s.placed = desired != nullptr;
      s.index = -1;
      if (desired == nullptr) {
        log::warn("physics: wheel collider \"{}\" has no rigid body above it; it does nothing", w->gameObject().name());
        continue;
      }
      auto& list = desired->state_->wheels;
      // Sorted by serial, so a wheel's index does not depend on when it was attached: 7 goes
      // between 4 and 9.
      list.insert(std::upper_bound(list.begin(), list.end(), w,
                                   [](const WheelCollider* a, const WheelCollider* b) {
                                     return a->state_->serial < b->state_->serial;
                                   }),
                  w);
      desired->state_->wheelsDirty = true;
    }
    attachmentsDirty = false;
    bodiesChanged = false;
    addedBodies.clear();
  }
  for (Rigidbody* rb : bodies) {
    BodyState& s = *rb->state_;
    if (s.shapeDirty) rebuildCompound(*rb);
    if (s.wheelsDirty) rebuildWheels(*rb);
  }
}

// Gives an unplaced collider one of three homes. A solid one on a body becomes part of the body's
// compound, a trigger on a body gets a kinematic object that rides along, and one without a body
// becomes static.
void WorldState::placeCollider(Collider& collider, Rigidbody* rb) {
  ColliderState& s = *collider.state_;
  if (!s.shape || s.shapeDirty) {
    s.shape = makeShape(collider);
    // Through this pointer colliderOf gets from a child of a compound back to its collider.
    s.shape->setUserPointer(&s);
    s.shapeDirty = false;
  }
  s.body = rb;
  s.triggerWhenPlaced = collider.isTrigger();
  s.placed = true;
  if (rb != nullptr) {
    const Pose bodyPose = objectPose(rb->transform());
    // The body's own scale is left out of its frame and stays in the relative matrix. With an
    // unrotated body at x 10 and a collider at x 12, the offset is 2 whatever the body's scale.
    setRelativePose(collider, glm::inverse(unscaledFrame(bodyPose)) * collider.transform().localToWorld());
  }
  // No object of its own is needed here. The shape joins the compound when flush rebuilds it.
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
  // Bullet still reports overlaps for an object without contact response but does not push
  // anything apart.
  int flags = collider.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  glm::mat4 world;
  if (rb != nullptr) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object.forceActivationState(DISABLE_DEACTIVATION);
    // Follows the body's simulated pose, not its Transform.
    world = unscaledFrame(rb->state_->current) * s.relToBody;
    rb->state_->triggers.push_back(&collider);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Bullet skips a pair only when both sides are inactive. Bodies are kept awake by placeBody,
    // so a sleeping static still meets them.
    object.forceActivationState(ISLAND_SLEEPING);
    world = collider.transform().localToWorld();
    // Listed with the matrix it was placed by, so that a later move can be noticed. A fixed
    // collider is left out and costs nothing there.
    if (!collider.isFixed()) {
      s.staticSlot = statics.size();
      statics.push_back({&collider, &collider.transform(), world});
    }
  }
  object.setCollisionFlags(flags);
  // The centre goes through the full matrix and so is scaled: centre x 1 under scale 2 on an
  // unrotated object at x 5 lands at 7. A broken matrix puts the object at the origin unrotated.
  const glm::vec3 origin = isFinite(world) ? glm::vec3(world * glm::vec4(collider.center(), 1.0f)) : glm::vec3(0);
  const Pose pose = isFinite(world) ? poseOf(world) : Pose{};
  object.setWorldTransform(toBt(origin, pose.rotation));
  object.setInterpolationWorldTransform(object.getWorldTransform());
  if (rb != nullptr) {
    // The local matrix named world hides the member here, hence this->.
    this->world.addCollisionObject(&object, groupOf(collider), maskOf(collider));
    return;
  }
  // A static lives in the broadphase only, as addCollisionObject would put it there: Bullet's passes over its object
  // list every step (bounds, islands, kinematic state) then never visit the thousands of scenery boxes, and nothing
  // else needs them listed (rays and pairs come from the broadphase).
  btVector3 low;
  btVector3 high;
  s.shape->getAabb(object.getWorldTransform(), low, high);
  object.setBroadphaseHandle(this->world.getBroadphase()->createProxy(
      low, high, s.shape->getShapeType(), &object, groupOf(collider), maskOf(collider), this->world.getDispatcher()));
}

// Undoes placeCollider, one branch for each kind of home. Shape and object are kept for the next
// placing.
void WorldState::unplaceCollider(Collider& collider) {
  ColliderState& s = *collider.state_;
  if (!s.placed) return;
  if (s.inCompound) {
    BodyState& b = *s.body->state_;
    std::erase(b.colliders, &collider);
    // Taken out at once, so the compound keeps no pointer to a shape that placeCollider may
    // replace before the rebuild.
    if (b.compound) b.compound->removeChildShape(s.shape.get());
    b.shapeDirty = true;
  } else if (s.body != nullptr) {
    world.removeCollisionObject(s.object.get());
    std::erase(s.body->state_->triggers, &collider);
  } else {
    // A static is not in Bullet's object list, so the removal is done by hand: first its pairs,
    // which refer to the proxy, then the proxy, then the handle.
    if (btBroadphaseProxy* proxy = s.object->getBroadphaseHandle()) {
      world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
      world.getBroadphase()->destroyProxy(proxy, world.getDispatcher());
      s.object->setBroadphaseHandle(nullptr);
    }
    // Only colliders that are not fixed have a slot. Removing slot 1 of four moves the last entry
    // there and changes that collider's slot from 3 to 1.
    if (s.staticSlot != ColliderState::kNotListed) {
      // Swap-remove: many statics leave in constant time each.
      if (s.staticSlot + 1 != statics.size()) {
        statics[s.staticSlot] = statics.back();
        statics[s.staticSlot].collider->state_->staticSlot = s.staticSlot;
      }
      statics.pop_back();
      s.staticSlot = ColliderState::kNotListed;
    }
  }
  // Cleared last, because the branches above choose by these fields.
  s.placed = false;
  s.inCompound = false;
  s.body = nullptr;
}

// ---- bodies

Pose WorldState::objectPose(const Transform& transform) { return {transform.position(), transform.rotation()}; }

glm::mat4 WorldState::unscaledFrame(const Pose& pose) {
  return glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
}

// Bullet puts a body's origin at its centre of mass. An unrotated object at height 1 with a centre
// of mass at -0.5 gives a body at 0.5. The offset turns with the body but is not scaled.
btTransform WorldState::bodyTransform(const Rigidbody& rb, const Pose& pose) {
  return toBt(pose.position + pose.rotation * rb.settings_.centerOfMass, pose.rotation);
}

// The inverse of bodyTransform: a body at height 0.5 with that same offset gives the object back
// at 1.
Pose WorldState::objectPoseOf(const Rigidbody& rb, const btTransform& t) {
  const glm::quat rotation = glm::normalize(toGlm(t.getRotation()));
  return {toGlm(t.getOrigin()) - rotation * rb.settings_.centerOfMass, rotation};
}

int WorldState::groupOf(const Collider& collider) { return static_cast<int>(collider.filter().group); }
int WorldState::maskOf(const Collider& collider) { return static_cast<int>(collider.filter().mask); }

namespace {
// Sets mass, inertia and the kinematic flag together from the component's present state. placeBody
// calls it before adding the body, as Bullet looks at these while adding.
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
      // Without shapes there is nothing to compute inertia from, and zero would leave the body
      // unable to turn. A mass of 10 gives 0.4 * 10 * 0.0625 = 0.25.
      const float i = 0.4f * rb.mass() * 0.25f * 0.25f;  // a ball of 0.25 m
      inertia.setValue(i, i, i);
    }
    body.setMassProps(rb.mass(), inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // The world-space tensor is derived from the values just set and the body's rotation, so it has
  // to be computed again.
  body.updateInertiaTensor();
}
}  // namespace

// Builds the compound anew from the attached colliders, then renews mass and collision filter,
// which depend on them. Relative poses are measured from the Transforms as they are now.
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
    // Children are placed from the centre of mass, the compound's origin: a collider at height 1
    // with the centre of mass at 0.4 sits at 0.6.
    const glm::vec3 origin = glm::vec3(cs.relToBody * glm::vec4(c->center(), 1.0f)) - rb.settings_.centerOfMass;
    compound.addChildShape(toBt(origin, poseOf(cs.relToBody).rotation), cs.shape.get());
    // A body has one filter for all its colliders, so their bits are joined: groups 1 and 4 make
    // 5, and the whole body meets whatever accepts either.
    group |= groupOf(*c);
    mask |= maskOf(*c);
  }
  // Triggers have their own objects and filters; only their place relative to the body is renewed.
  for (Collider* c : s.triggers) setRelativePose(*c, toBody * c->transform().localToWorld());
  // With no solid collider both values would be 0, and the body would pair with nothing. The wheel
  // rays take their mask from the body too, so they would find no ground.
  if (s.colliders.empty()) {
    group = static_cast<int>(collision_groups::kDefault);
    mask = static_cast<int>(collision_groups::kAll);
  }
  updateMass(rb, *s.body, compound);
  const bool filterChanged = s.filterGroup != group || s.filterMask != mask;
  s.filterGroup = group;
  s.filterMask = mask;
  // Bullet copies group and mask into the proxy when a body is added, so new values need the body
  // taken out and put back. With the same filter, refreshing its bounds is enough.
  if (s.placed && filterChanged) {
    unplaceBody(rb);
    placeBody(rb);
  } else if (s.placed) {
    world.updateSingleAabb(s.body.get());
  }
}

// Replaces the whole vehicle, because Bullet's raycast vehicle can add wheels but not remove one.
// The old one leaves the world's actions first, or the world would keep a pointer to a destroyed
// object.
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
    // The index is the place in the sorted list and also in the vehicle, so wheels must be added
    // in exactly this order.
    ws.index = static_cast<int>(i);
    ws.localHardPoint = glm::vec3(rel * glm::vec4(w.settings_.center, 1.0f));
    ws.localDown = relPose.rotation * glm::vec3(0, -1, 0);
    ws.localRotation = relPose.rotation;
    // Bullet measures the mount from the centre of mass, while localHardPoint is kept relative to
    // the object.
    const glm::vec3 connection = ws.localHardPoint - rb.settings_.centerOfMass;
    const glm::vec3 axle = relPose.rotation * glm::vec3(-1, 0, 0);
    s.vehicle->addWheel(toBt(connection), toBt(ws.localDown), toBt(axle), w.settings_.suspensionDistance,
                        w.settings_.radius, tuning, false);
    // The new vehicle starts its wheels at angle 0; the kept angle stops them from visibly jumping
    // back.
    s.vehicle->setRotation(static_cast<int>(i), ws.rotation);
  }
  // Must follow the addWheel calls, as it replaces the default tuning they were given with each
  // wheel's settings.
  applyWheelInputs(rb, Time::kFixedDeltaSeconds);
  // A kinematic body keeps its vehicle but the world does not run it, so no wheel forces are
  // applied.
  if (s.placed && !rb.isKinematic()) {
    world.addAction(s.vehicle.get());
    s.vehiclePlaced = true;
  }
}

// Copies settings and driver inputs into Bullet's wheels. It relies on the vehicle having the same
// wheels in the same order as the body's list.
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
    const float rest =
        std::max(0.001f, st.suspensionDistance * (1.0f - std::clamp(st.suspensionSpring.targetPosition, 0.0f, 0.99f)));
    // A distance of 0.3 with target position 0.5 leaves a rest length of 0.15 and 15 cm of travel.
    // The limits above keep the length over zero even at target 1.
    info.m_wheelsRadius = st.radius;
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100.0f;
    // Bullet's suspension constants are per unit of the body's mass.
    info.m_suspensionStiffness = st.suspensionSpring.spring / mass;
    // With a mass of 1400, a damper of 4200 becomes 3, used for both compression and release.
    info.m_wheelsDampingCompression = st.suspensionSpring.damper / mass;
    info.m_wheelsDampingRelaxation = st.suspensionSpring.damper / mass;
    info.m_frictionSlip = st.forwardFriction.extremumValue * st.forwardFriction.stiffness;
    info.m_rollInfluence = st.rollInfluence;
    // Zero or less stands for a default of four times the body's weight: 1000 kg under 9.81 gives
    // 39240 N.
    info.m_maxSuspensionForce = st.maxSuspensionForce > 0.0f ? st.maxSuspensionForce : weight * 4.0f;
    info.m_steering = glm::radians(w.steerAngleDegrees_);
    // Torque over radius is the force at the ground: 300 on a wheel of radius 0.3 pushes with
    // 1000.
    info.m_engineForce = w.motorTorque_ / st.radius;
    // Bullet's brake is the largest rolling-friction impulse of one step.
    info.m_brake = w.brakeTorque_ / st.radius * step;
  }
}

// Adds the body to Bullet and does nothing if it is there already. Mass and gravity flag are set
// first, because addRigidBody gives the world's gravity to a dynamic body without the flag.
void WorldState::placeBody(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  if (s.placed) return;
  updateMass(rb, *s.body, *s.compound);
  s.body->forceActivationState(DISABLE_DEACTIVATION);
  if (rb.settings_.useGravity) {
    s.body->setFlags(s.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Clears gravity left from an earlier placing, which the flag alone would not remove.
    s.body->setGravity(btVector3(0, 0, 0));
  }
  world.addRigidBody(s.body.get(), s.filterGroup, s.filterMask);
  s.placed = true;
  if (s.vehicle && !rb.isKinematic() && !s.vehiclePlaced) {
    world.addAction(s.vehicle.get());
    s.vehiclePlaced = true;
  }
}

// Takes the body and its vehicle out of the simulation only. Colliders, compound and vehicle stay,
// so placeBody can put everything back.
void WorldState::unplaceBody(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  if (!s.placed) return;
  if (s.vehicle && s.vehiclePlaced) world.removeAction(s.vehicle.get());
  s.vehiclePlaced = false;
  world.removeRigidBody(s.body.get());
  s.placed = false;
}

// Switches a placed body between kinematic and dynamic by taking it out and adding it again, so
// its pairs are filtered anew. The component must already report the new kind, since placeBody and
// updateMass ask it and not the parameter. An unplaced body gets its kind when it is placed.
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
    // From here the Transform leads, so movedByGame has to answer true.
    s.written = false;
  } else {
    const Pose pose = objectPose(rb.transform());
    s.previous = s.current = pose;
    body.setWorldTransform(bodyTransform(rb, pose));
    // The body was just set from this pose, so it must not be taken for a move by the game.
    markWritten(rb);
  }
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  placeBody(rb);  // sets the mass properties for the new kind
  // Suspension lengths from before the switch no longer fit and would act as a sudden push.
  if (!kinematic && s.vehicle) s.vehicle->resetSuspension();
}

void WorldState::markWritten(Rigidbody& rb) {
  BodyState& s = *rb.state_;
  s.writtenLocalPosition = rb.transform().localPosition();
  s.writtenLocalRotation = rb.transform().localRotation();
  s.written = true;
}

// Compares local values exactly, with no tolerance, as they were stored straight from the
// Transform. Local values also mean that a moving parent does not count as the game moving this
// body.
bool WorldState::movedByGame(const Rigidbody& rb) {
  const BodyState& s = *rb.state_;
  return !s.written || rb.transform().localPosition() != s.writtenLocalPosition ||
         rb.transform().localRotation() != s.writtenLocalRotation;
}

// The mark comes after the write, so that it records the values the Transform really holds.
void WorldState::writePose(Rigidbody& rb, const Pose& pose) {
  rb.transform().setPositionAndRotation(pose.position, pose.rotation);
  markWritten(rb);
}

// A collider without a body does not move by simulation and counts as having no speed.
glm::vec3 WorldState::preStepVelocityOf(const Collider& collider) {
  const Rigidbody* rb = collider.attachedRigidbody();
  return rb != nullptr ? rb->state_->preStepVelocity : glm::vec3(0.0f);
}

// Finds the collider behind a Bullet object. A body needs the child index to tell its colliders
// apart, while a static or a trigger has an object of its own. The answer is null for a null
// object, an object without an owner or an index out of range.
Collider* WorldState::colliderOf(const btCollisionObject* object, int childIndex) {
  if (object == nullptr) return nullptr;
  switch (static_cast<OwnerKind>(object->getUserIndex())) {
    case OwnerKind::Body: {
      const auto* state = static_cast<const BodyState*>(object->getUserPointer());
      const btCompoundShape& compound = *state->compound;
      // With a single child there is no choice, so even -1 leads to it. With more, -1 is refused
      // below.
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

}  // namespace bl::physics_detail
