#pragma once
// Collider: the base of BoxCollider, SphereCollider and CapsuleCollider. A collider gives its object a shape in the
// physics world (PhysicsWorld must be provided as an engine service before colliders are enabled).
//
// - Attachment: a collider belongs to the nearest enabled Rigidbody on its own object or an ancestor; the colliders of
//   one body form a compound shape that moves with it. A collider with no Rigidbody above it is static: it follows
//   its Transform when the Transform moves (checked every physics step), unless it is fixed: scenery that never
//   moves is placed once and never compared with its Transform again (moving it takes effect only when the collider
//   is enabled again or its shape changes), so thousands of walls and posts cost the step nothing.
// - isTrigger: the collider does not push anything; instead trigger enter / stay / exit events are sent for every
//   collider that overlaps it (exactly: touching shapes, not bounding boxes). A trigger needs a Rigidbody on at least
//   one side to see the other, as do contacts, which need a non-kinematic body on at least one side.
// - Enabled state: a disabled collider (component disabled, object inactive or destroyed) neither collides nor
//   triggers. Disabling sends no exit events, to either side; enabling again inside a trigger sends a fresh enter.
// - Shape changes (size, centre, trigger flag, filter) take effect at the next physics step. The collider reads its
//   pose relative to its body when it is attached; moving a collider's object within a body's hierarchy afterwards
//   needs a call to refreshShape().

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/CollisionGroups.h"

namespace bl {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct WorldState;
struct ColliderState;
}  // namespace physics_detail

// What a collider looks like, in its own object's local space (before the object's scale).
struct ShapeDesc {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 size{1.0f};  // box: full extents
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule: total height including the caps
  int axis = 1;          // capsule: 0 = X, 1 = Y, 2 = Z
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape's centre in the object's local space.
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& center);
  const CollisionFilter& filter() const { return filter_; }
  void setFilter(CollisionFilter filter);
  // Static scenery that never moves (no effect on a collider with a body).
  bool isFixed() const { return isFixed_; }
  void setFixed(bool fixed);

  // The body this collider moves with, or null for a static collider (or one not in the world).
  Rigidbody* attachedRigidbody() const;
  // True while the collider is part of the physics world.
  bool isInWorld() const;

  // Rebuilds the shape and its placement at the next step (after moving the collider's object inside its body).
  void refreshShape();

  virtual ShapeDesc shapeDesc() const = 0;

  void onEnable() override;
  void onDisable() override;

 protected:
  void shapeChanged() { refreshShape(); }

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldState;
  std::unique_ptr<physics_detail::ColliderState> state_;
  glm::vec3 center_{0.0f};
  CollisionFilter filter_{};
  bool isTrigger_ = false;
  bool isFixed_ = false;
};

}  // namespace bl
