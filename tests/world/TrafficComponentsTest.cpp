// The traffic vehicles' small components: TrafficAI halts for the bus in its zone and resumes 0.5 s after the zone is
// clear, Simple_TrafficSystem stops and releases its parent on its own delays for "Bus" and "Player", the wheel
// spinners, and StopAndStartCar releasing its car once.

#include <gtest/gtest.h>

#include "platform/paths/PathFollower.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/PhysicsFixture.h"
#include "vehicle/WheelSpinners.h"
#include "world/Simple_TrafficSystem.h"
#include "world/StopAndStartCar.h"
#include "world/TrafficAI.h"

namespace bl::test {
namespace {

// Builds a traffic vehicle on a straight lane with a trigger zone ahead of it, then moves a tagged
// box into and out of that zone and watches the path follower and the wheels react. makeTraffic()
// fits either of the two halting components, makePlayer() creates the box out of reach, and
// enterZone() and leave() run the frames that let physics report the change. A second fixture, on
// a started level, checks how a frozen car is released. This constant is the parking place, 50 m
// to the side of the lane.
constexpr glm::vec3 kAway{50.0f, 0.0f, 0.0f};

class TrafficComponentsTest : public PhysicsFixture {
 protected:
  // A vehicle on a kinematic body following a long straight path north at 5 m/s, with a zone in front of it.
  struct Traffic {
    // Plain pointers to engine objects: they must not be used after the test destroys the root.
    GameObject* root = nullptr;
    PathFollower* follower = nullptr;
    std::vector<GameObject*> wheels;
  };

  // The first flag chooses the halting component and where its zone sits, on the root or on a
  // child. The second decides whether the wheels carry the "tyre" tag.
  Traffic makeTraffic(bool trafficAI, bool tyreTagged) {
    Traffic t;
    GameObject& path = engine.createObject("Lane");
    // At 5 m/s the 5000 m last 1000 seconds, so no test here reaches the end and mistakes that for
    // a halt.
    path.addComponent<WaypointPath>(WaypointPathSettings{.points = {{0, 0, 0}, {0, 0, 5000}}});
    GameObject& root = engine.createObject("Traffic Car");
    // Kept inactive until the path, zone and wheel lists are filled, so that nothing wakes half
    // set up.
    root.setActive(false);
    root.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
    root.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 1.5f, 4}, .center = {0, 0.75f, 0}});
    t.follower = &root.addComponent<PathFollower>(PathFollowerSettings{.speed = 5.0f});
    t.follower->setPath(path.getComponent<WaypointPath>());
    for (int i = 0; i < 4; ++i) {
      GameObject& wheel = engine.createObject("Wheel", &root.transform());
      if (tyreTagged) wheel.setTag("tyre");
      t.wheels.push_back(&wheel);
    }
    if (trafficAI) {
      // The zone runs from 3 to 9 m ahead of the root, while the solid body ends at 2 m.
      root.addComponent<BoxCollider>(BoxColliderSettings{.size = {3, 2, 6}, .center = {0, 1, 6}, .isTrigger = true});
      auto& ai = root.addComponent<TrafficAI>();
      for (GameObject* w : t.wheels) ai.wheels.emplace_back(w);
    } else {
      GameObject& zone = engine.createObject("Zone", &root.transform());
      zone.addComponent<BoxCollider>(BoxColliderSettings{.size = {3, 2, 6}, .center = {0, 1, 6}, .isTrigger = true});
      auto& system = zone.addComponent<Simple_TrafficSystem>();
      for (GameObject* w : t.wheels) system.handler.emplace_back(&w->addComponent<moveTyre>());
    }
    // Must come after the wheels are tagged and listed: a test reads TyreJeep straight after this
    // method returns, with no frame run in between.
    root.setActive(true);
    t.root = &root;
    return t;
  }

  GameObject& makePlayer(const char* tag) {
    GameObject& player = engine.createObject(std::string(tag) + " collider");
    player.setTag(tag);
    // Starting outside the zone makes the later move a real entry.
    player.transform().setPosition(kAway);
    player.addComponent<BoxCollider>(BoxColliderSettings{.size = {2.5f, 3, 10}});
    player.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
    return player;
  }

  // Puts the player in front of the vehicle, inside its zone.
  void enterZone(GameObject& player, const Traffic& t) {
    // The box is 10 m long, so centred 7 m ahead it spans 2 to 12 m and covers the whole length of
    // the zone.
    player.transform().setPosition(t.root->transform().position() + glm::vec3(0, 0, 7));
    // Two frames last about 0.033 s, longer than a physics step of 0.02 s, so at least one step
    // sees the new position. leave() relies on the same.
    runFrames(2);
  }
  void leave(GameObject& player) {
    player.transform().setPosition(kAway);
    runFrames(2);
  }
  static float wheelAngle(const GameObject* wheel) {
    // This is the size of the rotation about whatever axis it has, without a sign, so callers
    // compare two readings.
    return glm::degrees(glm::angle(wheel->transform().localRotation()));
  }
};

