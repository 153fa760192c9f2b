#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/RouteDriver.h"

namespace bl::content {
namespace {

// A point-mass car with a bicycle steering model: enough to see whether the driver follows a route and stops.
struct ToyCar {
  glm::vec2 position{0.0f};
  float headingRadians = 0.0f;  // 0 faces +z; positive turns towards +x
  float speedMs = 0.0f;

  glm::vec2 forward() const { return {std::sin(headingRadians), std::cos(headingRadians)}; }
  void step(const DriveCommand& c, float dt) {
    speedMs += (c.throttle * 1.6f - c.brake * 5.0f * (speedMs > 0 ? 1.0f : 0.0f)) * dt;
    speedMs = std::max(speedMs, 0.0f);
    const float wheelbase = 6.0f;
    headingRadians += speedMs / wheelbase * std::tan(glm::radians(35.0f) * c.steer) * dt;
    position += forward() * speedMs * dt;
  }
};

TEST(RouteDriverTest, FollowsASquareOfStreetsAndStopsAtTheEnd) {
  const std::vector<glm::vec2> route{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {40, 0}};
  RouteDriver driver(route);
  ToyCar car;
  float worstOffRoute = 0.0f;
  float topKmh = 0.0f;
  for (int frame = 0; frame < 60 * 120 && !(driver.arrived() && car.speedMs < 0.1f); ++frame) {
    car.step(driver.drive(car.position, car.forward(), car.speedMs * 3.6f), 1.0f / 60.0f);
    topKmh = std::max(topKmh, car.speedMs * 3.6f);
    // Distance to the nearest segment of the square.
    float nearest = 1e9f;
    for (std::size_t i = 1; i < route.size(); ++i) {
      const glm::vec2 ab = route[i] - route[i - 1];
      const float t = std::clamp(glm::dot(car.position - route[i - 1], ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::length(car.position - (route[i - 1] + ab * t)));
    }
    worstOffRoute = std::max(worstOffRoute, nearest);
  }
  EXPECT_TRUE(driver.arrived());
  EXPECT_LT(car.speedMs, 0.1f);
  EXPECT_LT(glm::length(car.position - route.back()), 4.0f);
  EXPECT_LT(worstOffRoute, 5.0f) << "cuts corners by more than half a lane";
  EXPECT_GT(topKmh, 25.0f) << "crawls";
}

TEST(RouteDriverTest, SteersTowardsTheSideOfTheTarget) {
  RouteDriver driver({{0, 0}, {0, 50}});
  EXPECT_GT(driver.drive({-3, 0}, {0, 1}, 10).steer, 0.0f) << "left of the line: steer right";
  RouteDriver other({{0, 0}, {0, 50}});
  EXPECT_LT(other.drive({3, 0}, {0, 1}, 10).steer, 0.0f) << "right of the line: steer left";
}

}  // namespace
}  // namespace bl::content
