#pragma once
// RoutePlan: a level's route cut into legs that end at its bays, in driving order: the autopilot drives a leg,
// stops in the bay at its end, then takes the next. The last leg ends at the route's end (the destination).

#include <vector>

#include <glm/glm.hpp>

namespace bl::content {

// Each stop is cut at the route point closest to it, searching forward from the previous cut, so a route that
// passes a stop twice stops at the first pass after the previous stop. Legs have at least two points.
std::vector<std::vector<glm::vec2>> routeLegs(const std::vector<glm::vec2>& route, const std::vector<glm::vec2>& stops);

}  // namespace bl::content
