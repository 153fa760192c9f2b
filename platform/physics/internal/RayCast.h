#pragma once
// Ray casts against the world, exact for boxes (the slab test: Bullet's convex casts miss a large box far from its
// centre by centimetres to metres) and Bullet's GJK cast for the other shapes. Inside the physics layer only.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/CollisionGroups.h"

namespace bl {
class Rigidbody;
}

namespace bl::physics_detail {

struct RayFilter {
  CollisionGroupMask mask = collision_groups::kAll;
  bool hitTriggers = false;
  const btCollisionObject* skipObject = nullptr;
  const Rigidbody* skipBody = nullptr;  // and the triggers riding it
  // A ray that starts inside a box hits it at once (the wheels: a wheel sunk into the ground pushes back out);
  // otherwise such a box is not seen (queries, like the engines the game came from).
  bool hitFromInside = false;
};

struct RayResult {
  const btCollisionObject* object = nullptr;
  int child = -1;  // compound child index, or −1
  float fraction = 1.0f;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  bool hit() const { return object != nullptr; }
};

RayResult castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter);

}  // namespace bl::physics_detail
