#include "platform/vehiclekit/VehicleCamera.h"

#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"

namespace bl {

namespace {
struct ModeFraming {
  float distance;
  float height;
};

ModeFraming framingOf(CameraMode mode) {
  switch (mode) {
    case CameraMode::Chase: return {1.0f, 1.0f};
    case CameraMode::CloseChase: return {0.6f, 0.75f};
    case CameraMode::HighOverview: return {1.8f, 4.0f};
    case CameraMode::Cab: return {0.0f, 0.0f};
  }
  return {1.0f, 1.0f};
}

VehicleCameraConfigSettings configOf(const GameObject* target) {
  if (target == nullptr) return {};
  if (const auto* c = target->getComponentInChildren<VehicleCameraConfig>()) return c->settings;
  if (const auto* c = target->getComponentInParent<VehicleCameraConfig>()) return c->settings;
  return {};
}

float wrapAngle(float radians) {
  constexpr float kPi = std::numbers::pi_v<float>;
  return std::remainder(radians, 2.0f * kPi);
}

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
  if (mode_ == CameraMode::Cab) {
    transform().setPositionAndRotation(targetPosition + targetRotation * config.cabOffset, targetRotation);
    return;
  }
  const float dt = time().unscaledDeltaTime();
  glm::vec3 forward = targetRotation * glm::vec3(0, 0, 1);
  forward.y = 0.0f;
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
  transform().lookAt(targetPosition + glm::vec3(0, settings_.lookHeight, 0));
}

}  // namespace bl
