/*
 * Reshapes routes given as lists of ground-plane points. routeLegs() projects each stop onto the
 * part of the route still ahead and cuts there, so neighbouring legs share the cut point;
 * widenCorners() keeps the number of points and shifts only some of them. Both return new lists
 * and leave their input as it was.
 */
#include "content/autopilot/RoutePlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bl::content {

std::vector<std::vector<glm::vec2>> routeLegs(const std::vector<glm::vec2>& route,
                                              const std::vector<glm::vec2>& stops) {
  std::vector<std::vector<glm::vec2>> legs;
  if (route.size() < 2) return legs;
  std::vector<glm::vec2> current{route.front()};
  std::size_t segment = 1;  // the segment the current leg continues from
  for (const glm::vec2& stop : stops) {
    // The closest point on the remaining route.
    float best = std::numeric_limits<float>::max();
    std::size_t bestSegment = segment;
    glm::vec2 bestPoint = route[segment];
    for (std::size_t i = segment; i < route.size(); ++i) {
      const glm::vec2 a = route[i - 1];
      const glm::vec2 ab = route[i] - a;
      const float length2 = glm::dot(ab, ab);
      const float t = length2 < 1e-8f ? 0.0f : std::clamp(glm::dot(stop - a, ab) / length2, 0.0f, 1.0f);
      const glm::vec2 q = a + ab * t;
      const float d = glm::length(stop - q);
      // Strictly less, so of two equally close points the earlier one on the route wins.
      if (d < best) {
        best = d;
        bestSegment = i;
        bestPoint = q;
      }
    }
    for (std::size_t i = segment; i < bestSegment; ++i) current.push_back(route[i]);
    if (glm::length(bestPoint - current.back()) > 1e-3f) current.push_back(bestPoint);
    // A stop at the point where the leg starts, such as a repeated one, leaves a single point and
    // makes no leg. For the route (0,0), (10,0), (10,10) and a stop at (5,1), the cut is (5,0):
    // the legs are (0,0), (5,0) and (5,0), (10,0), (10,10).
    if (current.size() >= 2) {
      legs.push_back(current);
      current = {bestPoint};
    }
    segment = bestSegment;
  }
  for (std::size_t i = segment; i < route.size(); ++i) {
    if (glm::length(route[i] - current.back()) > 1e-3f) current.push_back(route[i]);
  }
  if (current.size() >= 2) legs.push_back(current);
  return legs;
}

std::vector<glm::vec2> widenCorners(const std::vector<glm::vec2>& route, float metres) {
  std::vector<glm::vec2> wide = route;
  // The cosine falls as the angle grows, so a dot product above this means a turn gentler than the
  // limit.
  const float sharp = std::cos(glm::radians(kWideTurnDegrees));
  for (std::size_t i = 1; i + 1 < route.size(); ++i) {
    const glm::vec2 in = route[i] - route[i - 1];
    const glm::vec2 out = route[i + 1] - route[i];
    if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) continue;
    const glm::vec2 a = glm::normalize(in);
    const glm::vec2 b = glm::normalize(out);
    // x right, z forward: a right turn has a negative cross product.
    if (glm::dot(a, b) > sharp || a.x * b.y - a.y * b.x >= 0.0f) continue;
    // Outwards is away from where the path turns: the way in, less the way out.
    const glm::vec2 outwards = a - b;
    if (glm::length(outwards) < 1e-3f) continue;
    // Going in along (0,1) and out along (1,0), outwards is (-1,1), so 2 metres moves the corner
    // by about (-1.41, 1.41). Directions come from the untouched route, so one moved corner does
    // not affect the next.
    wide[i] = route[i] + glm::normalize(outwards) * metres;
  }
  return wide;
}

}  // namespace bl::content
