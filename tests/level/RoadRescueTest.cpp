// The rescue of a vehicle trapped against scenery: when the button shows, and where pressing it puts the vehicle.

#include <gtest/gtest.h>

#include "level/RoadRescue.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehiclekit/VehicleBuilder.h"
#include "platform/vehiclekit/VehicleController.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// SetUp builds the same scene for each test: a running level, a drivable bus facing a wall, and a
// RoadRescue that knows one straight route. The tests drive through the vehicle's input and let
// time pass.
class RoadRescueTest : public LevelFixture {
 protected:
  RoadRescue* rescue = nullptr;
  VehicleController* vehicle = nullptr;
  GameObject* button = nullptr;
  GameObject* wall = nullptr;

  void SetUp() override {
    LevelFixture::SetUp();
    // The level has to be started and its objective confirmed before anything else, because the
    // penalty is taken from its running clock.
    startLevel();
    confirmObjective();
    GameObject& ground = engine.createObject("ground");
    // The slab is 1 m thick and centred half a metre down, which puts its top at y = 0.
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<BoxCollider>(BoxColliderSettings{.size = {400.0f, 1.0f, 400.0f}});
    // A bus facing a wall 2 m ahead of its nose, on a road running north along x = 0.
    vehicle = buildVehicle(engine.activeScene(), {.name = "Driven", .position = {0.0f, 0.0f, 100.0f}})
                  .getComponent<VehicleController>();
    wall = &engine.createObject("wall");
    // With a depth of 1 m the near face is at z = 107.5, and with a height of 4 m the foot is
    // level with the ground.
    wall->transform().setPosition({0.0f, 2.0f, 108.0f});
    wall->addComponent<BoxCollider>(BoxColliderSettings{.size = {10.0f, 4.0f, 1.0f}});
    button = &engine.createObject("Reset To Road Button");
    rescue = &engine.createObject("Rescue").addComponent<RoadRescue>();
    rescue->resetButton = button;
    // Indexed by chapter, then level. The route points are x and z on the ground, here a straight
    // 200 m line north.
    rescue->routes = {{{{0.0f, 0.0f}, {0.0f, 200.0f}}}};  // chapter 0, level 1
    runFor(1.0);
  }

  glm::vec3 position() const { return vehicle->rigidbody()->position(); }
};

// After two seconds the bus is already slow against the wall but has not been so for long enough;
// another 3.5 seconds must pass the three-second limit.
TEST_F(RoadRescueTest, AVehicleHeldAgainstAWallAtFullThrottleGetsTheButtonAfterThreeSeconds) {
  vehicle->setInput({.throttle = 1.0f});
  runFor(2.0);  // reaches the wall and pushes
  ASSERT_LT(vehicle->speedKmh(), RoadRescue::kTrappedSpeedKmh);
  EXPECT_FALSE(button->activeSelf());
  runFor(3.5);
  EXPECT_TRUE(rescue->trapped());
  EXPECT_TRUE(button->activeSelf());
  EXPECT_LT(vehicle->speedKmh(), RoadRescue::kTrappedSpeedKmh) << "the full throttle goes nowhere";
}

TEST_F(RoadRescueTest, PressingItPutsTheVehicleOnTheRouteAFewMetresBackAndCostsFiveSeconds) {
  vehicle->setInput({.throttle = 1.0f});
  runFor(6.0);
  ASSERT_TRUE(button->activeSelf());
  const float stuckAt = position().z;
  // Turned aside and off the road first, as a trapped vehicle often is.
  vehicle->rigidbody()->teleport({3.0f, 0.3f, stuckAt}, glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 1, 0)));
  runFrames(1);
  // Read with no frame between it and the press, so the difference is the penalty alone and not
  // time that ran on.
  const float clock = level->totalTime;
  rescue->ResetToRoad();
  EXPECT_NEAR(level->totalTime, clock - RoadRescue::kPenaltySeconds, 1e-3f);
  EXPECT_FALSE(button->activeSelf());
  // Full throttle is still set from the start of the test; left on, it would drive the bus away
  // from the point checked below.
  vehicle->setInput({});
  runFrames(2);
  EXPECT_NEAR(position().x, 0.0f, 0.05f);
  // The route runs along z, so the nearest point has the same z as the bus, and going back only
  // lowers it.
  EXPECT_NEAR(position().z, stuckAt - RoadRescue::kBackMetres, 0.1f);
  EXPECT_GT(glm::dot(vehicle->transform().forward(), glm::vec3(0, 0, 1)), 0.999f) << "faces along the route";
  EXPECT_LT(vehicle->speedKmh(), 0.5f);
  EXPECT_FALSE(rescue->trapped());
}

// Each case lacks something a trapped vehicle has: throttle, full throttle, freedom from the level
// or the handbrake, or standing still. Eight seconds is well past the three-second limit.
TEST_F(RoadRescueTest, NoButtonForAVehicleThatIsNotTrapped) {
  struct Case {
    const char* what;
    VehicleInput input;
    bool frozen;
  } cases[] = {
      {"standing with no throttle", {}, false},
      {"easing into the wall at part throttle", {.throttle = 0.5f}, false},
      {"frozen by the level at full throttle", {.throttle = 1.0f}, true},
      {"held by its handbrake at full throttle", {.throttle = 1.0f, .handbrake = true}, false},
      {"driving freely at full throttle", {.throttle = 1.0f, .steer = 1.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the steering case starts at z = 40, where it has room to circle without meeting the
    // wall.
    vehicle->resetVehicleAt({0.0f, 0.0f, c.input.steer != 0.0f ? 40.0f : 100.0f}, 0.0f);
    vehicle->rigidbody()->setKinematic(c.frozen);
    vehicle->setInput(c.input);
    runFor(8.0);
    EXPECT_FALSE(button->activeSelf());
    // Unfrozen again so that the next case starts with a body that can move.
    vehicle->rigidbody()->setKinematic(false);
  }
}

// The position is projected onto the route and moved back along it by 6 m. From (4, 30) the
// nearest point is (0, 30), giving (0, 24). From (3, 53) it is (3, 50): 3 m are used up to the
// corner and 3 m on the first leg, giving (0, 47). Near the start the result stops at the first
// point.
TEST(RoadRescuePose, GoesBackAlongTheRouteFromItsNearestPoint) {
  const std::vector<glm::vec2> route{{0.0f, 0.0f}, {0.0f, 50.0f}, {50.0f, 50.0f}};
  struct Case {
    const char* what;
    glm::vec2 at;
    glm::vec2 point;
    float yawDegrees;
  } cases[] = {
      {"beside the first leg", {4.0f, 30.0f}, {0.0f, 24.0f}, 0.0f},
      {"near the start: no further back than it", {-2.0f, 3.0f}, {0.0f, 0.0f}, 0.0f},
      {"just past the corner: back round it", {3.0f, 53.0f}, {0.0f, 47.0f}, 0.0f},
      {"along the second leg", {30.0f, 45.0f}, {24.0f, 50.0f}, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoadRescue::Pose pose = RoadRescue::poseOnRoute(route, c.at, 6.0f);
    EXPECT_NEAR(pose.point.x, c.point.x, 1e-3f);
    EXPECT_NEAR(pose.point.y, c.point.y, 1e-3f);
    // The heading belongs to the leg on which the point lands. The corner case begins beside the
    // eastward leg but ends on the northward one, so it expects 0 and not 90.
    EXPECT_NEAR(glm::degrees(pose.yawRadians), c.yawDegrees, 1e-2f);
  }
}

}  // namespace
}  // namespace bl::test
