#pragma once
// Collision: what onCollisionEnter receives. Built for each receiver, seen from its side: collider() is the other
// collider, thisCollider() the receiver's own (on the receiver's object or on the body it belongs to). Valid only
// during the call; copy what you need to keep.

#include <span>

#include <glm/glm.hpp>

namespace bl {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};    // on the other collider's surface, world space
  glm::vec3 normal{0.0f};   // unit, pointing from the other collider towards this one
  float separation = 0.0f;  // negative when the shapes overlap
};

class Collision {
 public:
  Collision(const Collider& thisCollider, const Collider& other, std::span<const ContactPoint> contacts,
            const glm::vec3& relativeVelocity)
      : this_(&thisCollider), other_(&other), contacts_(contacts), relativeVelocity_(relativeVelocity) {}

  // The other collider, its object and the body it belongs to (null for a static collider).
  const Collider& collider() const { return *other_; }
  GameObject& gameObject() const;
  Rigidbody* rigidbody() const;
  const Collider& thisCollider() const { return *this_; }

  std::span<const ContactPoint> contacts() const { return contacts_; }
  // The other body's velocity minus this one's, as they were just before the step in which they met (m/s).
  const glm::vec3& relativeVelocity() const { return relativeVelocity_; }

 private:
  const Collider* this_;
  const Collider* other_;
  std::span<const ContactPoint> contacts_;
  glm::vec3 relativeVelocity_;
};

}  // namespace bl
