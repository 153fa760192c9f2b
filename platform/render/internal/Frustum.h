#pragma once
// Internal: view-volume culling. Planes come from a GL clip-space matrix (depth -1..1); a sphere or box is kept when
// it is at least partly inside.

#include <array>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace bl {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);

  bool intersectsSphere(const glm::vec3& centre, float radius) const;
  bool intersectsBox(const Bounds& box) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace bl
