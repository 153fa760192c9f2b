#pragma once
// Collision groups: every collider belongs to one or more groups and collides with (or triggers) the groups in its
// mask. Two colliders meet only when each one's group is in the other's mask. Up to 30 groups (bits 0 to 29).

#include <cstdint>

namespace bl {

using CollisionGroupMask = std::uint32_t;

namespace collision_groups {
inline constexpr CollisionGroupMask kDefault = 1u << 0;
inline constexpr CollisionGroupMask kVehicle = 1u << 1;
inline constexpr CollisionGroupMask kTraffic = 1u << 2;
inline constexpr CollisionGroupMask kPeople = 1u << 3;
inline constexpr CollisionGroupMask kDebris = 1u << 4;
// Seen only by casts that ask for it (the follow camera keeps out of tree crowns and lamp heads): such colliders
// have an empty mask, so they meet nothing, and vehicles' wheels leave them out.
inline constexpr CollisionGroupMask kCameraOnly = 1u << 5;
// Groups 6 to 29 are free for the game.
inline constexpr CollisionGroupMask kAll = (1u << 30) - 1u;
}  // namespace collision_groups

struct CollisionFilter {
  CollisionGroupMask group = collision_groups::kDefault;
  CollisionGroupMask mask = collision_groups::kAll;
};

}  // namespace bl
