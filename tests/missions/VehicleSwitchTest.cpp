// The switch bay: the car stopped inside fills the gauge, the parking scene plays, and the switch completes when
// the parking animation reaches "End", or once its clip has run out should it never get there.

#include <gtest/gtest.h>

#include "missions/SwitchToTruck.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Used for both the bay and the parked car, so the 2 by 4 car lands in the middle of the 5 by 8
// bay, fully inside it.
constexpr glm::vec3 kBay{0.0f, 0.0f, 200.0f};
// Length of the parking clip. The tests look 0.3 s before this much further time has passed and
// again 0.5 s later, so the end must fall between the two.
constexpr float kParkSeconds = 3.0f;

// Drives the switch from outside: a test sets the stored speed and the car's position, lets time
// pass and reads the objects that SwitchToTruck turns on and off.
class VehicleSwitchTest : public LevelFixture {
 protected:
  SwitchToTruck* bay = nullptr;
  Handle<GameObject> bayObject;
  GameObject* car = nullptr;
  GameObject* fake = nullptr;
  GameObject* parked = nullptr;
  GameObject* finalBay = nullptr;
  GameObject* dot = nullptr;
  GameObject* closed = nullptr;
  GameObject* open = nullptr;
  GameObject* driveCamera = nullptr;
  GameObject* parkCamera = nullptr;
  Image* gauge = nullptr;

  // reachesEnd: the parking state leads on to "End"; otherwise it stays in the parking state for good.
  void build(bool reachesEnd) {
    setup.level = 9;
    startLevel();
    confirmObjective();
    auto object = [this](const char* name, bool isActive) -> GameObject& {
      GameObject& made = engine.createObject(name);
      made.setActive(isActive);
      return made;
    };
    car = &object("Car", true);
    car->setTag("Car");
    // 200 units beyond the bay, so the gauge stays empty until parkInBay().
    car->transform().setPosition({0.0f, 0.0f, 400.0f});
    car->addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 1.5f, 4}});
    car->addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
    fake = &object("Fake car", false);
    auto& animator = fake->addComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>("Park", kParkSeconds);
    AnimatorLayer layer{.name = "Base", .defaultState = "Park", .states = {{.name = "Park", .clip = clip}}};
    // With the transition, the animator leaves "Park" when the 3-second clip has played through.
    // Without it there is no "End" to reach, and only the length of the clip can finish the
    // switch.
    if (reachesEnd) {
      layer.states.push_back({.name = "End"});
      layer.transitions.push_back({.from = "Park", .to = "End", .exitTime = 1.0f});
    }
    // On failure ASSERT_TRUE returns from build(), which is why build() returns void; the rest of
    // the scene is then not made.
    ASSERT_TRUE(
        animator.setController(std::make_shared<AnimatorController>(AnimatorController{.layers = {layer}})).ok());
    // Held still so that the tests can see the bay enable it after its play delay.
    animator.setEnabled(false);
    // The parked car, final bay, dot and both gates start in the opposite state to the one
    // expectSwitched() asks for, so a switch that did nothing could not pass.
    parked = &object("Parked car", false);
    finalBay = &object("Final bay", false);
    dot = &object("Player dot", false);
    closed = &object("Closed gate", false);
    open = &object("Open gate", true);
    driveCamera = &object("Driving camera", true);
    parkCamera = &object("Parking camera", false);
    gauge = &object("Gauge", true).addComponent<Image>();

    // Stays inactive until every reference of the component is set, and is activated at the end of
    // build().
    GameObject& made = object("Switch bay", false);
    made.transform().setPosition(kBay);
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {5, 3, 8}, .isTrigger = true});
    made.addComponent<MeshRenderer>();
    bay = &made.addComponent<SwitchToTruck>();
    bay->parkingfill = gauge;
    bay->Car = car;
    bay->FakeCar = fake;
    bay->FakeCar2 = parked;
    bay->FinalParking = finalBay;
    bay->playerDot = dot;
    bay->closeGate = closed;
    bay->openGate = open;
    bay->MainCamera = driveCamera;
    bay->ParkingCamera = parkCamera;
    made.setActive(true);
    bayObject = made;
    runFrames(1);
  }
  void parkInBay() {
    // The bay judges "stopped" by this stored speed and not by the car's body, so it is set to
    // zero before the car is put inside.
    store->setFloat(keys::kCarSpeed, 0.0f);
    car->transform().setPosition(kBay);
    runFrames(3);
  }
  // The end state shared by both ways of finishing. The fake car and the parking camera also start
  // switched off, so their checks mean something only because the first test sees them on in
  // between.
  void expectSwitched() {
    EXPECT_FALSE(bayObject->activeSelf());
    EXPECT_FALSE(fake->activeSelf());
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_TRUE(finalBay->activeSelf());
    EXPECT_TRUE(dot->activeSelf());
    EXPECT_TRUE(closed->activeSelf());
    EXPECT_FALSE(open->activeSelf());
    EXPECT_TRUE(driveCamera->activeSelf());
    EXPECT_FALSE(parkCamera->activeSelf());
    EXPECT_EQ(store->getInt(keys::kCheckPointStatus, 0), 1);
  }
};

