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

// The cautious style on the same square, with its late steering: it still keeps to the lane, never passes its top
// speed, and is slower through the corners than the normal style.
TEST(RouteDriverTest, CautiousStyleKeepsItsSpeedsWithItsReactionDelay) {
  const std::vector<glm::vec2> route{{0, 0}, {0, 200}, {200, 200}, {200, 0}, {140, 0}};
  struct Run {
    float topKmh = 0.0f;
    float cornerKmh = 0.0f;  // the fastest within 8 m of a corner
    float worstOffRoute = 0.0f;
    bool arrived = false;
  };
  auto drive = [&route](DrivingStyle style) {
    const DrivingStyleSettings settings = drivingStyleSettings(style, 35.0f);
    RouteDriver driver(route, settings.route);
    ReactionDelay delay(settings.steerReactionSeconds);
    ToyCar car;
    Run run;
    for (int frame = 0; frame < 60 * 240 && !(driver.arrived() && car.speedMs < 0.1f); ++frame) {
      DriveCommand command = driver.drive(car.position, car.forward(), car.speedMs * 3.6f);
      command.steer = delay.push(frame / 60.0, command.steer);
      car.step(command, 1.0f / 60.0f);
      run.topKmh = std::max(run.topKmh, car.speedMs * 3.6f);
      float nearest = 1e9f;
      for (std::size_t i = 1; i < route.size(); ++i) {
        const glm::vec2 ab = route[i] - route[i - 1];
        const float t = std::clamp(glm::dot(car.position - route[i - 1], ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(car.position - (route[i - 1] + ab * t)));
        if (i + 1 < route.size() && glm::length(car.position - route[i]) < 8.0f) {
          run.cornerKmh = std::max(run.cornerKmh, car.speedMs * 3.6f);
        }
      }
      run.worstOffRoute = std::max(run.worstOffRoute, nearest);
    }
    run.arrived = driver.arrived();
    return run;
  };
  const Run normal = drive(DrivingStyle::Normal);
  const Run cautious = drive(DrivingStyle::Cautious);
  EXPECT_TRUE(cautious.arrived);
  EXPECT_LT(cautious.topKmh, 41.0f);
  EXPECT_GT(cautious.topKmh, 35.0f) << "reaches its town speed on a 200 m street";
  EXPECT_LT(cautious.cornerKmh, 30.0f);
  EXPECT_LT(cautious.cornerKmh, normal.cornerKmh) << "brakes earlier for a corner";
  EXPECT_LT(cautious.worstOffRoute, 5.0f) << "its late steering leaves the lane";
}

TEST(RouteDriverTest, ReactionDelayHandsOnWhatCameItsDelayEarlier) {
  ReactionDelay delay(0.4);
  // At 60 frames a second a value pushed at frame n comes out at frame n + 24.
  const struct {
    int frame;
    float pushed;
    float expected;
  } cases[] = {
      {0, 1.0f, 1.0f},    // nothing older yet: the first value
      {10, 2.0f, 1.0f},   // still the first
      {24, 3.0f, 1.0f},   // frame 0's, exactly 0.4 s old
      {34, 4.0f, 2.0f},   // frame 10's
      {58, 5.0f, 4.0f},   // frame 34's; frame 24's is older
      {200, 6.0f, 5.0f},  // a long pause: the newest value old enough
  };
  for (const auto& c : cases) EXPECT_EQ(delay.push(c.frame / 60.0, c.pushed), c.expected) << "frame " << c.frame;
  ReactionDelay none(0.0);
  EXPECT_EQ(none.push(0.0, 1.0f), 1.0f);
  EXPECT_EQ(none.push(1.0 / 60.0, -1.0f), -1.0f) << "no delay hands on at once";
}

TEST(RouteDriverTest, DrivingStylesByName) {
  EXPECT_EQ(parseDrivingStyle("normal"), DrivingStyle::Normal);
  EXPECT_EQ(parseDrivingStyle("cautious"), DrivingStyle::Cautious);
  EXPECT_EQ(parseDrivingStyle("fast"), std::nullopt);
  EXPECT_EQ(drivingStyleName(DrivingStyle::Cautious), "cautious");
}

TEST(RouteDriverTest, SteersTowardsTheSideOfTheTarget) {
  RouteDriver driver({{0, 0}, {0, 50}});
  EXPECT_GT(driver.drive({-3, 0}, {0, 1}, 10).steer, 0.0f) << "left of the line: steer right";
  RouteDriver other({{0, 0}, {0, 50}});
  EXPECT_LT(other.drive({3, 0}, {0, 1}, 10).steer, 0.0f) << "right of the line: steer left";
}

}  // namespace
}  // namespace bl::content