TEST_F(TrafficComponentsTest, AParkedBusHaltsATrafficAIVehicleUntilHalfASecondAfterItLeaves) {
  Traffic t = makeTraffic(true, true);
  runFor(1.0);
  ASSERT_TRUE(t.follower->isMoving());
  GameObject& bus = makePlayer("Bus");
  enterZone(bus, t);
  auto& ai = *t.root->getComponent<TrafficAI>();
  EXPECT_TRUE(ai.isInTrigger);
  EXPECT_TRUE(t.follower->isPaused());
  const glm::vec3 halted = t.root->transform().position();
  // Parked for a long time: still halted, wheels still.
  const float angle = wheelAngle(t.wheels[0]);
  runFor(60.0);
  EXPECT_TRUE(t.follower->isPaused());
  // Exact equality is intended: a halted vehicle may not creep at all, even over a minute.
  EXPECT_EQ(t.root->transform().position(), halted);
  EXPECT_NEAR(wheelAngle(t.wheels[0]), angle, 1e-3f);

  leave(bus);
  EXPECT_FALSE(ai.isInTrigger);
  // With the two frames inside leave() about 0.43 s have passed since the exit, just short of the
  // wait, and the next run brings it to about 0.63 s.
  runFor(0.4);
  EXPECT_TRUE(t.follower->isPaused());
  runFor(0.2);
  EXPECT_FALSE(t.follower->isPaused());
  runFor(0.5);
  EXPECT_GT(t.root->transform().position().z, halted.z + 1.0f);
}

TEST_F(TrafficComponentsTest, ABusBackInsideBeforeTheWaitEndsKeepsTheVehicleHalted) {
  Traffic t = makeTraffic(true, true);
  runFor(0.5);
  GameObject& bus = makePlayer("Bus");
  enterZone(bus, t);
  leave(bus);
  runFor(0.3);
  // The bus returns about 0.33 s after leaving, while the first wait is still running.
  enterZone(bus, t);
  runFor(3.0);  // the first visit's wait has run out while the bus is inside again
  EXPECT_TRUE(t.follower->isPaused());
  leave(bus);
  runFor(0.6);
  EXPECT_FALSE(t.follower->isPaused());
}

TEST_F(TrafficComponentsTest, WheelsSpinOnlyWhenTheFirstIsTaggedTyre) {
  for (const bool tagged : {true, false}) {
    Traffic t = makeTraffic(true, tagged);
    EXPECT_EQ(t.root->getComponent<TrafficAI>()->TyreJeep, tagged);
    runFrames(1);
    // The last wheel is measured to show that the spin reaches the end of the list. makeTraffic()
    // tags all four wheels or none.
    const float before = wheelAngle(t.wheels[3]);
    runFor(0.04);  // two physics steps
    if (tagged) {
      // Two steps must turn the wheel by more than 20 degrees in all, far beyond any rounding.
      EXPECT_GT(std::abs(wheelAngle(t.wheels[3]) - before), 20.0f);
    } else {
      EXPECT_NEAR(wheelAngle(t.wheels[3]), before, 1e-4f);
    }
    // Either way it halts for the bus.
    GameObject& bus = makePlayer("Bus");
    enterZone(bus, t);
    EXPECT_TRUE(t.follower->isPaused()) << tagged;
    // The next round's vehicle starts at the same end of the lane, so both objects are removed and
    // a frame is run before it is built.
    engine.destroy(*t.root);
    engine.destroy(bus);
    runFrames(1);
  }
}

TEST_F(TrafficComponentsTest, PlayerTriggersOnlyTheSimpleSystemAndCarNeither) {
  // What each tag does to each component: "Bus" halts both, "Player" only the simple one, "Car"
  // neither.
  const struct {
    const char* tag;
    bool haltsTrafficAI;
    bool haltsSimple;
  } cases[] = {{"Bus", true, true}, {"Player", false, true}, {"Car", false, false}};
  for (const auto& c : cases) {
    for (const bool trafficAI : {true, false}) {
      Traffic t = makeTraffic(trafficAI, true);
      GameObject& player = makePlayer(c.tag);
      enterZone(player, t);
      // Longer than the simple system's 0.5 s delay before stopping, so one wait suits both
      // components.
      runFor(1.0);
      // isMoving() covers both ways of halting, the pause used by TrafficAI and the wait used by
      // Simple_TrafficSystem.
      const bool halted = !t.follower->isMoving();
      EXPECT_EQ(halted, trafficAI ? c.haltsTrafficAI : c.haltsSimple)
          << c.tag << (trafficAI ? " TrafficAI" : " Simple_TrafficSystem");
      engine.destroy(*t.root);
      engine.destroy(player);
      runFrames(1);
    }
  }
}

