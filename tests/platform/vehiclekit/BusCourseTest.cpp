// The done-criterion: a bus drives round a square of roads and through a bus-stop trigger, is frozen and
// released, and reverses, all headless through the same controller a player uses.

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/WheelCollider.h"
#include "platform/vehiclekit/MobileInput.h"
#include "tests/support/VehicleFixture.h"

namespace bl {
namespace {

using test::EventLog;
using ::testing::ElementsAre;

class BusCourseTest : public test::VehicleFixture {
 protected:
  static constexpr float kHalf = 60.0f;  // the square's roads run along x, z = ±60
  std::vector<std::string> log;

  void SetUp() override {
    VehicleFixture::SetUp();
    // The verge lies 5 cm below the roads, so a wheel that leaves the road is seen on it.
    makeGround({400, 1, 400}, "verge").transform().setPosition({0, -0.55f, 0});
    // Four roads, flush with the verge (their tops at y = 0), 8 m wide.
    const float length = 2.0f * kHalf + 8.0f;
    for (int i = 0; i < 4; ++i) {
      GameObject& road = engine.createObject("road " + std::to_string(i));
      const bool alongX = i % 2 == 0;
      const float offset = i < 2 ? -kHalf : kHalf;
      road.transform().setPosition(alongX ? glm::vec3(0, -0.5f, offset) : glm::vec3(offset, -0.5f, 0));
      road.addComponent<BoxCollider>(
          BoxColliderSettings{.size = alongX ? glm::vec3(length, 1, 8) : glm::vec3(8, 1, length)});
    }
    // A bus stop on the east road.
    GameObject& stop = engine.createObject("bus stop");
    stop.transform().setPosition({kHalf, 1.5f, 0});
    stop.addComponent<BoxCollider>(BoxColliderSettings{.size = {6, 3, 14}, .isTrigger = true});
    stop.addComponent<EventLog>(log, "stop");
  }

  // Steers at a point ahead on the route and holds a speed. The route goes anticlockwise seen from above (+X east,
  // +Z north): the south road eastwards first.
  VehicleInput steerTowards(const VehicleController& vc, const Transform& bus, const glm::vec3& target, float kmh) {
    const glm::vec3 to = target - bus.position();
    const glm::vec3 forward = bus.forward();
    const float angle = std::atan2(glm::cross(forward, glm::normalize(glm::vec3(to.x, 0, to.z))).y,
                                   glm::dot(forward, glm::normalize(glm::vec3(to.x, 0, to.z))));
    // A positive cross().y means the target lies to the right (+Y turns +Z towards +X).
    const float v = vc.forwardSpeedKmh();
    return {.throttle = std::clamp((kmh - v) * 0.25f, 0.0f, 1.0f),
            .brake = v > kmh + 4.0f ? 0.5f : 0.0f,
            .steer = std::clamp(angle / glm::radians(vc.tuning().steeringLockDegrees) * 2.0f, -1.0f, 1.0f)};
  }
};

TEST_F(BusCourseTest, DrivesTheSquareThroughTheStopThenIsFrozenReleasedAndReversed) {
  GameObject& bus = makeBus({-kHalf + 10, 0, -kHalf}, 90.0f);  // on the south road, heading east
  VehicleController& vc = *bus.getComponent<VehicleController>();
  Rigidbody& rb = *bus.getComponent<Rigidbody>();
  runFor(1.0);

  // Pure pursuit along the roads' centre lines: the corners, then back to the start.
  const std::vector<glm::vec3> route = {{-kHalf + 10, 0, -kHalf}, {kHalf, 0, -kHalf},  {kHalf, 0, kHalf},
                                        {-kHalf, 0, kHalf},       {-kHalf, 0, -kHalf}, {-kHalf + 12, 0, -kHalf}};
  std::size_t segment = 0;
  auto pointAlong = [&](std::size_t from, float distance) {
    for (std::size_t i = from; i + 1 < route.size(); ++i) {
      const float length = glm::length(route[i + 1] - route[i]);
      if (distance <= length) return route[i] + (route[i + 1] - route[i]) * (distance / length);
      distance -= length;
    }
    return route.back();
  };
  float minUp = 1.0f;
  int wheelFramesOffRoad = 0;
  float fastest = 0.0f;
  double seconds = 0.0;
  while (seconds < 150.0) {
    const glm::vec3 p = bus.transform().position();
    const glm::vec3 a = route[segment];
    const glm::vec3 b = route[segment + 1];
    const float length = glm::length(b - a);
    const float along = glm::dot(glm::vec3(p.x, 0, p.z) - a, (b - a) / length);
    if (along > length - 4.0f && segment + 2 < route.size()) {
      ++segment;
      continue;
    }
    if (segment + 2 == route.size() && along >= length) break;
    const float toCorner = length - along;
    const bool lastStraight = segment + 2 == route.size();
    const float kmh = lastStraight ? 12.0f : (toCorner < 22.0f ? 20.0f : 35.0f);
    vc.setInput(steerTowards(vc, bus.transform(), pointAlong(segment, along + 11.0f), kmh));
    runFrames(1);
    seconds += test::kFrameSeconds;
    minUp = std::min(minUp, bus.transform().up().y);
    fastest = std::max(fastest, vc.forwardSpeedKmh());
    for (WheelCollider* w : vc.wheels()) {
      const auto hit = w->groundHit();
      if (!hit || hit->collider->gameObject().name().rfind("road", 0) != 0) ++wheelFramesOffRoad;
    }
  }
  RecordProperty("lap_seconds", std::to_string(seconds));
  EXPECT_LT(seconds, 150.0) << "the lap was not finished";
  EXPECT_NEAR(bus.transform().position().x, -kHalf + 12, 1.0f);
  EXPECT_NEAR(bus.transform().position().z, -kHalf, 1.0f);
  EXPECT_GT(minUp, 0.95f);
  EXPECT_GT(fastest, 30.0f);
  EXPECT_EQ(wheelFramesOffRoad, 0);
  // Through the stop once: the stop saw the bus's body (tag "Bus") come and go.
  EXPECT_THAT(log, ElementsAre("stop:enter:Body", "stop:exit:Body"));
  EXPECT_EQ(engine.find("bus stop")->getComponent<EventLog>()->others.front()->gameObject().tag(), "Bus");

  // Stop, freeze with the accelerator held, release.
  vc.setInput({.brake = 1});
  runUntil([&] { return vc.speedKmh() < 0.5f; }, 10.0);
  MobileInput& mobile = engine.createObject("controls").addComponent<MobileInput>();
  vc.setInput({});
  rb.setKinematic(true);
  mobile.setAcceleratePressed(true);
  const glm::vec3 frozenAt = bus.transform().position();
  runFor(3.0);
  EXPECT_EQ(bus.transform().position(), frozenAt);
  EXPECT_EQ(published.back(), 0.0f);
  rb.setKinematic(false);
  runFor(2.0);
  EXPECT_GT(vc.forwardSpeedKmh(), 3.0f);
  const glm::vec3 driven = bus.transform().position();
  EXPECT_GT(glm::length(driven - frozenAt), 1.0f);

  // The gear button: reverse.
  mobile.setThrottleDirectionFactor(-1.0f);
  runFor(6.0);
  EXPECT_EQ(vc.gear(), -1);
  EXPECT_LT(vc.forwardSpeedKmh(), -5.0f);
  const glm::vec3 reversed = bus.transform().position();
  EXPECT_LT(glm::dot(reversed - driven, bus.transform().forward()), -5.0f);
  EXPECT_GT(published.back(), 5.0f);
}

}  // namespace
}  // namespace bl
