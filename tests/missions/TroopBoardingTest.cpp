// Troop boarding: the stop freezes the truck and sends the soldiers off one after another; the route points make
// them climb and take their seats; the last one seated releases the truck a second later.

#include <algorithm>

#include <gtest/gtest.h>

#include "missions/ArmySettingInTruck.h"
#include "missions/ChangeAnimation.h"
#include "missions/parkingAtPoint.h"
#include "platform/anim/Animation.h"
#include "platform/paths/PathFollower.h"
#include "platform/paths/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Group i becomes child i - 1 of the groups object, so the group for level 7 is child 6 and child
// 0 belongs to another level.
constexpr int kLevel = 7;

// Each test calls build() first; until then the pointers are null and the lists empty. The fixture
// only looks at scene objects: it moves the bus and runs frames, and the mission components do the
// rest.
class TroopBoardingTest : public LevelFixture {
 protected:
  ArmySettingInTruck* troop = nullptr;
  GameObject* stop = nullptr;
  GameObject* driveCamera = nullptr;
  GameObject* boardCamera = nullptr;
  GameObject* controls = nullptr;
  // In the same order as the troop's armyPerson list, so index i means the same soldier in both;
  // index 0 stands nearest the truck and sets off first.
  std::vector<GameObject*> soldiers;
  std::vector<GameObject*> seats;
  ChangeAnimation* seatPoint = nullptr;
  GameObject* handbrake = nullptr;

