#pragma once
// RouteDriver: the autopilot's driving brain. Given where the vehicle is and the route to follow, it says how much
// throttle, brake and steering to apply, like a careful driver: look ahead along the route, slow down before
// sharp turns, stop at the end. Pure computation; the autopilot feeds its output to the same inputs a player uses.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace bl::content {

struct DriveCommand {
  float throttle = 0.0f;  // 0..1 forward drive
  float brake = 0.0f;     // 0..1
  float steer = 0.0f;     // -1 (left) .. 1 (right)
  bool handbrake = false;
};

struct RouteDriverSettings {
  float cruiseKmh = 40.0f;
  float cornerKmh = 18.0f;        // speed for a right-angle turn
  float lookAheadMetres = 9.0f;   // steering target distance at rest; grows with speed
  float arriveMetres = 3.0f;      // how close the last point counts as reached
  float maxSteerDegrees = 35.0f;  // the vehicle's steering lock, to scale steering
};

class RouteDriver {
 public:
  explicit RouteDriver(std::vector<glm::vec2> route, RouteDriverSettings settings = {});

  // position and forward on the ground plane (x, z); speed signed (negative when reversing).
  DriveCommand drive(const glm::vec2& position, const glm::vec2& forward, float speedKmh);

  bool arrived() const { return arrived_; }
  std::size_t nextPoint() const { return next_; }
  // Metres left along the route from the given position.
  float remainingMetres(const glm::vec2& position) const;

 private:
  glm::vec2 pointAhead(const glm::vec2& position, float distance) const;
  float targetSpeedKmh(const glm::vec2& position) const;

  std::vector<glm::vec2> route_;
  RouteDriverSettings settings_;
  std::size_t next_ = 1;
  bool arrived_ = false;
};

}  // namespace bl::content