TEST_F(TrafficComponentsTest, TheSimpleSystemStopsHalfASecondAfterEntryAndGoesTwoSecondsAfterExit) {
  Traffic t = makeTraffic(false, false);
  GameObject& bus = makePlayer("Bus");
  runFor(0.5);
  enterZone(bus, t);
  // True only when every wheel is held, so a false result after the exit means that at least one
  // has been released.
  auto tyresStopped = [&] {
    for (GameObject* w : t.wheels) {
      if (!w->getComponent<moveTyre>()->tyres) return false;
    }
    return true;
  };
  EXPECT_TRUE(tyresStopped());  // at once
  EXPECT_TRUE(t.follower->isMoving());
  // About 0.43 s after the entry the vehicle still rolls although its tyres are already held. The
  // next check comes at about 0.63 s, past the half second.
  runFor(0.4);
  EXPECT_TRUE(t.follower->isMoving());
  runFor(0.2);
  EXPECT_TRUE(t.follower->waiting());
  runFor(20.0);
  EXPECT_TRUE(t.follower->waiting());

  leave(bus);
  // The tyres are let go at once, while the vehicle itself stands for another 2 seconds.
  EXPECT_FALSE(tyresStopped());
  // Counting the frames in leave(), the checks fall about 1.83 s and 2.13 s after the exit, on
  // either side of the 2 second delay.
  runFor(1.8);
  EXPECT_TRUE(t.follower->waiting());
  runFor(0.3);
  EXPECT_FALSE(t.follower->waiting());
  EXPECT_TRUE(t.follower->isMoving());
}

TEST_F(TrafficComponentsTest, AQuickPassStillStopsTheSimpleSystemAndThenLetsItGo) {
  Traffic t = makeTraffic(false, false);
  GameObject& bus = makePlayer("Bus");
  runFor(0.5);
  enterZone(bus, t);
  runFor(0.1);
  leave(bus);  // about 0.15 s after the entry
  // Brings the time since the entry to about 0.57 s. Leaving early does not cancel the stop that
  // the entry had already set going.
  runFor(0.4);
  EXPECT_TRUE(t.follower->waiting());  // the stop still comes, 0.5 s after the entry
  // About 1.83 s after the exit: the delay counts from the exit, not from the later moment when
  // the vehicle stopped.
  runFor(1.4);
  EXPECT_TRUE(t.follower->waiting());
  runFor(0.3);
  EXPECT_FALSE(t.follower->waiting());  // 2 s after the exit
}

TEST_F(TrafficComponentsTest, MoveTyreTurnsTwoHundredFiftyDegreesASecondUnlessHeld) {
  GameObject& wheel = engine.createObject("Wheel");
  wheel.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  auto& tyre = wheel.addComponent<moveTyre>();
  EXPECT_FALSE(tyre.tyres);
  // One frame runs first, so the reading starts from a wheel already turning.
  runFrames(1);
  const float z0 = wheel.transform().eulerAngles().z;
  runFor(0.2);
  // 0.2 s at 250 degrees a second is 50. The one degree of tolerance is less than a quarter of a
  // frame's turn, about 4.2.
  EXPECT_NEAR(wheel.transform().eulerAngles().z - z0, 50.0f, 1.0f);
  EXPECT_NEAR(wheel.transform().eulerAngles().y, 90.0f, 1e-2f);
  tyre.tyres = true;
  const glm::vec3 held = wheel.transform().eulerAngles();
  runFor(0.5);
  EXPECT_NEAR(wheel.transform().eulerAngles().z, held.z, 1e-4f);
}

class StopAndStartCarTest : public LevelFixture {
 protected:
  // The component under test and the body of the car it holds, both set by makeHeldCar().
  StopAndStartCar* holder = nullptr;
  Rigidbody* body = nullptr;

  void makeHeldCar() {
    GameObject& car = engine.createObject("Scene Car");
    car.transform().setPosition({0, 1, 300});
    car.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 1, 4}});
    // The car starts out kinematic, which is the held state, and being released means that this
    // flag is cleared.
    body = &car.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
    holder = &engine.createObject("Holder").addComponent<StopAndStartCar>();
    holder->car = &car;
  }
};

TEST_F(StopAndStartCarTest, TheCarIsReleasedWhenTheObjectiveIsConfirmedAndNotHeldAgain) {
  startLevel();
  makeHeldCar();
  runFor(1.0);
  // The level has been started, but until the objective is confirmed the car must stay frozen.
  EXPECT_TRUE(body->isKinematic());
  confirmObjective();
  runFrames(2);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(holder->gameStarted());
  // Takes the start flag back to show that the release happens once and does not follow the flag
  // down again.
  level->IsGameStarted = false;
  runFrames(2);
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(StopAndStartCarTest, StartCarFromAButtonReleasesOnceAndTheFrameCheckThenDoesNothing) {
  startLevel();
  makeHeldCar();
  runFrames(1);
  holder->StartCar();
  // No frame runs after StartCar(), so the release has to happen within the call itself.
  EXPECT_FALSE(body->isKinematic());
  // Frozen again by someone else: the per-frame check has nothing more to do once the car was started.
  body->setKinematic(true);
  confirmObjective();
  // Confirming the objective is what releases the car in the test above, so a body still frozen
  // after these frames shows that the check no longer acts.
  runFrames(3);
  EXPECT_TRUE(body->isKinematic());
}

}  // namespace
}  // namespace bl::test
