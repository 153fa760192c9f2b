/*
 * Turns a path's local points into world positions, segment counts and a length, computed on each
 * call.
 */
#include "platform/paths/WaypointPath.h"

#include "platform/core/Transform.h"

namespace bl {

glm::vec3 WaypointPath::worldPoint(std::size_t index) const {
  // Wraps, so a closed path's last segment ends at point 0; needs at least one point.
  return transform().transformPoint(settings_.points[index % settings_.points.size()]);
}

std::size_t WaypointPath::segmentCount() const {
  const std::size_t n = settings_.points.size();
  if (n < 2) return 0;
  return settings_.closed ? n : n - 1;
}

float WaypointPath::length() const {
  float total = 0.0f;
  for (std::size_t i = 0; i < segmentCount(); ++i) total += glm::length(worldPoint(i + 1) - worldPoint(i));
  return total;
}

}  // namespace bl
