// The cargo and troop missions in the real gameplay scene: the drums taken over at the loading point ride on the bed
// through careful driving and fall off in a rough one (the revive offer opens), the logs of level 8 start on the bed,
// and the soldiers of level 7 board at the stop and release the bus.

#include <cmath>

#include <gtest/gtest.h>

#include "content/gameplay/LevelCatalog.h"
#include "missions/ArmySettingInTruck.h"
#include "missions/CargoLoad.h"
#include "missions/ChangeAnimation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehiclekit/VehicleController.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "vehicle/DashBoardControls.h"

namespace bl::test {
namespace {

// The same limit is used for drums and logs, before and after a drive, so the counts can be
// compared.
constexpr float kOnTheBedMetres = 1.5f;

// Shared steps of the missions: enter a level, confirm the card, put the bus on its stop while it
// is frozen, then start the engine to release it. The bus and the level data are looked up at each
// call, so a test that enters a second level does not hold on to objects of the first.
class CargoSceneTest : public GameplaySceneFixture {
 protected:
  GameplayScript& g() { return level(); }
  VehicleController& bus() { return *kit.drivenVehicle(); }
  const content::LevelData& levelData(int chapter, int number) {
    return *engine.findObjectOfType<content::LevelCatalog>(true)->level(chapter, number);
  }
  void confirm() { click(*g().dialogs.ObjectiveDialog, "Card/OK Button"); }
  void startEngine() { click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, ""); }
  // Puts the still-frozen bus on the level's first stop.
  void parkOnFirstStop(int chapter, int number) {
    // Needs a level with at least one stop, as front() on an empty list is undefined.
    const content::BayData& stop = levelData(chapter, number).stops.front();
    bus().transform().setPosition(stop.pose.position);
    bus().transform().setEulerAngles({0.0f, stop.pose.yawDegrees, 0.0f});
    // Gives the stop a few frames to notice the bus before the caller checks what it set off.
    runFrames(3);
  }
  int drumsOnTheBed() { return g().cargo.drums->getComponent<CargoLoad>()->piecesInPlace(kOnTheBedMetres); }
  // A kinematic body ignores forces, so the bus stays where it is put until the engine start makes
  // it dynamic again.
  bool frozen() { return bus().rigidbody()->isKinematic(); }

