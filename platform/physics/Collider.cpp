/*
 * Connects a collider to the PhysicsWorld and tells the world when its shape has changed. Enabling
 * registers it and disabling or destroying removes it; the setters only mark state as dirty
 * through refreshShape, so they can be called before the collider has a world.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/internal/PhysicsState.h"

namespace bl {

Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>()) { state_->self = this; }

Collider::~Collider() {
  // Covers a collider destroyed while still registered, so the world keeps no pointer to it.
  if (state_->registered && state_->world != nullptr) state_->world->state().removeCollider(*this);
}

void Collider::onEnable() {
  PhysicsWorld* world = engine().services().get<PhysicsWorld>();
  if (world == nullptr) {
    // Shared by all colliders, so a missing service is logged once and not for each of them.
    static bool logged = false;
    if (!logged) {
      logged = true;
      log::error("physics: no PhysicsWorld service; collider \"{}\" stays out of physics", gameObject().name());
    }
    return;
  }
  world->state().addCollider(*this);
}

void Collider::onDisable() {
  if (state_->registered && state_->world != nullptr) state_->world->state().removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  refreshShape();
}

void Collider::setCenter(const glm::vec3& center) {
  // Keeps the previous centre; the world is told only if there is one.
  if (!physics_detail::isFinite(center)) {
    if (state_->world != nullptr) state_->world->noteRejectedInput("collider centre");
    return;
  }
  center_ = center;
  refreshShape();
}

void Collider::setFixed(bool fixed) {
  if (isFixed_ == fixed) return;
  isFixed_ = fixed;
  refreshShape();
}

void Collider::setFilter(CollisionFilter filter) {
  filter_ = filter;
  refreshShape();
}

void Collider::refreshShape() {
  state_->shapeDirty = true;
  // The collider's own flag is set regardless; the world's flag matters only while it is
  // registered.
  if (state_->registered && state_->world != nullptr) state_->world->state().attachmentsDirty = true;
}

// Null until the collider is placed, even if it is already registered.
Rigidbody* Collider::attachedRigidbody() const { return state_->placed ? state_->body : nullptr; }

bool Collider::isInWorld() const { return state_->placed; }

GameObject& Collision::gameObject() const { return other_->gameObject(); }
Rigidbody* Collision::rigidbody() const { return other_->attachedRigidbody(); }

}  // namespace bl
