#include "content/autopilot/RoutePlan.h"

#include <algorithm>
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
      if (d < best) {
        best = d;
        bestSegment = i;
        bestPoint = q;
      }
    }
    for (std::size_t i = segment; i < bestSegment; ++i) current.push_back(route[i]);
    if (glm::length(bestPoint - current.back()) > 1e-3f) current.push_back(bestPoint);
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

}  // namespace bl::content