  // Leaves the bus released with six drums on its bed. Its ASSERTs return from this helper only,
  // so a failed step is reported but the calling test carries on.
  void loadDrums(int chapter) {
    ASSERT_TRUE(enter({.chapter = chapter, .level = 3, .vehicle = 1}).ok());
    runFor(GameplayScript::kLevel3IntroSeconds + 0.5);
    confirm();
    parkOnFirstStop(chapter, 3);
    ASSERT_TRUE(frozen());
    ASSERT_TRUE(g().dialogs.ObjectiveDialog->activeInHierarchy());
    runFor(2.5);
    ASSERT_TRUE(g().cargo.drums->activeSelf());
    // The drums have just appeared; a second of physics lets them settle before they are counted.
    runFor(1.0);
    EXPECT_EQ(drumsOnTheBed(), 6);
    // The second confirm answers the card showing at the loading point; the first one answered the
    // card of the level's intro.
    confirm();
    startEngine();
    ASSERT_FALSE(frozen());
  }
};

TEST_F(CargoSceneTest, TheDrumsRideOnTheBedThroughCarefulDriving) {
  loadDrums(0);
  VirtualInput& pedals = input.virtualInput();
  pedals.setAxis(Axis::Throttle, 0.5f);
  runFor(6.0);
  // The axes hold their last value, so the throttle has to be released before braking.
  pedals.setAxis(Axis::Throttle, 0.0f);
  pedals.setAxis(Axis::Brake, 0.4f);
  runFor(5.0);
  pedals.reset();
  EXPECT_EQ(drumsOnTheBed(), 6);
  EXPECT_FALSE(g().cargofalls);
  EXPECT_FALSE(g().dialogs.RewardedVideoDialogue_cargofall->activeInHierarchy());
}

TEST_F(CargoSceneTest, ARoughDriveLosesTheDrumsAndOffersTheRevive) {
  loadDrums(0);
  VirtualInput& pedals = input.virtualInput();
  // Full throttle, then stand on the brake swerving, again and again: each stop throws the drums forwards.
  for (int round = 0; round < 6 && !g().cargofalls; ++round) {
    // Clears the brake and the swerve left over from the previous round, or the bus would not pick
    // up speed.
    pedals.setAxis(Axis::Brake, 0.0f);
    pedals.setAxis(Axis::Steer, 0.0f);
    pedals.setAxis(Axis::Throttle, 1.0f);
    runFor(6.0);
    pedals.setAxis(Axis::Throttle, 0.0f);
    pedals.setAxis(Axis::Brake, 1.0f);
    // Swerves to the other side every half second, for 3 s at most. With the 6 s run-up, six
    // rounds take up to 54 s, and both loops stop as soon as the cargo has fallen.
    for (int i = 0; i < 6 && !g().cargofalls; ++i) {
      pedals.setAxis(Axis::Steer, i % 2 == 0 ? 0.6f : -0.6f);
      runFor(0.5);
    }
  }
  // Time for the consequences to show: the offer opens, the drums are hidden and the bus is
  // frozen.
  runFor(1.0);
  pedals.reset();
  EXPECT_TRUE(g().cargofalls);
  EXPECT_TRUE(g().dialogs.RewardedVideoDialogue_cargofall->activeInHierarchy());
  EXPECT_FALSE(g().cargo.drums->activeSelf());
  EXPECT_TRUE(frozen());
}

TEST_F(CargoSceneTest, TheLogsOfLevel8StartOnTheBedBetweenTheWalls) {
  for (const int chapter : {0, 1}) {
    SCOPED_TRACE(chapter);
    ASSERT_TRUE(enter({.chapter = chapter, .level = 8, .vehicle = 2}).ok());
    // The logs are there from the start, so they are counted after a second of settling, with no
    // stop to visit first.
    runFor(1.0);
    EXPECT_TRUE(g().cargo.woodlogs->activeSelf());
    EXPECT_TRUE(g().cargo.sidecollider_1truck->activeSelf());
    EXPECT_EQ(g().cargo.woodlogs->getComponent<CargoLoad>()->piecesInPlace(kOnTheBedMetres), 5);
    confirm();
    startEngine();
    input.virtualInput().setAxis(Axis::Throttle, 0.4f);
    runFor(5.0);
    input.virtualInput().reset();
    EXPECT_EQ(g().cargo.woodlogs->getComponent<CargoLoad>()->piecesInPlace(kOnTheBedMetres), 5);
    EXPECT_FALSE(g().cargofalls);
  }
}

TEST_F(CargoSceneTest, TheSoldiersBoardAtTheStopAndReleaseTheBus) {
  for (const int chapter : {0, 1}) {
    SCOPED_TRACE(chapter);
    ASSERT_TRUE(enter({.chapter = chapter, .level = 7, .vehicle = 1}).ok());
    confirm();
    parkOnFirstStop(chapter, 7);
    auto* troop = engine.findObjectOfType<ArmySettingInTruck>();
    ASSERT_NE(troop, nullptr);
    // Parking is enough to begin the boarding: the engine has not been started and the bus is
    // still frozen.
    EXPECT_TRUE(troop->boardingStarted());
    EXPECT_TRUE(frozen());
    double waited = 0.0;
    // Polls in half-second steps and gives up after 40 s, so a soldier who gets stuck fails the
    // test instead of hanging it.
    while (!troop->departed() && waited < 40.0) {
      runFor(0.5);
      waited += 0.5;
    }
    EXPECT_TRUE(troop->departed());
    // The count is static and so outlives a level. Six in the second chapter as well shows that it
    // starts afresh; carried over, it would reach 12.
    EXPECT_EQ(ChangeAnimation::armyPersonNumber, 6);
    startEngine();
    EXPECT_FALSE(frozen());
  }
}

// A bus rolling into the stop starts the boarding only once it stands where the soldiers walk to: its door.
TEST_F(CargoSceneTest, TheBoardingStartsWithTheBusInTheStopNotAtItsEdge) {
  for (const int chapter : {0, 1}) {
    SCOPED_TRACE(chapter);
    ASSERT_TRUE(enter({.chapter = chapter, .level = 7, .vehicle = 1}).ok());
    confirm();
    // Started before the bus is moved, unlike in the parked tests, because here it has to roll in
    // under its own power.
    startEngine();
    const content::BayData& stop = levelData(chapter, 7).stops.front();
    const float yaw = glm::radians(stop.pose.yawDegrees);
    // Unit vector of the stop's heading: a yaw of 0 gives +z and 90 degrees gives +x.
    const glm::vec3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
    bus().transform().setPosition(stop.pose.position - ahead * 18.0f);
    bus().transform().setEulerAngles({0.0f, stop.pose.yawDegrees, 0.0f});
    runFrames(2);
    auto* troop = engine.findObjectOfType<ArmySettingInTruck>();
    ASSERT_NE(troop, nullptr);
    VirtualInput& pedals = input.virtualInput();
    pedals.setAxis(Axis::Throttle, 0.35f);
    // Steps of 0.1 s keep the position read below close to where the boarding began: at 5 m/s the
    // bus covers only half a metre per step.
    for (double waited = 0.0; !troop->boardingStarted() && waited < 20.0; waited += 0.1) runFor(0.1);
    pedals.reset();
    ASSERT_TRUE(troop->boardingStarted());
    // Signed distance along the stop's heading, negative while the bus is still short of it. It
    // begins at -18, so a boarding set off at the edge would show up as a clearly negative value;
    // any sideways offset is left out.
    const float along = glm::dot(bus().transform().position() - stop.pose.position, ahead);
    EXPECT_NEAR(along, 0.0f, 1.5f) << "the bus's centre, along the stop, when the boarding started";
  }
}

}  // namespace
}  // namespace bl::test