  // Soldiers walk from x = -20 - 4 i towards the truck at x = 0 along z = 0: a climbing point at x = -6, a seat
  // point at x = -2 (reached along the path after climbing).
  void build(int soldierCount, int seatCount) {
    setup.level = kLevel;
    startLevel();
    confirmObjective();
    bus->setTag("Bus");
    bus->addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 2, 8}});
    // Far from both the group's volume and the stop, so no boarding can begin before a test moves
    // the bus.
    bus->transform().setPosition({0.0f, 0.0f, -300.0f});
    driveCamera = &engine.createObject("Driving camera");
    boardCamera = &engine.createObject("Boarding camera");
    boardCamera->setActive(false);
    controls = &engine.createObject("Controls");
    GameObject& groups = engine.createObject("Troop groups");
    for (int i = 1; i <= 10; ++i) {
      GameObject& group = engine.createObject("Group " + std::to_string(i), &groups.transform());
      // build() never switches a group on itself, so finding group 7 active afterwards shows that
      // the components did it.
      group.setActive(false);
      // The other nine stay bare objects without a trigger or a troop; they are there to show that
      // only the right one is picked.
      if (i != kLevel) continue;
      group.transform().setPosition({-40.0f, 0.0f, 60.0f});
      group.addComponent<BoxCollider>(BoxColliderSettings{.size = {4, 3, 4}, .isTrigger = true});
      troop = &group.addComponent<ArmySettingInTruck>();
      troop->mainCamera = driveCamera;
      troop->OtherCamera = boardCamera;
      troop->controls = controls;
      troop->truck = level->vehicles.BUS;
      stop = &engine.createObject("Stop", &group.transform());
      stop->transform().setPosition({0.0f, 0.0f, 200.0f});
      stop->addComponent<BoxCollider>(BoxColliderSettings{.size = {4, 3, 8}, .isTrigger = true});
      stop->addComponent<parkingAtPoint>();
    }
    GameObject& toTruck = engine.createObject("Path to the truck");
    GameObject& intoTruck = engine.createObject("Path into the truck");
    // Soldiers are given only the first path. This second one is handed to the route points, which
    // have to pass it on for a soldier to get from x = -6 to the seat point.
    intoTruck.addComponent<WaypointPath>(WaypointPathSettings{.points = {{-2.0f, 0.0f, 0.0f}}});
    toTruck.addComponent<WaypointPath>(WaypointPathSettings{.points = {{-6.0f, 0.0f, 0.0f}}});
    for (int i = 0; i < soldierCount; ++i) {
      GameObject& soldier = engine.createObject("Soldier " + std::to_string(i));
      soldier.setTag("ArmyPerson");
      // At speed 4 the 4-unit spacing adds one second of walking to the one second between
      // departures, so soldiers reach a point about two seconds apart and are seated in a clear
      // order.
      soldier.transform().setPosition({-20.0f - 4.0f * static_cast<float>(i), 0.0f, 0.0f});
      soldier.addComponent<BoxCollider>(BoxColliderSettings{.size = {0.5f, 1.8f, 0.5f}});
      // Kinematic and without gravity, so physics neither drops nor pushes the soldier and its
      // position comes from the follower.
      soldier.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
      auto& follower = soldier.addComponent<PathFollower>(PathFollowerSettings{.speed = 4.0f});
      follower.setPath(toTruck.getComponent<WaypointPath>());
      // Starts disabled because an enabled follower is what following() reads as "has set off".
      follower.setEnabled(false);
      auto& animation = soldier.addComponent<Animation>();
      animation.addClip(AnimationClip("walk", 1.0f));
      animation.addClip(AnimationClip("climb", 1.0f));
      troop->armyPerson.emplace_back(&soldier);
      soldiers.push_back(&soldier);
    }
    // The seats must exist before the points are made, since point() copies this list into each
    // ChangeAnimation. They start inactive so that an active seat means a taken one.
    GameObject& seatsRoot = engine.createObject("Seats");
    for (int i = 0; i < seatCount; ++i) {
      GameObject& seat = engine.createObject("Seat " + std::to_string(i), &seatsRoot.transform());
      seat.setActive(false);
      seats.push_back(&seat);
    }
    // The order of the two children matters: the tests read child 0 as the released lever and
    // child 1 as the engaged one.
    handbrake = &engine.createObject("Handbrake");
    engine.createObject("Released", &handbrake->transform()).setActive(false);
    engine.createObject("Engaged", &handbrake->transform());
    // Builds one route point. The object is switched off while its tag, collider and references
    // are filled in and switched on last, so the component does not go live half set up.
    auto point = [&](const char* tag, float x) -> ChangeAnimation& {
      GameObject& made = engine.createObject(std::string("Point ") + tag);
      made.setActive(false);
      made.setTag(tag);
      made.transform().setPosition({x, 0.0f, 0.0f});
      made.addComponent<BoxCollider>(BoxColliderSettings{.size = {1.0f, 2.0f, 1.0f}, .isTrigger = true});
      auto& change = made.addComponent<ChangeAnimation>();
      change.paths = {toTruck.getComponent<WaypointPath>(), intoTruck.getComponent<WaypointPath>()};
      change.armysc = {&groups};
      change.handbrake = handbrake;
      for (GameObject* seat : seats) change.armyPersonsTruck1.emplace_back(seat);
      made.setActive(true);
      return change;
    };
    point("1", -6.0f);
    seatPoint = &point("SetAnim", -2.0f);
    // Gives the new components a frame to run before a test looks at the result.
    runFrames(1);
  }
  void driveIntoStop() {
    // The bus is placed on the stop, not driven there; the frames that follow let the overlap be
    // noticed and the boarding begin.
    bus->transform().setPosition(stop->transform().position());
    runFrames(3);
  }
  bool following(int soldier) const { return soldiers[soldier]->getComponent<PathFollower>()->enabled(); }
  // Frozen means that the rigid body is kinematic, so physics no longer moves the truck.
  bool truckFrozen() { return body(bus).isKinematic(); }
};

// Nothing is driven here: build() and its one frame must be enough to activate group 7 and leave
// "Group 1" off.
TEST_F(TroopBoardingTest, ARoutePointActivatesTheLevelsTroopGroupOnly) {
  build(1, 1);
  EXPECT_TRUE(troop->gameObject().activeSelf());
  EXPECT_FALSE(troop->gameObject().transform().parent()->child(0).gameObject().activeSelf());
}

