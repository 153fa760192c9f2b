#pragma once
// WheelCollider: a wheel with suspension on the nearest Rigidbody above it (its object or an ancestor), in the manner
// of the wheel colliders of common engines. The wheels of one body are simulated together as a Bullet raycast
// vehicle. The wheel casts a ray from its centre along its object's down axis (−Y); its forward is the object's +Z,
// so steerAngle turns it about the object's +Y (positive turns right).
//
// - Suspension: the wheel hangs up to suspensionDistance below center(); the spring (N/m) and damper (N·s/m) push
//   the body up; targetPosition is where along the travel the spring rests (0 fully extended, 1 fully compressed).
//   The force of one wheel is capped at maxSuspensionForce (0 = 4 × the body's weight).
// - Friction: the tyre grips up to extremumValue × stiffness of the forward curve times its load (a friction
//   coefficient; the slips and the asymptote are kept for readers but not simulated: the raycast vehicle grips fully
//   up to that limit and slides beyond it, with sideways and forward grip sharing one friction circle).
// - Drive: motorTorque (N·m) drives the wheel forward, brakeTorque (N·m, ≥ 0) brakes it; the brake acts only while
//   the motor torque is 0.
// - Readings (after a physics step): rpm (positive rolling forward), isGrounded, the ground hit, the wheel's pose.
//   On a kinematic body the wheel still casts its ray and turns with the body's motion.
// Settings may change at any time; they take effect at the next step. NaN or infinite inputs are rejected (logged
// once).

#include <memory>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace bl {

class Collider;
class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct WorldState;
struct WheelState;
}  // namespace physics_detail

struct JointSpring {
  float spring = 35000.0f;  // N/m
  float damper = 4500.0f;   // N·s/m
  float targetPosition = 0.0f;
};

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
};

struct WheelHit {
  glm::vec3 point{0.0f};   // world space, on the ground
  glm::vec3 normal{0.0f};  // ground normal
  glm::vec3 forwardDir{0.0f};
  glm::vec3 sidewaysDir{0.0f};
  float force = 0.0f;                  // suspension force, N
  float sidewaysSlip = 0.0f;           // 0 gripping, towards 1 sliding
  const Collider* collider = nullptr;  // valid during the frame
};

struct WheelColliderSettings {
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring{};
  WheelFrictionCurve forwardFriction{};
  WheelFrictionCurve sidewaysFriction{};
  glm::vec3 center{0.0f};
  // How much of the roll torque of the sideways force reaches the body (1 physical, lower is steadier).
  float rollInfluence = 1.0f;
  float maxSuspensionForce = 0.0f;
  float mass = 20.0f;  // kg; kept for readers, the wheel's own inertia is not simulated
};

class WheelCollider : public Component {
 public:
  explicit WheelCollider(const WheelColliderSettings& settings = {});
  ~WheelCollider() override;

  const WheelColliderSettings& settings() const { return settings_; }
  float radius() const { return settings_.radius; }
  void setRadius(float radius);
  float suspensionDistance() const { return settings_.suspensionDistance; }
  void setSuspensionDistance(float distance);
  const JointSpring& suspensionSpring() const { return settings_.suspensionSpring; }
  void setSuspensionSpring(const JointSpring& spring);
  const WheelFrictionCurve& forwardFriction() const { return settings_.forwardFriction; }
  void setForwardFriction(const WheelFrictionCurve& curve);
  const WheelFrictionCurve& sidewaysFriction() const { return settings_.sidewaysFriction; }
  void setSidewaysFriction(const WheelFrictionCurve& curve);
  const glm::vec3& center() const { return settings_.center; }
  void setCenter(const glm::vec3& center);
  float rollInfluence() const { return settings_.rollInfluence; }
  void setRollInfluence(float influence);
  float maxSuspensionForce() const { return settings_.maxSuspensionForce; }
  void setMaxSuspensionForce(float force);
  float mass() const { return settings_.mass; }
  void setMass(float mass);

  float steerAngle() const { return steerAngleDegrees_; }  // degrees
  void setSteerAngle(float angleDegrees);
  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float torque);
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float torque);

  float rpm() const;
  bool isGrounded() const;
  std::optional<WheelHit> groundHit() const;
  // Where the wheel is drawn: its centre and rotation (steer, then spin), following the body's shown pose.
  void worldPose(glm::vec3& position, glm::quat& rotation) const;
  // 0 fully extended to 1 fully compressed.
  float compression() const;

  Rigidbody* attachedRigidbody() const;
  bool isInWorld() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldState;
  bool accept(float value, const char* what) const;
  void settingsChanged();

  WheelColliderSettings settings_;
  float steerAngleDegrees_ = 0.0f;
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  std::unique_ptr<physics_detail::WheelState> state_;
};

}  // namespace bl
