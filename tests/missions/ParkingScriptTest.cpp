// Parking bays: every bay holds the clock while the bus is inside; only the destination completes, once, and never
// after the level has ended.

#include <gtest/gtest.h>

#include "missions/ParkingScript.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Drives a single trigger bay with kinematic box colliders and checks what it does to the level's
// clock and completion. A test calls startWithBay, whose tag makes the bay an intermediate stop or
// the destination, then creates a tagged collider away from it and moves that in or out. Results
// are read from the shared level object, the script's startFilling flag and whether the bay's
// handle is still valid.
class ParkingScriptTest : public LevelFixture {
 protected:
  static constexpr glm::vec3 kBayPosition{0.0f, 0.0f, 200.0f};
  static constexpr glm::vec3 kAway{0.0f, 0.0f, 400.0f};

  Handle<GameObject> bay;

  // Call this first: it starts the level and confirms the objective before the bay exists. The bay
  // is held by handle because completion destroys it, and valid() can still be asked afterwards.
  void startWithBay(const char* tag) {
    startLevel();
    confirmObjective();
    GameObject& made = engine.createObject("Bay");
    made.setTag(tag);
    made.transform().setPosition(kBayPosition);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {4, 3, 12}, .isTrigger = true});
    made.addComponent<ParkingScript>();
    bay = made;
  }
  // A kinematic body with a box, parked away from the bay.
  GameObject& vehicleCollider(const char* tag) {
    GameObject& made = engine.createObject(std::string(tag) + " collider");
    made.setTag(tag);
    made.transform().setPosition(kAway);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 2, 4}});
    made.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
    return made;
  }
  void moveTo(GameObject& object, const glm::vec3& position) {
    object.transform().setPosition(position);
    // The overlap is noticed by stepping the engine, not by setting the position, so results are
    // read after these frames.
    runFrames(3);
  }
  ParkingScript& parking() { return *bay->getComponent<ParkingScript>(); }
};

TEST_F(ParkingScriptTest, AnIntermediateBayHoldsTheClockOnlyWhileTheBusIsInside) {
  startWithBay("point");
  GameObject& busCollider = vehicleCollider("Bus");
  moveTo(busCollider, kBayPosition);
  EXPECT_TRUE(level->isTimeStoped);
  EXPECT_TRUE(parking().startFilling);
  runFor(1.0);
  EXPECT_FALSE(level->isGameComplete);
  EXPECT_TRUE(bay.valid());

  moveTo(busCollider, kAway);
  EXPECT_FALSE(level->isTimeStoped);
  EXPECT_FALSE(parking().startFilling);
}

TEST_F(ParkingScriptTest, TheDestinationCompletesOnceTheBusHasStoppedInside) {
  store->setInt(keys::kXp, 0);
  startWithBay("Destination");
  GameObject& busCollider = vehicleCollider("Bus");
  // At 12 the bus is inside but still moving: the clock is held, yet a full second brings no
  // completion. Dropping to 0.4 counts as stopped.
  store->setFloat(keys::kCarSpeed, 12.0f);
  moveTo(busCollider, kBayPosition);
  EXPECT_TRUE(level->isTimeStoped);
  runFor(1.0);
  EXPECT_FALSE(level->isGameComplete);

  store->setFloat(keys::kCarSpeed, 0.4f);
  runFrames(2);
  EXPECT_TRUE(level->isGameComplete);
  EXPECT_TRUE(active(level->dialogs.LevelCompleteDialog));
  EXPECT_FALSE(bay.valid());  // gone in the frame it completed
  // Leaves time for a second completion to show as extra XP or another event; XP began at 0, so
  // 300 is one reward.
  runFor(4.0);
  EXPECT_EQ(xp(), 300);
  EXPECT_EQ(countEvents("User_Completed_LevelNo_1"), 1);
}

TEST_F(ParkingScriptTest, ADestinationReachedAfterAFailureOnlyHoldsTheClock) {
  startWithBay("Destination");
  level->TimeOver();
  GameObject& busCollider = vehicleCollider("Bus");
  moveTo(busCollider, kBayPosition);
  runFor(1.0);
  EXPECT_TRUE(level->isTimeStoped);
  EXPECT_TRUE(bay.valid());
  EXPECT_FALSE(active(level->dialogs.LevelCompleteDialog));
  EXPECT_TRUE(active(level->dialogs.LevelFailDialog));
  EXPECT_EQ(countEvents("User_Completed_LevelNo_1"), 0);
}

TEST_F(ParkingScriptTest, CarsDoNothingToABay) {
  startWithBay("Destination");
  GameObject& car = vehicleCollider("Car");
  moveTo(car, kBayPosition);
  runFor(0.5);
  EXPECT_FALSE(level->isTimeStoped);
  EXPECT_FALSE(level->isGameComplete);
  EXPECT_TRUE(bay.valid());
}

TEST_F(ParkingScriptTest, TheFirstOfTwoBusCollidersToLeaveReleasesTheClock) {
  startWithBay("point");
  GameObject& front = vehicleCollider("Bus");
  GameObject& rear = vehicleCollider("Bus");
  // The bay spans z 194 to 206. The front box covers 201 to 205 and the rear one 195 to 199, so
  // the rear is still inside when the front leaves.
  moveTo(front, kBayPosition + glm::vec3(0, 0, 3));
  moveTo(rear, kBayPosition - glm::vec3(0, 0, 3));
  EXPECT_TRUE(level->isTimeStoped);
  moveTo(front, kAway);
  EXPECT_FALSE(level->isTimeStoped);
  EXPECT_FALSE(parking().startFilling);
}

}  // namespace
}  // namespace bl::test
