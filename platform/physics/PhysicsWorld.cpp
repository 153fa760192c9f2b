// PhysicsWorld: the fixed step, pose sync, trigger and contact events, and queries. The registry behind it is
// WorldState (internal/WorldState.cpp).
// Sections: step | sync | events | queries

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/internal/PhysicsState.h"
#include "platform/physics/internal/RayCast.h"

namespace bl {
namespace physics_detail {
namespace {

// A contact closer than this counts as touching; once touching, a pair stays so while Bullet keeps any point for it
// (within its contact breaking threshold), so resting contacts do not flicker.
constexpr float kContactSlop = 0.005f;

// Compares exactly, with no tolerance, so the smallest move of a static collider counts. A matrix
// holding a NaN is unequal even to itself.
bool sameMatrix(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c) {
    if (a[c] != b[c]) return false;
  }
  return true;
}

}  // namespace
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
  // Zero or a negative setting still gives the solver one iteration.
  state_->world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
}

PhysicsWorld::~PhysicsWorld() { state_->detachAll(); }

void PhysicsWorld::onFrameBegin(Engine& engine) {
  engine_ = &engine;
  // When this frame runs no step, the shown poses still move on between the last two steps.
  const double step = Time::kFixedDeltaSeconds;
  // The time carried over plus this frame's own: 0.005 s left and a frame of 0.008 s make 0.013 s,
  // less than a step, so poses are shown at 0.65 of the way. At 0.02 s or more a step is due, and
  // onFixedStep() writes the poses instead.
  const double pending = engine.fixedStepRemainderSeconds() + engine.time().deltaTime();
  if (pending < step - 1e-9) writeRenderPoses(pending / step);
}

void PhysicsWorld::onFixedStep(Engine& engine, float stepSeconds) {
  engine_ = &engine;
  syncBeforeStep(stepSeconds);
  // With 0 as the maximum of substeps Bullet advances once by exactly stepSeconds and keeps no
  // time of its own, so the engine alone decides when steps happen.
  state_->world.stepSimulation(stepSeconds, 0);
  ++stepCount_;
  syncAfterStep(stepSeconds);
  collectEvents();
  dispatchEvents();
  const double step = Time::kFixedDeltaSeconds;
  const double remainder = engine.fixedStepRemainderSeconds();
  // Comes after the dispatch, so event handlers find dynamic bodies at their simulated poses and
  // not at blended ones. With 0.005 s left over, alpha is 0.25.
  if (remainder < step - 1e-9) writeRenderPoses(remainder / step);  // the frame's last step
}

// Leaves stepCount_, the stored poses and the Transforms as they were, since syncAfterStep() is
// not run.
void PhysicsWorld::stepBulletOnly(float stepSeconds) { state_->world.stepSimulation(stepSeconds, 0); }

void PhysicsWorld::prepareBulletOnlyStep(float stepSeconds) { syncBeforeStep(stepSeconds); }

// ---- sync

void PhysicsWorld::syncStatics() {
  WorldState& w = *state_;
  // Ray casts come in bursts between which nothing moves: one look at the statics serves them all.
  if (w.staticsSyncedAt == Transform::changeCount()) return;
  // Holds for changes to any Transform, so one moved object anywhere makes the next call compare
  // all the static entries again; the matrix test below then skips those that stayed put.
  w.staticsSyncedAt = Transform::changeCount();
  for (physics_detail::StaticEntry& e : w.statics) {
    const glm::mat4& world = e.transform->localToWorld();
    if (physics_detail::sameMatrix(world, e.lastWorld)) continue;
    // Stored before the finite check. A rejected pose leaves the collision object at its last
    // accepted place.
    e.lastWorld = world;
    if (!physics_detail::isFinite(world)) {
      noteRejectedInput("collider pose");
      continue;
    }
    ColliderState& s = *e.collider->state_;
    const Pose pose = physics_detail::poseOf(world);
    // The centre goes through the whole matrix, scale included, while the object itself takes just
    // position and rotation, as a Bullet transform has no scale.
    s.object->setWorldTransform(toBt(glm::vec3(world * glm::vec4(e.collider->center(), 1.0f)), pose.rotation));
    // raycast() may follow with no step in between, so the broadphase box has to be brought up to
    // date here.
    w.world.updateSingleAabb(s.object.get());
  }
}

