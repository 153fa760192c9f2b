/*
 * Turns a camera's settings and its object's transform into a view matrix, a projection and a
 * pixel rectangle, and adds the camera to the engine's RenderWorld on enable and removes it on
 * disable. Nothing is cached, so a changed setting counts from the next call. Without a world,
 * enabling and disabling do nothing.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace bl {

Camera::Camera(CameraSettings settings) : settings_(std::move(settings)) {}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect, float farClip) const {
  aspect = std::max(aspect, 1e-4f);
  const float nearClip = std::max(settings_.nearClip, 1e-4f);
  // Far must stay beyond near, or the projection would divide by zero.
  farClip = std::max(farClip, nearClip * 1.001f);
  if (settings_.projection == Projection::Orthographic) {
    const float h = settings_.orthographicSize;
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  const float fov = glm::radians(std::clamp(settings_.fieldOfViewDegrees, 1.0f, 179.0f));
  return glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
}

float Camera::effectiveFarClip(float drawDistanceScale) const {
  if (settings_.projection == Projection::Orthographic) return settings_.farClip;
  return settings_.farClip * drawDistanceScale;
}

glm::ivec4 Camera::pixelRect(glm::ivec2 targetSize) const {
  const glm::vec2 size(targetSize);
  const glm::vec2 p0 = glm::clamp(settings_.viewport.position, glm::vec2(0.0f), glm::vec2(1.0f));
  const glm::vec2 p1 =
      glm::clamp(settings_.viewport.position + settings_.viewport.size, glm::vec2(0.0f), glm::vec2(1.0f));
  // Both edges are rounded, not the size, so viewports that share an edge meet without a gap. On
  // an 800 x 600 target, position (0.5, 0) and size (0.5, 0.25) give x 400 to 800 and y 0 to 150
  // from the top, returned as {400, 450, 400, 150}.
  const int x0 = static_cast<int>(std::lround(p0.x * size.x));
  const int x1 = static_cast<int>(std::lround(p1.x * size.x));
  // Top-left origin in, bottom-left out.
  const int yTop = static_cast<int>(std::lround(p0.y * size.y));
  const int yBottom = static_cast<int>(std::lround(p1.y * size.y));
  const int width = std::max(x1 - x0, 1);
  const int height = std::max(yBottom - yTop, 1);
  return {x0, targetSize.y - yTop - height, width, height};
}

bool Camera::isMainCamera() const { return gameObject().compareTag("MainCamera"); }

void Camera::onEnable() {
  if (RenderWorld* world = RenderWorld::of(engine())) world->add(*this);
}

void Camera::onDisable() {
  if (RenderWorld* world = RenderWorld::of(engine())) world->remove(*this);
}

}  // namespace bl
