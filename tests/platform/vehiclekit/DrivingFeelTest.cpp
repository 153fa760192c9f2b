// The feel of driving, as a player tries it: measured figures are printed and recorded as test properties.

#include <algorithm>
#include <cmath>
#include <iostream>

#include <gtest/gtest.h>

#include "platform/physics/WheelCollider.h"
#include "tests/support/VehicleFixture.h"

namespace bl {
namespace {

// Drives a bus and a car on flat ground and holds their measured performance to set ranges:
// acceleration, top speed, braking, cornering, ride height and reversing. The tests let the
// vehicle settle for a second, set an input that stays in force until the next one, and then step
// the simulation while sampling the controller and the transform. Figures are reported before they
// are checked, so a failed expectation still leaves its measurement in the output.
class DrivingFeelTest : public test::VehicleFixture {
 protected:
  void report(const std::string& name, double value, const char* unit) {
    RecordProperty(name, std::to_string(value));
    std::cout << "[ feel     ] " << name << " = " << value << " " << unit << "\n";
  }

  // On a 6 km straight, starting at its south end.
  GameObject& busOnStraight() {
    // The length matters: a minute at 90 km/h (25 m/s) covers 1.5 km, and the run must not end
    // beyond the ground's edge.
    makeGround({300, 1, 6000});
    GameObject& bus = makeBus({0, 0, -2900});
    runFor(1.0);
    return bus;
  }
};

TEST_F(DrivingFeelTest, BusAcceleratesToFiftyInEightToTenSeconds) {
  auto& vc = *busOnStraight().getComponent<VehicleController>();
  vc.setInput({.throttle = 1});
  const double seconds = runUntil([&] { return vc.forwardSpeedKmh() >= 50.0f; }, 30.0);
  report("bus_0_50_seconds", seconds, "s");
  EXPECT_GE(seconds, 8.0);
  EXPECT_LE(seconds, 10.0);
}

TEST_F(DrivingFeelTest, BusTopsOutNearNinety) {
  auto& vc = *busOnStraight().getComponent<VehicleController>();
  vc.setInput({.throttle = 1});
  runFor(60.0);
  float top = 0.0f;
  // The peak over 120 frames is taken after a minute of full throttle, so a brief dip, such as one
  // during a gear change, does not lower the result.
  for (int i = 0; i < 120; ++i) {
    runFrames(1);
    top = std::max(top, vc.forwardSpeedKmh());
  }
  report("bus_top_speed_kmh", top, "km/h");
  EXPECT_NEAR(top, 90.0f, 4.0f);
}

TEST_F(DrivingFeelTest, BusStopsFromFiftyInAboutThreeSeconds) {
  GameObject& bus = busOnStraight();
  auto& vc = *bus.getComponent<VehicleController>();
  vc.setInput({.throttle = 1});
  runUntil([&] { return vc.forwardSpeedKmh() >= 50.0f; }, 30.0);
  vc.setInput({.brake = 1});
  const glm::vec3 from = bus.transform().position();
  // Below 1 km/h counts as stopped. Shedding about 13.6 m/s in 2.5 to 3.5 s means a mean
  // deceleration of roughly 5.4 to 3.9 m/s².
  const double seconds = runUntil([&] { return vc.speedKmh() < 1.0f; }, 20.0);
  const float metres = glm::length(bus.transform().position() - from);
  report("bus_50_0_seconds", seconds, "s");
  report("bus_50_0_metres", metres, "m");
  EXPECT_GE(seconds, 2.5);
  EXPECT_LE(seconds, 3.5);
  runFor(2.0);
  EXPECT_LT(vc.speedKmh(), 0.1f);  // and it stays stopped: a bay sees a real stop
}

TEST_F(DrivingFeelTest, BusTurnsACityCornerAtThirtyWithoutRolling) {
  makeGround({2000, 1, 2000});
  GameObject& bus = makeBus();
  auto& vc = *bus.getComponent<VehicleController>();
  runFor(1.0);
  float minUp = 1.0f;
  float lowest = 1e9f;
  float highest = -1e9f;
  // Counts wheel-frames, not wheels: one wheel in the air for three frames adds 3.
  int wheelsOff = 0;
  float slowest = 1e9f;
  // The first 480 frames run straight to reach 30 km/h. Samples are taken only after that, so the
  // slow start cannot spoil the minimum speed.
  const int turnStart = 60 * 8;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    const float v = vc.forwardSpeedKmh();
    const bool turning = frame >= turnStart;
    // Proportional speed hold: full throttle up to about 26.7 km/h, 0.6 at 28 and none from 30.
    // The brake joins in only above 32, and the coasting gap between keeps the two from fighting
    // each other.
    vc.setInput({.throttle = std::clamp((30.0f - v) * 0.3f, 0.0f, 1.0f),
                 .brake = v > 32.0f ? 0.3f : 0.0f,
                 .steer = turning ? 1.0f : 0.0f});
    runFrames(1);
    if (!turning) continue;
    minUp = std::min(minUp, bus.transform().up().y);
    lowest = std::min(lowest, bus.transform().position().y);
    highest = std::max(highest, bus.transform().position().y);
    slowest = std::min(slowest, v);
    for (WheelCollider* w : vc.wheels()) wheelsOff += w->isGrounded() ? 0 : 1;
  }
  // The angle between the vehicle's up axis and vertical, so pitch counts as well as roll. The
  // clamp keeps a rounding error just above 1 from turning acos into NaN.
  const float rollDegrees = glm::degrees(std::acos(std::clamp(minUp, -1.0f, 1.0f)));
  report("bus_corner_max_tilt_degrees", rollDegrees, "deg");
  report("bus_corner_speed_kmh", vc.forwardSpeedKmh(), "km/h");
  report("bus_corner_wheel_frames_off_ground", wheelsOff, "");
  EXPECT_LT(rollDegrees, 5.0f);
  EXPECT_EQ(wheelsOff, 0);
  EXPECT_GT(slowest, 20.0f);
  EXPECT_LT(highest - lowest, 0.1f);
  // Measure the circle it drives.
  const glm::vec3 a = bus.transform().position();
  runFor(1.0);
  const glm::vec3 b = bus.transform().position();
  runFor(1.0);
  const glm::vec3 c = bus.transform().position();
  const float ab = glm::length(a - b);
  const float bc = glm::length(b - c);
  const float ca = glm::length(c - a);
  const float s = 0.5f * (ab + bc + ca);
  // Circumradius of the triangle through three points on the path: the product of the sides over
  // four times the area, with the area from Heron's formula. Sides 3, 4 and 5 give s = 6, area 6
  // and radius 60 / 24 = 2.5. The last input still holds the steering over while the points are
  // taken.
  const float radius = ab * bc * ca / (4.0f * std::sqrt(s * (s - ab) * (s - bc) * (s - ca)));
  report("bus_corner_radius_metres", radius, "m");
  EXPECT_LT(radius, 20.0f);
}

TEST_F(DrivingFeelTest, BusNeverSinksIntoOrJumpsOffFlatGround) {
  GameObject& bus = busOnStraight();
  auto& vc = *bus.getComponent<VehicleController>();
  float low = 1e9f;
  float high = -1e9f;
  for (int i = 0; i < 600; ++i) {
    runFrames(1);
    low = std::min(low, bus.transform().position().y);
    high = std::max(high, bus.transform().position().y);
  }
  report("bus_rest_height_spread_metres", high - low, "m");
  EXPECT_NEAR(low, 0.0f, 0.02f);
  EXPECT_LT(high - low, 0.01f);
  // The extremes from the rest phase are kept, so the driving spread below also covers any shift
  // away from the resting height.
  vc.setInput({.throttle = 1});
  int wheelsOff = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    runFrames(1);
    low = std::min(low, bus.transform().position().y);
    high = std::max(high, bus.transform().position().y);
    for (WheelCollider* w : vc.wheels()) wheelsOff += w->isGrounded() ? 0 : 1;
  }
  report("bus_driving_height_spread_metres", high - low, "m");
  EXPECT_LT(high - low, 0.15f);
  EXPECT_EQ(wheelsOff, 0);
}

