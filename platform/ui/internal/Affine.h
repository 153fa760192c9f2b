#pragma once
// 2D affine maps as glm::mat3 (column-major, homogeneous) for UI layout. UI nodes only use their transform's XY
// position, the XY projection of their rotation and their XY scale, so a zero depth scale or a tilt never makes the
// map singular through Z.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace bl::ui_detail {

inline glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
  const glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}

inline glm::mat3 translation(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

inline glm::mat3 scaling(glm::vec2 s) {
  glm::mat3 m(1.0f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}

// A transform's local map seen from the front: its rotation applied to the X and Y axes, projected on the screen.
inline glm::mat3 localMatrix(const Transform& t) {
  const glm::quat& q = t.localRotation();
  const glm::vec3 s = t.localScale();
  const glm::vec3 x = q * glm::vec3(s.x, 0.0f, 0.0f);
  const glm::vec3 y = q * glm::vec3(0.0f, s.y, 0.0f);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(x.x, x.y, 0.0f);
  m[1] = glm::vec3(y.x, y.y, 0.0f);
  m[2] = glm::vec3(t.localPosition().x, t.localPosition().y, 1.0f);
  return m;
}

// Nearly singular maps (an element scaled to nothing) have no inverse: nothing can hit them.
inline bool invertible(const glm::mat3& m) { return std::abs(glm::determinant(m)) > 1e-8f; }

}  // namespace bl::ui_detail
