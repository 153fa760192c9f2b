/*
 * Takes the six clipping planes from a matrix and tests shapes against them one by one. A shape is
 * rejected only when wholly outside a single plane, so one near a corner may be kept although it
 * is outside the volume.
 */
#include "platform/render/internal/Frustum.h"

namespace bl {

Frustum::Frustum(const glm::mat4& m) {
  // glm indexes column first, so a row takes one element from each column.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // Clip space keeps -w <= x <= w, so row3 + row0 is the left plane and row3 - row0 the right; y
  // and z follow.
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // Unit normals make the plane value a true distance, comparable with a radius.
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

bool Frustum::intersectsBox(const Bounds& box) const {
  for (const glm::vec4& p : planes_) {
    // The corner furthest along the plane's normal.
    const glm::vec3 corner(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                           p.z >= 0.0f ? box.max.z : box.min.z);
    if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace bl
