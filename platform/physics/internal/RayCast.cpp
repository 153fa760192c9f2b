/*
 * Casts one ray and keeps the nearest hit. castRay builds a Caster and hands it to the broadphase,
 * which calls process for the proxies the ray may touch. There passes drops what the filter
 * excludes, and test measures each remaining shape, a box by rayBox and any other by Bullet. Both
 * give a fraction of the way from `from` to `to`, so their answers compare directly. The result
 * starts at fraction 1 with no object, and left like that it means a miss.
 */
#include "platform/physics/internal/RayCast.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/internal/PhysicsState.h"

namespace bl::physics_detail {

namespace {

// The slab test in the box's frame. Returns the entry fraction, or a negative value for a miss.
float rayBox(const btBoxShape& box, const btTransform& boxTransform, const btVector3& from, const btVector3& to,
             bool hitFromInside, btVector3& normal) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 a = boxTransform.invXform(from);
  const btVector3 b = boxTransform.invXform(to);
  const btVector3 d = b - a;
  float enter = 0.0f;
  float exit = 1.0f;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces would divide by almost zero. It lies between them for
    // its whole length, which leaves the other axes to decide, or it misses the box.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return -1.0f;
      continue;
    }
    float t0 = (-half[i] - a[i]) / d[i];
    float t1 = (half[i] - a[i]) / d[i];
    float sign = -1.0f;  // entering through the negative face
    // A ray running down the axis meets the positive face first. With half 1, a 3 and d -4, t0 is
    // 1 and t1 is 0.5; after the swap it enters at 0.5 through the positive face.
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    // enter starts at 0 and the comparison is strict, so enterAxis stays -1 when each slab was
    // already entered at the start point, a start exactly on a face included.
    if (t0 > enter) {
      enter = t0;
      enterAxis = i;
      enterSign = sign;
    }
    exit = std::min(exit, t1);
    // An empty overlap is a miss. It also rejects a box wholly behind the start, as its exit is
    // negative while enter is at least 0.
    if (enter > exit) return -1.0f;
  }
  if (enterAxis < 0) {
    // The ray starts inside.
    if (!hitFromInside) return -1.0f;
    normal = -(to - from).normalized();
    return 0.0f;
  }
  btVector3 local(0, 0, 0);
  local[enterAxis] = enterSign;
  normal = boxTransform.getBasis() * local;
  return enter;
}

bool passes(const btCollisionObject& object, const RayFilter& filter) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (proxy == nullptr) return false;
  if ((static_cast<CollisionGroupMask>(proxy->m_collisionFilterGroup) & filter.mask) == 0) return false;
  if (&object == filter.skipObject) return false;
  if (!filter.hitTriggers && !object.hasContactResponse()) return false;
  if (filter.skipBody != nullptr) {
    // The user index tells which state type the user pointer leads to, so it is checked before
    // either cast.
    const auto kind = static_cast<OwnerKind>(object.getUserIndex());
    if (kind == OwnerKind::Body && static_cast<const BodyState*>(object.getUserPointer())->self == filter.skipBody) {
      return false;
    }
    if (kind == OwnerKind::Collider &&
        static_cast<const ColliderState*>(object.getUserPointer())->body == filter.skipBody) {
      return false;
    }
  }
  return true;
}

class Caster : public btBroadphaseRayCallback {
 public:
  Caster(const btVector3& from, const btVector3& to, const RayFilter& filter) : from_(from), to_(to), filter_(filter) {
    btVector3 direction = to - from;
    const btScalar length = direction.length();
    direction = length > 0 ? direction / length : btVector3(0, -1, 0);
    for (int i = 0; i < 3; ++i) {
      // An axis the ray does not move along gets a huge inverse instead of a division by zero. The
      // base class's box test reads these fields.
      m_rayDirectionInverse[i] =
          direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
    }
    // The direction has unit length, so the limit along it is the distance between the two points.
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!passes(*object, filter_)) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // The child index goes into the result because the object alone does not say which part of
        // a compound was hit.
        test(*object, i, *compound->getChildShape(i), object->getWorldTransform() * compound->getChildTransform(i));
      }
    } else {
      test(*object, -1, *shape, object->getWorldTransform());
    }
    return true;
  }

  RayResult result;

 private:
  void test(const btCollisionObject& object, int child, const btCollisionShape& shape, const btTransform& transform) {
    btVector3 normal;
    float fraction = -1.0f;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      fraction = rayBox(static_cast<const btBoxShape&>(shape), transform, from_, to_, filter_.hitFromInside, normal);
    } else {
      // A fresh callback for each shape gives that shape's own nearest fraction; the comparison
      // with earlier shapes is made below.
      btCollisionWorld::ClosestRayResultCallback callback(from_, to_);
      callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      btTransform a;
      a.setIdentity();
      a.setOrigin(from_);
      btTransform b;
      b.setIdentity();
      b.setOrigin(to_);
      btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&object), &shape, transform, callback);
      if (callback.hasHit()) {
        fraction = callback.m_closestHitFraction;
        normal = callback.m_hitNormalWorld.normalized();
      }
    }
    // Candidates come in no promised order. After a hit at 0.4, one at 0.6 is dropped and one at
    // 0.25 replaces it; on a tie the first stays.
    if (fraction < 0.0f || fraction >= result.fraction) return;
    result.object = &object;
    result.child = child;
    result.fraction = fraction;
    result.normal = normal;
    result.point = from_.lerp(to_, fraction);
  }

  btVector3 from_;
  btVector3 to_;
  // Held by reference, so the filter must outlive the Caster.
  const RayFilter& filter_;
};

}  // namespace

RayResult castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter) {
  Caster caster(from, to, filter);
  world.getBroadphase()->rayTest(from, to, caster);
  return caster.result;
}

}  // namespace bl::physics_detail
