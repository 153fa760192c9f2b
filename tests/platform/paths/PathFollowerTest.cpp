/*
 * Drives a path follower through the test engine and checks where it stands, which way it faces
 * and which waypoint it heads for. The tests put a path and a follower on separate objects, let
 * simulated time pass, then compare the position with speed times seconds; the tolerances leave
 * room for time advancing in frames. Pausing, waiting and disabling must each hold the follower
 * without losing its place. Other cases change the path midway, start partway along, end or loop,
 * push physics bodies, and use paths with no length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/PhysicsFixture.h"

namespace bl {
namespace {

using test::EventLog;
using ::testing::ElementsAre;

class PathFollowerTest : public test::PhysicsFixture {
 protected:
  // The points are taken by value and moved into the settings, so a caller can pass a braced list.
  // The returned reference belongs to an engine object, not to the test.
  WaypointPath& makePath(std::vector<glm::vec3> points, bool closed = false, const std::string& name = "path") {
    return engine.createObject(name).addComponent<WaypointPath>(WaypointPathSettings{std::move(points), closed});
  }
  // The position is set before the path is given, so the follower starts from there. With a null
  // path it waits until the test supplies one.
  PathFollower& makeFollower(WaypointPath* path, const PathFollowerSettings& settings = {},
                             const glm::vec3& at = {0, 0, 0}) {
    GameObject& object = engine.createObject("follower");
    object.transform().setPosition(at);
    PathFollower& follower = object.addComponent<PathFollower>(settings);
    follower.setPath(path);
    return follower;
  }
  glm::vec3 where(const PathFollower& f) const { return f.transform().position(); }
};

TEST_F(PathFollowerTest, MovesAlongThePathAtItsSpeedFacingWhereItGoes) {
  WaypointPath& path = makePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  // A turn rate of zero still gives the exact headings expected below, so zero means facing the
  // new direction at once, not being unable to turn.
  PathFollower& f = makeFollower(&path, {.speed = 2.0f, .turnDegreesPerSecond = 0.0f});
  // 2 units a second for 2.5 s is 5 units, halfway along the first leg.
  runFor(2.5);
  EXPECT_NEAR(where(f).x, 5.0f, 0.05f);
  EXPECT_NEAR(where(f).z, 0.0f, 1e-4f);
  EXPECT_NEAR(f.transform().eulerAngles().y, 90.0f, 0.1f);  // facing +X
  runFor(4.0);                                              // 13 units: 3 along the second leg
  EXPECT_NEAR(where(f).x, 10.0f, 1e-4f);
  EXPECT_NEAR(where(f).z, 3.0f, 0.05f);
  EXPECT_NEAR(f.transform().eulerAngles().y, 0.0f, 0.1f);  // facing +Z
  // The target is the index of the point at the end of the current leg, here the last one.
  EXPECT_EQ(f.targetWaypoint(), 2);
}

TEST_F(PathFollowerTest, PausedAndResumedItContinuesFromWhereItStopped) {
  WaypointPath& path = makePath({{0, 0, 0}, {100, 0, 0}});
  PathFollower& f = makeFollower(&path, {.speed = 4.0f});
  runFor(2.0);
  f.pause();
  const glm::vec3 stopped = where(f);
  runFor(3.0);
  // Exact equality is meant: a paused follower is not moved at all.
  EXPECT_EQ(where(f), stopped);
  EXPECT_FALSE(f.isMoving());
  f.resume();
  runFor(1.0);
  // One second at 4 units a second. Had the three paused seconds been made up on resuming, it
  // would be 16 units on instead.
  EXPECT_NEAR(where(f).x, stopped.x + 4.0f, 0.1f);
}

TEST_F(PathFollowerTest, TheWaitingMarkHoldsSeparatelyFromPause) {
  WaypointPath& path = makePath({{0, 0, 0}, {100, 0, 0}});
  PathFollower& f = makeFollower(&path, {.speed = 4.0f});
  runFor(1.0);
  f.setWaiting(true);
  // Both holds are now set. Lifting the pause alone must leave the waiting mark in force.
  f.pause();
  const glm::vec3 held = where(f);
  f.resume();  // still waiting
  runFor(1.0);
  EXPECT_EQ(where(f), held);
  f.setWaiting(false);
  runFor(1.0);
  EXPECT_NEAR(where(f).x, held.x + 4.0f, 0.1f);
}

TEST_F(PathFollowerTest, DisabledItStaysAndEnabledItCarriesOn) {
  WaypointPath& path = makePath({{0, 0, 0}, {100, 0, 0}});
  PathFollower& f = makeFollower(&path, {.speed = 2.0f});
  // Disabled before the first frame, so the path is set but nothing has moved yet.
  f.setEnabled(false);
  runFor(1.0);
  EXPECT_EQ(where(f), glm::vec3(0.0f));
  f.setEnabled(true);
  runFor(1.0);
  EXPECT_NEAR(where(f).x, 2.0f, 0.05f);
  f.setEnabled(false);
  runFor(1.0);
  f.setEnabled(true);
  runFor(1.0);
  // Enabled for two of the four seconds, at 2 units a second: 4 units. Disabled time adds nothing.
  EXPECT_NEAR(where(f).x, 4.0f, 0.05f);
}

TEST_F(PathFollowerTest, SetPathStartsAlongTheNewPathFromWhereItIs) {
  WaypointPath& first = makePath({{0, 0, 0}, {100, 0, 0}}, false, "first");
  WaypointPath& second = makePath({{10, 0, 10}, {10, 0, 50}}, false, "second");
  PathFollower& f = makeFollower(&first, {.speed = 5.0f});
  runFor(2.0);  // at x = 10
  f.setPath(&second);
  // The new path begins at z = 10, ten units from where the follower stands, so at this speed it
  // takes the next ten seconds to reach it.
  f.setSpeed(1.0f);
  EXPECT_EQ(f.targetWaypoint(), -1);  // moving to the path first
  runFor(10.0);
  EXPECT_NEAR(where(f).x, 10.0f, 0.05f);
  EXPECT_NEAR(where(f).z, 10.0f, 0.05f);
  runFor(5.0);
  EXPECT_NEAR(where(f).z, 15.0f, 0.1f);
  EXPECT_EQ(f.targetWaypoint(), 1);
}

TEST_F(PathFollowerTest, SetPathAtStartsPartOfTheWayAlongFacingOn) {
  WaypointPath& path = makePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 30}});
  // The path is 10 + 30 = 40 units long. 15 falls 5 units into the second leg; -3 is held to the
  // start and 99 to the end, where the follower keeps the last leg's heading and target.
  const struct {
    float metres;
    glm::vec3 at;
    float yaw;
    int target;
  } cases[] = {{4.0f, {4, 0, 0}, 90.0f, 1},
               {15.0f, {10, 0, 5}, 0.0f, 2},
               {-3.0f, {0, 0, 0}, 90.0f, 1},
               {99.0f, {10, 0, 30}, 0.0f, 2}};
  for (const auto& c : cases) {
    // Starting well off the path shows that the position comes from setPathAt itself, as no frame
    // runs before the checks.
    PathFollower& f = makeFollower(nullptr, {.speed = 2.0f}, {50, 0, 50});
    f.setPathAt(&path, c.metres);
    EXPECT_NEAR(glm::length(where(f) - c.at), 0.0f, 1e-4f) << c.metres;
    EXPECT_NEAR(f.transform().eulerAngles().y, c.yaw, 0.1f) << c.metres;
    EXPECT_EQ(f.targetWaypoint(), c.target) << c.metres;
  }
  // It goes on from there, not from the first point.
  PathFollower& f = makeFollower(nullptr, {.speed = 2.0f});
  // 12 units along is z = 2 on the second leg, and a second at speed 2 brings it to z = 4.
  f.setPathAt(&path, 12.0f);
  runFor(1.0);
  EXPECT_NEAR(where(f).z, 4.0f, 0.05f);
}

TEST_F(PathFollowerTest, AtTheEndItStopsOrLoops) {
  int ends = 0;
  std::vector<int> reached;
  WaypointPath& open = makePath({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  PathFollower& stopper = makeFollower(&open, {.speed = 4.0f});
  stopper.onPathEnd = [&] { ++ends; };
  stopper.onWaypointReached = [&](int i) { reached.push_back(i); };
  // The 8 units take 2 s. The 3 s left over would show an end callback that fires more than once.
  runFor(5.0);
  EXPECT_TRUE(stopper.finished());
  EXPECT_EQ(ends, 1);
  EXPECT_THAT(reached, ElementsAre(1, 2));  // it started on waypoint 0
  EXPECT_NEAR(where(stopper).z, 4.0f, 1e-4f);

  // Looping on an open path returns to the first point without driving the gap. Travelling the 5.7
  // units back from the last point would leave it on the diagonal after 9 units, not at x = 1 on
  // the first leg.
  PathFollower& looper = makeFollower(&open, {.speed = 4.0f, .end = PathEnd::Loop});
  runFor(2.25);  // 9 units: round once (8) and 1 along the first leg again
  EXPECT_FALSE(looper.finished());
  EXPECT_NEAR(where(looper).x, 1.0f, 0.1f);
  EXPECT_NEAR(where(looper).z, 0.0f, 1e-3f);

  // Closing the path adds a leg from the last point to the first, so the follower goes round even
  // with the default end setting.
  WaypointPath& ring = makePath({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true, "ring");
  PathFollower& rounder = makeFollower(&ring, {.speed = 4.0f});
  runFor(4.25);  // 17 units: round the 16-unit ring once, 1 beyond the start
  EXPECT_NEAR(where(rounder).x, 1.0f, 0.1f);
  EXPECT_NEAR(where(rounder).z, 0.0f, 1e-3f);
}

TEST_F(PathFollowerTest, AFollowerWithAKinematicBodyIsSeenByTriggersAndPushesBodies) {
  std::vector<std::string> log;
  makeGround();
  GameObject& gate = engine.createObject("gate");
  gate.transform().setPosition({10, 1, 0});
  // The trigger reaches from x = 9 to 11, so a car driving from 0 to 30 passes right through it
  // and must be logged once going in and once coming out.
  gate.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 2, 4}, .isTrigger = true});
  gate.addComponent<EventLog>(log, "gate");
  GameObject& crate = makeBox("crate", {20, 0.5f, 0}, {.mass = 5});
  WaypointPath& road = makePath({{0, 1, 0}, {40, 1, 0}});
  PathFollower& car = makeFollower(&road, {.speed = 5.0f}, {0, 1, 0});
  car.gameObject().addComponent<BoxCollider>(BoxColliderSettings{.size = {1.5f, 1.0f, 1.5f}});
  // Being kinematic, the car keeps to the path and is not slowed by the crate it hits.
  car.gameObject().addComponent<Rigidbody>(RigidbodySettings{.mass = 1000, .isKinematic = true});
  runFor(6.0);
  EXPECT_THAT(log, ElementsAre("gate:enter:follower", "gate:exit:follower"));
  // The car stops at x = 30 with its front at 30.75, so a crate still ahead of it has its centre
  // beyond that.
  EXPECT_GT(crate.transform().position().x, 30.5f);  // shoved along ahead of the car
}

TEST_F(PathFollowerTest, APathOfOnePointOrCoincidentPointsNeverHangs) {
  // A single point makes no leg. The follower covers the 4.2 units to it in under half a second
  // and then has nowhere to go.
  WaypointPath& dot = makePath({{3, 0, 3}});
  PathFollower& f = makeFollower(&dot, {.speed = 10.0f});
  runFor(1.0);
  EXPECT_NEAR(glm::length(where(f) - glm::vec3(3, 0, 3)), 0.0f, 1e-4f);
  // A closed path with no length is the hard case: using up the frame's distance leg by leg would
  // go round for ever, since no leg uses any of it.
  WaypointPath& same = makePath({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, true, "same");
  PathFollower& g = makeFollower(&same, {.speed = 10.0f});
  runFor(1.0);
  EXPECT_NEAR(glm::length(where(g) - glm::vec3(1, 0, 1)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace bl
