#pragma once
// Rigidbody: makes its object a moving body of the physics world. Its colliders are the Collider components on its
// object and on descendants that have no nearer Rigidbody.
//
// Dynamic (the default): gravity, forces and contacts move the body; after every physics step its pose is written to
// the Transform. With interpolation on (the default) the Transform shows a pose interpolated between the last two
// steps, so motion looks smooth at any frame rate; position() and rotation() give the simulated pose. Setting the
// Transform of a dynamic body teleports it (velocity kept).
//
// Kinematic: the body follows its Transform at every step (whatever moves the Transform, the body goes there, and
// pushes dynamic bodies on the way; a jump of more than kTeleportDistance in one step is a teleport and pushes
// nothing) and ignores forces. setKinematic(true) at run time is the game's "freeze": the body stops dead where it
// is. setKinematic(false) is the "release": the body is dynamic again, starting from rest.
//
// Bad input: a NaN or infinite force, velocity, mass or pose is rejected before it reaches the simulation, and the
// first rejection of each kind is logged. PhysicsWorld::rejectedInputCount() counts them all.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace bl {

class PhysicsWorld;
class WheelCollider;

namespace physics_detail {
struct WorldState;
struct BodyState;
}  // namespace physics_detail

enum class ForceMode {
  Force,           // newtons, over the step
  Acceleration,    // m/s², over the step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

struct RigidbodySettings {
  float mass = 1.0f;  // kg, > 0
  bool isKinematic = false;
  bool useGravity = true;
  bool interpolate = true;
  // Fraction of the linear and angular velocity lost per second (0 to 1).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  // In the object's local space; the default is the object's origin.
  glm::vec3 centerOfMass{0.0f};
  bool freezeRotation = false;
  // Sliding friction of the body's shapes; a contact's friction is the product of both sides' (statics have 0.5).
  float friction = 0.5f;
};

class Rigidbody : public Component {
 public:
  static constexpr float kTeleportDistance = 5.0f;

  explicit Rigidbody(const RigidbodySettings& settings = {});
  ~Rigidbody() override;

  // The copy has this body's settings (kinematic as it is now) and is at rest.
  std::unique_ptr<Component> clone() const override { return std::make_unique<Rigidbody>(settings_); }

  float mass() const { return settings_.mass; }
  void setMass(float mass);
  bool isKinematic() const { return settings_.isKinematic; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return settings_.useGravity; }
  void setUseGravity(bool useGravity);
  bool interpolate() const { return settings_.interpolate; }
  void setInterpolate(bool interpolate) { settings_.interpolate = interpolate; }
  float drag() const { return settings_.drag; }
  void setDrag(float drag);
  float angularDrag() const { return settings_.angularDrag; }
  void setAngularDrag(float angularDrag);
  const glm::vec3& centerOfMass() const { return settings_.centerOfMass; }
  void setCenterOfMass(const glm::vec3& localPoint);
  bool freezeRotation() const { return settings_.freezeRotation; }
  void setFreezeRotation(bool freeze);

  // World space, m/s and rad/s. A kinematic body reports the velocity of its last step's motion; setting the velocity
  // of a kinematic body does nothing.
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& angularVelocity);
  // Velocity of a world point moving with the body.
  glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

  // The simulated pose of the object (not interpolated). Before the body is in the world: the Transform's pose.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 worldCenterOfMass() const;
  // Moves the body there at once, keeping its velocity (the Transform follows).
  void teleport(const glm::vec3& position, const glm::quat& rotation);

  // Forces apply during the next physics step; impulses and velocity changes at once. Ignored while kinematic.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);

  // True while the body is part of the physics world.
  bool isInWorld() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldState;
  friend class WheelCollider;
  bool acceptVector(const glm::vec3& value, const char* what) const;

  RigidbodySettings settings_;
  std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace bl
