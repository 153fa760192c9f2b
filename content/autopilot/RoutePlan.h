#pragma once
// RoutePlan: a level's route cut into legs that end at its bays, in driving order: the autopilot drives a leg,
// stops in the bay at its end, then takes the next. The last leg ends at the route's end (the destination).

#include <vector>

#include <glm/glm.hpp>

namespace bl::content {

// Each stop is cut at the route point closest to it, searching forward from the previous cut, so a route that
// passes a stop twice stops at the first pass after the previous stop. Legs have at least two points.
std::vector<std::vector<glm::vec2>> routeLegs(const std::vector<glm::vec2>& route, const std::vector<glm::vec2>& stops);

// The route with every sharp right turn (more than kWideTurnDegrees) moved `metres` outwards along its bisector: the
// line a driver towing a trailer takes, swinging wide so that the trailer, which cuts the corner, keeps off the
// kerb. Left turns already sweep the width of the junction; the ends and gentle bends (a curved road's many small
// turns) stay where they are too.
inline constexpr float kWideTurnDegrees = 40.0f;
std::vector<glm::vec2> widenCorners(const std::vector<glm::vec2>& route, float metres);

}  // namespace bl::content