TEST_F(DrivingFeelTest, BusReverses) {
  auto& vc = *busOnStraight().getComponent<VehicleController>();
  vc.setInput({.throttle = -1});
  runFor(6.0);
  report("bus_reverse_speed_after_6s_kmh", vc.forwardSpeedKmh(), "km/h");
  EXPECT_EQ(vc.gear(), -1);
  EXPECT_LT(vc.forwardSpeedKmh(), -10.0f);
  // Forward speed is negative in reverse, so this bound caps the reverse speed at 1 km/h over its
  // tuned top.
  EXPECT_GT(vc.forwardSpeedKmh(), -vc.tuning().reverseTopSpeedKmh - 1.0f);
}

TEST_F(DrivingFeelTest, CarIsClearlyQuicker) {
  makeGround({300, 1, 6000});
  GameObject& car = makeCar({0, 0, -2900});
  auto& vc = *car.getComponent<VehicleController>();
  runFor(1.0);
  vc.setInput({.throttle = 1});
  const double seconds = runUntil([&] { return vc.forwardSpeedKmh() >= 50.0f; }, 30.0);
  report("car_0_50_seconds", seconds, "s");
  EXPECT_LT(seconds, 5.0);
  // The time to 50 km/h, at most 5 s when the check above holds, plus these 40 s gives the 45 s in
  // the property's name.
  runFor(40.0);
  report("car_speed_after_45s_kmh", vc.forwardSpeedKmh(), "km/h");
  EXPECT_GT(vc.forwardSpeedKmh(), 120.0f);
}

}  // namespace
}  // namespace bl