TEST_F(TroopBoardingTest, SoldiersSetOffOneAfterAnotherAndTheLastSeatedReleasesTheTruck) {
  build(3, 3);
  ASSERT_FALSE(truckFrozen());
  driveIntoStop();
  EXPECT_TRUE(troop->boardingStarted());
  EXPECT_TRUE(truckFrozen());
  EXPECT_FALSE(driveCamera->activeSelf());
  EXPECT_TRUE(boardCamera->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_FALSE(stop->activeSelf());

  // Set off at 0.5, 1.5 and 2.5 s.
  runFor(0.45);
  // driveIntoStop() may already have used up to three frames (0.05 s) of the boarding, so this
  // looks at 0.45 to 0.5 s and the next check at 0.55 to 0.6 s, on either side of the first
  // departure.
  EXPECT_FALSE(following(0));
  runFor(0.1);
  EXPECT_TRUE(following(0));
  EXPECT_FALSE(following(1));
  EXPECT_TRUE(soldiers[0]->getComponent<Animation>()->isPlaying("walk"));
  runFor(1.0);
  EXPECT_TRUE(following(1));
  EXPECT_FALSE(following(2));
  runFor(1.0);
  EXPECT_TRUE(following(2));

  // Seated in order; the truck waits for the last one, and leaves 1 s after it sits.
  std::vector<int> seatedOrder;
  // Overwritten each time a soldier sits down, so after the loop it holds the time of the last
  // one.
  double lastSeatedAt = -1.0;
  double clock = 0.0;
  // Stepping single frames gives the times to within 1/60 s. The 30 s limit ends the loop if the
  // truck never leaves, and the departed() check below then reports it.
  while (clock < 30.0 && !troop->departed()) {
    runFrames(1);
    clock += 1.0 / 60.0;
    for (int i = 0; i < 3; ++i) {
      // A soldier who has sat down is switched off and replaced by the active seat. It stays off
      // in later frames, so the search keeps it from being counted twice.
      if (!soldiers[i]->activeSelf() && std::find(seatedOrder.begin(), seatedOrder.end(), i) == seatedOrder.end()) {
        seatedOrder.push_back(i);
        // The size already includes this soldier: with 1 or 2 seated the truck must still be held,
        // while after the third its release is checked by the time measured below.
        if (seatedOrder.size() < 3) {
          EXPECT_TRUE(truckFrozen());
        }
        lastSeatedAt = clock;
      }
    }
  }
  EXPECT_EQ(seatedOrder, (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(troop->departed());
  // The tolerance of 0.05 s is three frames, enough for the rounding of both times to whole
  // frames.
  EXPECT_NEAR(clock - lastSeatedAt, ArmySettingInTruck::kDepartureSeconds, 0.05);
  EXPECT_FALSE(truckFrozen());
  EXPECT_TRUE(driveCamera->activeSelf());
  EXPECT_FALSE(boardCamera->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  for (GameObject* seat : seats) EXPECT_TRUE(seat->activeSelf());
  EXPECT_EQ(ChangeAnimation::armyPersonNumber, 3);
  EXPECT_TRUE(handbrake->transform().child(0).gameObject().activeSelf());
  EXPECT_FALSE(handbrake->transform().child(1).gameObject().activeSelf());
}

TEST_F(TroopBoardingTest, BoardingStartsOnceFromTheStopAndTheGroupsTrigger) {
  build(2, 2);
  driveIntoStop();
  runFor(20.0);
  ASSERT_TRUE(troop->departed());
  ASSERT_FALSE(truckFrozen());
  // Leaving, the truck drives through the group's own volume: a second boarding would freeze it again with no
  // soldier left to release it.
  bus->transform().setPosition(troop->transform().position());
  runFrames(3);
  // Checks the means as well as the outcome: with the group's trigger disabled, driving through it
  // cannot begin another boarding.
  EXPECT_FALSE(troop->gameObject().getComponent<BoxCollider>()->enabled());
  // Well beyond the departure delay and the first soldiers' start times, so a boarding begun by
  // mistake would have shown itself by now.
  runFor(5.0);
  EXPECT_FALSE(truckFrozen());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_TRUE(driveCamera->activeSelf());
  EXPECT_FALSE(boardCamera->activeSelf());
  EXPECT_EQ(ChangeAnimation::armyPersonNumber, 2);
}

TEST_F(TroopBoardingTest, MoreSoldiersThanSeatsNeverReachPastTheSeats) {
  build(3, 2);
  driveIntoStop();
  runFor(25.0);
  // Three soldiers arrive but the counter stops at 2, so it counts seats taken and stays within
  // the seat list.
  EXPECT_EQ(ChangeAnimation::armyPersonNumber, 2);
  EXPECT_TRUE(seats[0]->activeSelf() && seats[1]->activeSelf());
  // The third sits down where it reached the seat point, and the truck still leaves.
  EXPECT_TRUE(soldiers[2]->activeSelf());
  EXPECT_FALSE(following(2));
  // The soldier meets the point's trigger before its centre: half the point (0.5) and half the
  // soldier (0.25) put first contact at x = -2.75, inside the tolerance of 1.
  EXPECT_NEAR(soldiers[2]->transform().position().x, -2.0f, 1.0f);
  EXPECT_TRUE(troop->departed());
  EXPECT_FALSE(truckFrozen());
}

}  // namespace
}  // namespace bl::test
