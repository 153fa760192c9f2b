/*
 * Places the camera rig around its target once per late update. In the chase modes frame() eases
 * yaw and height, sets position and aim, lets keepClear() pull the rig in by the share
 * clearShare() measures, and adds a running shake last. Changing target or mode only raises a
 * flag, which makes the next late update skip the easing.
 */
#include "platform/vehiclekit/VehicleCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"
#include "platform/vehiclekit/VehicleKit.h"

namespace bl {

namespace {
struct ModeFraming {
  float distance;
  float height;
};

// Factors on the vehicle's own framing: with the default distance 7 and height 2.5, HighOverview
// sits 12.6 back and 10 up. Cab is zero because it is placed by cabOffset instead.
ModeFraming framingOf(CameraMode mode) {
  switch (mode) {
    case CameraMode::Chase: return {1.0f, 1.0f};
    case CameraMode::CloseChase: return {0.6f, 0.75f};
    case CameraMode::HighOverview: return {1.8f, 4.0f};
    case CameraMode::Cab: return {0.0f, 0.0f};
  }
  return {1.0f, 1.0f};
}

// Looks below the target before above it, so the target may be the vehicle's root or a part of it.
VehicleCameraConfigSettings configOf(const GameObject* target) {
  if (target == nullptr) return {};
  if (const auto* c = target->getComponentInChildren<VehicleCameraConfig>()) return c->settings;
  if (const auto* c = target->getComponentInParent<VehicleCameraConfig>()) return c->settings;
  return {};
}

// Brings an angle into −π…π so that easing takes the short way round: from a yaw of −3.0 to a
// heading of 3.0 the difference of 6.0 becomes about −0.28.
float wrapAngle(float radians) {
  constexpr float kPi = std::numbers::pi_v<float>;
  return std::remainder(radians, 2.0f * kPi);
}

// The share of the remaining gap to close this frame. The exponential makes two half steps cover
// the same ground as one whole step, so the motion does not depend on the frame rate. A lag of
// 0.35 s and a dt of 0.035 s close about 0.095 of the gap.
float follow(float lagSeconds, float dt) { return lagSeconds > 0.0f ? 1.0f - std::exp(-dt / lagSeconds) : 1.0f; }
}  // namespace

void VehicleCamera::setTarget(GameObject* target) {
  target_ = target;
  snap_ = true;
}

void VehicleCamera::setMode(CameraMode mode) {
  mode_ = mode;
  snap_ = true;
}

// Relies on the enumerators running from 0 to kModeCount − 1 without gaps; a new mode needs the
// count raised too.
void VehicleCamera::changeCamera() { setMode(static_cast<CameraMode>((static_cast<int>(mode_) + 1) % kModeCount)); }

float VehicleCamera::currentDistance() const { return configOf(target_.get()).distance * framingOf(mode_).distance; }

float VehicleCamera::currentHeight() const { return configOf(target_.get()).height * framingOf(mode_).height; }

void VehicleCamera::onLateUpdate() {
  frame(snap_);
  snap_ = false;
}

void VehicleCamera::frame(bool snap) {
  GameObject* target = target_.get();
  if (target == nullptr) return;
  const Transform& t = target->transform();
  const glm::vec3 targetPosition = t.position();
  const glm::quat targetRotation = t.rotation();
  const VehicleCameraConfigSettings config = configOf(target);
  // The cab is fixed to the vehicle, so it gets no easing, clearance or shake. The stale yaw_ and
  // height_ do no harm, as setMode() snaps them on the way out.
  if (mode_ == CameraMode::Cab) {
    transform().setPositionAndRotation(targetPosition + targetRotation * config.cabOffset, targetRotation);
    return;
  }
  const float dt = time().unscaledDeltaTime();
  glm::vec3 forward = targetRotation * glm::vec3(0, 0, 1);
  forward.y = 0.0f;
  // A target pointing straight up or down has no heading on the ground, so the current yaw is
  // held.
  const float heading = glm::length(forward) > 1e-3f ? std::atan2(forward.x, forward.z) : yaw_;
  const float height = config.height * framingOf(mode_).height;
  if (snap) {
    yaw_ = heading;
    height_ = height;
  } else {
    yaw_ = wrapAngle(yaw_ + wrapAngle(heading - yaw_) * follow(settings_.headingLagSeconds, dt));
    height_ += (height - height_) * follow(settings_.heightLagSeconds, dt);
  }
  const float distance = config.distance * framingOf(mode_).distance;
  const glm::vec3 behind(std::sin(yaw_), 0.0f, std::cos(yaw_));
  transform().setPosition(targetPosition - behind * distance + glm::vec3(0, height_, 0));
  const glm::vec3 lookAt = targetPosition + glm::vec3(0, settings_.lookHeight, 0);
  transform().lookAt(lookAt);
  // Has to follow the aiming, because the eye's position depends on the rig's rotation as well as
  // its place.
  keepClear(lookAt, snap, dt);
  if (shakeLeft_ > 0.0f) {
    // Two unrelated wobbles across the view, fading linearly: no random source, so runs repeat.
    const float amplitude = shakeAmplitude();
    shakeClock_ += dt;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    const glm::vec3 side = transform().rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 up = transform().rotation() * glm::vec3(0, 1, 0);
    transform().setPosition(transform().position() + side * (amplitude * std::sin(shakeClock_ * 47.0f)) +
                            up * (amplitude * 0.7f * std::sin(shakeClock_ * 61.0f + 1.3f)));
  }
}

void VehicleCamera::shake(float amplitudeMetres, float seconds) {
  if (!std::isfinite(amplitudeMetres) || !std::isfinite(seconds) || seconds <= 0.0f) return;
  // Compares with what is left of the running shake, not its starting strength: halfway through a
  // 0.4 m shake 0.2 remains, so a new one of 0.3 takes over.
  if (amplitudeMetres < shakeAmplitude()) return;
  shakeAmplitude_ = amplitudeMetres;
  shakeSeconds_ = seconds;
  shakeLeft_ = seconds;
  shakeClock_ = 0.0f;
}

float VehicleCamera::clearShare(const glm::vec3& lookAt, const glm::vec3& eye) const {
  PhysicsWorld* world = engine().services().get<PhysicsWorld>();
  const glm::vec3 line = eye - lookAt;
  const float length = glm::length(line);
  if (world == nullptr || length < 1e-3f) return 1.0f;
  const glm::vec3 direction = line / length;
  // Two directions across the line, for the rays round the centre one.
  glm::vec3 side = glm::cross(direction, glm::vec3(0, 1, 0));
  // Seen from straight above or below, the cross product vanishes and cannot be normalised, so a
  // fixed side stands in.
  side = glm::length(side) > 1e-3f ? glm::normalize(side) : glm::vec3(1, 0, 0);
  const glm::vec3 up = glm::cross(side, direction);
  const GameObject* target = target_.get();
  const Rigidbody* own = target != nullptr ? target->getComponent<Rigidbody>() : nullptr;
  const RaycastOptions options{.mask = settings_.obstacleMask, .ignore = own};
  const float r = settings_.obstacleRadius;
  float share = 1.0f;
  const glm::vec3 offsets[] = {glm::vec3(0.0f), side * r, -side * r, up * r, -up * r};
  for (const glm::vec3& offset : offsets) {
    // The ray runs on past the eye by the radius, so the near plane stays clear of the obstacle too.
    if (const auto hit = world->raycast(lookAt + offset, direction, length + r, options)) {
      // Stops one radius short of the hit: over a length of 10 with a radius of 0.4, a hit at 5.4
      // leaves 0.5. A hit closer than the radius goes negative and is lifted to minimumPull by the
      // clamp.
      share = std::min(share, (hit->distance - r) / length);
    }
  }
  return std::clamp(share, settings_.minimumPull, 1.0f);
}

void VehicleCamera::keepClear(const glm::vec3& lookAt, bool snap, float dt) {
  // Clearance only keeps the drawn view out of the scenery; with nothing drawn, the rays would be wasted.
  if (const VehicleKit* kit = engine().services().get<VehicleKit>(); kit != nullptr && !kit->viewsDrawn()) return;
  // The eye is the deepest first child (the scene may hang the camera below pivots that pull it further back).
  const Transform* eyeTransform = &transform();
  while (eyeTransform->childCount() > 0) eyeTransform = &eyeTransform->child(0);
  // frame() has just put the rig back at its full distance, so this is the eye before any pull,
  // and the shares do not compound from frame to frame.
  const glm::vec3 eye = eyeTransform->position();
  const float wanted = clearShare(lookAt, eye);
  if (snap || wanted < pull_) {
    pull_ = wanted;
  } else {
    pull_ += (wanted - pull_) * follow(settings_.pullOutSeconds, dt);
  }
  // Shifts the rig by the distance the eye has to move, so it is the eye that ends at pull_ of its
  // line: 10 m away with a pull of 0.7, both move 3 m.
  if (pull_ < 1.0f) transform().setPosition(transform().position() - (eye - lookAt) * (1.0f - pull_));
}

}  // namespace bl