// Order matters: flush() applies pending changes first, then each placed body gets its pose, then
// the triggers riding on it are placed from that pose and its wheel inputs are applied. Statics
// come last and depend on none of this.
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
        const bool teleport =
            (target.getOrigin() - body.getWorldTransform().getOrigin()).length() > Rigidbody::kTeleportDistance;
        // Bullet derives a kinematic body's velocity from the gap between its interpolation
        // transform and its world transform. Moving just the latter by 0.1 m in a 0.02 s step
        // therefore gives 5 m/s, which pushes what it touches.
        body.setWorldTransform(target);
        if (teleport) body.setInterpolationWorldTransform(target);  // no sweep, so nothing is pushed
        s.previous = s.current;
        s.current = pose;
      } else {
        noteRejectedInput("kinematic body pose");
      }
      s.preStepVelocity = toGlm(body.getLinearVelocity());
    } else {
      // A dynamic body normally leads its Transform. When the game has set the Transform since
      // physics last wrote it, the direction is reversed once and the body is put there, keeping
      // its velocity.
      if (WorldState::movedByGame(*rb)) {
        const Pose pose = WorldState::objectPose(rb->transform());
        if (physics_detail::isFinite(pose.position) && physics_detail::isFinite(pose.rotation)) {
          body.setWorldTransform(WorldState::bodyTransform(*rb, pose));
          body.setInterpolationWorldTransform(body.getWorldTransform());
          // Both poses are set, so rendering jumps to the new place and does not slide there from
          // the old one.
          s.previous = s.current = pose;
          WorldState::markWritten(*rb);
        } else {
          noteRejectedInput("body pose");
          // Puts the last simulated pose back, so the bad values do not stay in the Transform.
          WorldState::writePose(*rb, s.current);
        }
      }
      // Read after the game's changes and before contacts are solved, so collision events report
      // the speed of the approach and not that of the rebound.
      s.preStepVelocity = toGlm(body.getLinearVelocity());
    }
    // Triggers are collision objects of their own and do not follow the body by themselves. With
    // the body unrotated at (10, 0, 0), a ridingOrigin of (0, 1, 2) puts one at (10, 1, 2).
    for (Collider* c : s.triggers) {
      const ColliderState& cs = *c->state_;
      cs.object->setWorldTransform(
          toBt(s.current.position + s.current.rotation * cs.ridingOrigin, s.current.rotation * cs.ridingRotation));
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
      // For a placed vehicle, the velocity from before the wheels acted is kept aside.
      // Rigidbody::velocity() returns it until setVelocity(), or addForce() with Impulse or
      // VelocityChange, clears the flag.
      s.movedWithValid = s.vehicle && s.vehiclePlaced;
      if (s.movedWithValid) s.movedWith = toGlm(s.vehicle->chassisVelocityBeforeWheels());
    } else if (s.vehicle) {
      s.vehicle->updateKinematic(stepSeconds);
    }
    if (!s.vehicle) continue;
    // Hits are matched to wheels by index, so s.wheels, the vehicle's wheels and the raycaster's
    // hits must share one order. A wheel without an entry gets no ground object and child -1.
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
      // The computed force can exceed the wheel's limit; the value reported is capped at it.
      ws.suspensionForce = std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce);
      ws.skid = info.m_skidInfo;
      ws.groundObject = i < hits.size() ? hits[i].object : nullptr;
      ws.groundChild = i < hits.size() ? hits[i].child : -1;
      if (!ws.grounded) ws.groundObject = nullptr;
    }
  }
}

// Shows dynamic bodies between their last two simulated poses, which puts the picture up to one
// step behind. With x going from 1.0 to 1.4, an alpha of 0.25 shows 1.1. A body the game has moved
// is left out, or its new pose would be overwritten before syncBeforeStep() could take it up.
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

// A pair with the manifold its points come from. The pointer is Bullet's and is used within
// collectEvents() alone; aIsBody0 tells which way round Bullet holds the pair.
struct TouchingManifold {
  PairRecord pair;
  const btPersistentManifold* manifold = nullptr;
  bool aIsBody0 = true;
};

// Puts the lower serial first, so a pair compares equal whichever way Bullet reports it. Serials 7
// and 3 give the pair (3, 7) with xIsA false.
PairRecord makePair(Collider* x, Collider* y, bool& xIsA) {
  const std::uint64_t kx = WorldState::serialOf(*x);
  const std::uint64_t ky = WorldState::serialOf(*y);
  xIsA = kx < ky;
  return xIsA ? PairRecord{x, y, kx, ky} : PairRecord{y, x, ky, kx};
}

glm::vec3 velocityOf(const Collider& c) { return WorldState::preStepVelocityOf(c); }

}  // namespace