TEST_F(VehicleSwitchTest, TheStoppedCarFillsTheBayAndTheSwitchEndsAtTheEndState) {
  build(true);
  parkInBay();
  EXPECT_GT(gauge->fillAmount(), 0.0f);
  // 1 / kFillPerSecond is the time from empty to full; the extra 0.1 s covers rounding to frames.
  runFor(1.0 / SwitchToTruck::kFillPerSecond + 0.1);
  EXPECT_TRUE(bay->isParked);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_TRUE(fake->activeSelf());
  EXPECT_TRUE(parkCamera->activeSelf());
  EXPECT_FALSE(driveCamera->activeSelf());
  EXPECT_FALSE(bayObject->getComponent<MeshRenderer>()->enabled());
  // Relies on kPlayDelaySeconds being longer than the 0.1 s margin plus the three frames of
  // parkInBay(); otherwise the animation would already be running here.
  EXPECT_FALSE(fake->getComponent<Animator>()->enabled());
  runFor(SwitchToTruck::kPlayDelaySeconds + 0.05);
  EXPECT_TRUE(fake->getComponent<Animator>()->enabled());
  // The animation has been playing for 0.2 s at most, so 2.7 s more brings it to 2.9 s at the
  // latest, just short of its end. The next 0.5 s carries it past 3 s.
  runFor(kParkSeconds - 0.3);
  EXPECT_FALSE(bay->switched());
  runFor(0.5);
  EXPECT_TRUE(bay->switched());
  expectSwitched();
}

// Same timing as with an "End" state, so the fallback must neither cut the clip short nor add a
// noticeable wait.
TEST_F(VehicleSwitchTest, AParkingAnimationThatNeverEndsStillCompletesTheSwitch) {
  build(false);
  parkInBay();
  runFor(1.0 / SwitchToTruck::kFillPerSecond + 0.1 + SwitchToTruck::kPlayDelaySeconds);
  ASSERT_TRUE(fake->getComponent<Animator>()->enabled());
  runFor(kParkSeconds - 0.3);
  EXPECT_FALSE(bay->switched());
  runFor(0.5);
  EXPECT_TRUE(bay->switched());
  expectSwitched();
}

TEST_F(VehicleSwitchTest, LeavingOrMovingEmptiesTheGauge) {
  build(true);
  parkInBay();
  runFor(1.0);
  ASSERT_GT(gauge->fillAmount(), 0.2f);
  store->setFloat(keys::kCarSpeed, 8.0f);
  // One frame is enough, and the comparison with 0 is exact: moving empties the gauge at once and
  // does not drain it.
  runFrames(1);
  EXPECT_EQ(gauge->fillAmount(), 0.0f);
  store->setFloat(keys::kCarSpeed, 0.0f);
  runFor(1.0);
  ASSERT_GT(gauge->fillAmount(), 0.2f);
  // The speed is still zero here, so this time it is leaving the bay alone that empties the gauge.
  car->transform().setPosition({0.0f, 0.0f, 400.0f});
  runFrames(3);
  EXPECT_EQ(gauge->fillAmount(), 0.0f);
  // A stopped car outside the bay must not go on filling it, however long it stands there.
  runFor(5.0);
  EXPECT_FALSE(bay->isParked);
  EXPECT_TRUE(car->activeSelf());
}

}  // namespace
}  // namespace bl::test