// Reduces Bullet's manifolds to sorted, unique pairs and compares them with those of the step
// before. The sorted lists are then kept for the next step, whose binary searches and merge rely
// on that order.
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
    // Bullet keeps a manifold while two bounding boxes overlap, even when the shapes have no
    // contact point.
    if (pointCount == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    // A body can carry several colliders, so the child index of the first point picks the one that
    // the whole manifold counts for.
    Collider* c0 = WorldState::colliderOf(m->getBody0(), first.m_index0);
    Collider* c1 = WorldState::colliderOf(m->getBody1(), first.m_index1);
    if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
    float closest = first.getDistance();
    for (int p = 1; p < pointCount; ++p) closest = std::min(closest, m->getContactPoint(p).getDistance());
    bool c0IsA = true;
    const PairRecord pair = makePair(c0, c1, c0IsA);
    if (c0->state_->triggerWhenPlaced || c1->state_->triggerWhenPlaced) {
      // Triggers need real overlap, without the slop that contacts get: a gap of 0.003 m starts a
      // contact but not a trigger pair.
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
  // Two colliders can share several manifolds. One is kept, so a pair gives one event, with the
  // points of that manifold.
  contacts.erase(std::unique(contacts.begin(), contacts.end(),
                             [](const TouchingManifold& x, const TouchingManifold& y) { return x.pair == y.pair; }),
                 contacts.end());

  // Reads both colliders, also for exits taken from the previous step's list, so a destroyed
  // collider must not remain in triggerPairs.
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
  // With old pairs (1,2), (1,5) and new pairs (1,5), (2,3), this gives an exit for (1,2), a stay
  // for (1,5) and an enter for (2,3). Exits are pushed at once; the other two kinds wait in
  // scratch lists so that they follow in order.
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
    // A pair that was already touching is recorded again but gives no event. Dropping out of the
    // list gives none either, so a contact that ends and begins again sends a new enter.
    if (std::binary_search(w.contactPairs.begin(), w.contactPairs.end(), t.pair)) continue;
    // The event holds an index and not a pointer, because contactBuffer may reallocate as later
    // pairs add points.
    PhysicsEvent e{PhysicsEvent::Kind::ContactEnter,
                   t.pair.a,
                   t.pair.b,
                   static_cast<std::uint32_t>(w.contactBuffer.size()),
                   0,
                   velocityOf(*t.pair.a),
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
    // The same points again, seen from b: the other surface and the opposite normal. With 6
    // entries in the buffer and 2 points, a's view takes 6 and 7 and b's takes 8 and 9.
    for (int p = 0; p < pointCount; ++p) {
      const btManifoldPoint& pt = t.manifold->getContactPoint(p);
      const glm::vec3 normal0 = toGlm(pt.m_normalWorldOnB);
      if (t.aIsBody0) {
        w.contactBuffer.push_back({toGlm(pt.getPositionWorldOnA()), -normal0, pt.getDistance()});
      } else {
        w.contactBuffer.push_back({toGlm(pt.getPositionWorldOnB()), normal0, pt.getDistance()});
      }
    }
    // The count for one side; the buffer holds twice as many for this event.
    e.contactCount = static_cast<std::uint32_t>(pointCount);
    w.events.push_back(e);
  }
  w.contactPairs.swap(touching);
}

namespace {

bool live(const Collider& c) { return c.isInWorld(); }

// The component count and each enabled state are read afresh in every round, because a handler may
// add components or disable ones whose turn is still to come.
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
  // The first delivery may have taken the collider out of the world, in which case the body's
  // object hears nothing.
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
      // Checked again before the second side, so when a's handlers disable either collider, b's
      // side is dropped too.
      if (!live(self) || !live(other)) break;
      switch (e.kind) {
        case PhysicsEvent::Kind::TriggerEnter: deliverSide(self, [&](Component& c) { c.onTriggerEnter(other); }); break;
        case PhysicsEvent::Kind::TriggerStay: deliverSide(self, [&](Component& c) { c.onTriggerStay(other); }); break;
        case PhysicsEvent::Kind::TriggerExit: deliverSide(self, [&](Component& c) { c.onTriggerExit(other); }); break;
        case PhysicsEvent::Kind::ContactEnter: {
          const std::size_t begin = e.contactBegin + (side == 0 ? 0 : e.contactCount);
          const std::span<const ContactPoint> points(w.contactBuffer.data() + begin, e.contactCount);
          // With a at 10 m/s along x and b at rest, a receives -10 and b receives +10.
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

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                const RaycastOptions& options) {
  if (!physics_detail::isFinite(origin) || !physics_detail::isFinite(direction) || !std::isfinite(maxDistance)) {
    noteRejectedInput("ray");
    return std::nullopt;
  }
  const float length = glm::length(direction);
  if (length < 1e-9f || maxDistance <= 0.0f) return std::nullopt;
  // Colliders enabled since the last step can be hit at once. Bodies, unlike statics, are met
  // where Bullet has them, not at their interpolated Transforms.
  state_->flush();
  syncStatics();
  const btVector3 from = toBt(origin);
  // The direction's length does not stretch the ray: (0, -2, 0) with a maxDistance of 10 ends 10 m
  // below the origin, and a hit at fraction 0.35 is 3.5 m away.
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
  // Without a collider for the shape that was hit, the body can still be named. The user index
  // must be tested first, as it tells what type the user pointer has.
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
  // Bullet hands the value on to its active bodies, except those flagged BT_DISABLE_WORLD_GRAVITY,
  // which Rigidbody::setUseGravity(false) sets.
  state_->world.setGravity(toBt(gravity));
}

// Logs once for each name: three bad forces raise the count by 3 and write one line. This keeps a
// NaN that returns every step from flooding the log.
void PhysicsWorld::noteRejectedInput(const char* what) {
  ++rejectedInputs_;
  auto& logged = state_->loggedRejections;
  if (std::find(logged.begin(), logged.end(), what) != logged.end()) return;
  logged.emplace_back(what);
  log::warn("physics: a NaN or infinite {} was rejected (further ones are counted, not logged)", what);
}

}  // namespace bl
