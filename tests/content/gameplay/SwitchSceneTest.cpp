// The vehicle-switch level in the real gameplay scene: the car is driven first while the chosen vehicle waits, the
// switch bay hands the chosen vehicle over (released, followed, on the map), and a restart after the switch resumes
// at the second stage with the truck where it waited.

#include <gtest/gtest.h>

#include "content/gameplay/LevelCatalog.h"
#include "content/levels/MissionData.h"
#include "missions/ArrowHandlerScript.h"
#include "missions/SwitchToTruck.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehiclekit/VehicleCamera.h"
#include "platform/vehiclekit/VehicleController.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "vehicle/DashBoardControls.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl::test {
namespace {

constexpr int kSwitchLevel = 9;

class SwitchSceneTest : public GameplaySceneFixture {
 protected:
  const content::VehicleSwitchMission& mission() {
    const auto* level = engine.findObjectOfType<content::LevelCatalog>(true)->level(0, kSwitchLevel);
    return *content::findMission<content::VehicleSwitchMission>(*level);
  }
  SwitchToTruck& bay() { return *engine.findObjectOfType<SwitchToTruck>(true); }
  GameObject& chosen() { return *FinalSelectedBus::Sbh->Vehicles[static_cast<std::size_t>(vehicle)].get(); }
  GameObject& chosenRoot() { return vehicle <= 3 ? *FinalSelectedBus::Sbh->busParent.get() : chosen(); }
  GameObject* driven() { return kit.drivenVehicle() != nullptr ? &kit.drivenVehicle()->gameObject() : nullptr; }
  GameObject* followed() { return engine.findObjectOfType<VehicleCamera>()->target(); }
  void confirmAndStart() {
    click(*level().dialogs.ObjectiveDialog, "Card/OK Button");
    click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, "");
  }
  // Sets the car down, stopped, in the switch bay and waits for the switch to finish.
  void switchInTheBay() {
    GameObject* car = driven();
    ASSERT_NE(car, nullptr);
    const content::BayData& place = mission().bay;
    car->transform().setPosition(place.pose.position);
    car->transform().setEulerAngles({0.0f, place.pose.yawDegrees, 0.0f});
    runFor(1.0 + 1.0 / SwitchToTruck::kFillPerSecond + SwitchToTruck::kPlayDelaySeconds);
    // While the car parks, the truck waits: handed back, but frozen until the scene is over.
    ASSERT_TRUE(bay().isParked);
    ASSERT_FALSE(bay().switched());
    EXPECT_EQ(driven(), &chosenRoot());
    EXPECT_TRUE(chosenRoot().getComponent<Rigidbody>()->isKinematic());
    runFor(4.0);
    ASSERT_TRUE(bay().switched());
  }
  int vehicle = 1;
};

TEST_F(SwitchSceneTest, TheCarGoesFirstAndTheBayHandsTheChosenVehicleOver) {
  for (const int v : {1, 5, 8}) {
    SCOPED_TRACE(v);
    vehicle = v;
    store->setInt(keys::kCheckPointStatus, 0);
    ASSERT_TRUE(enter({.chapter = 0, .level = kSwitchLevel, .vehicle = v}).ok());
    GameObject* car = driven();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Car");
    EXPECT_EQ(FinalSelectedBus::drivenVehicle(), car);
    EXPECT_EQ(level().drivenVehicle(), car);
    EXPECT_EQ(followed(), car);
    // The truck waits where the second stage starts.
    const glm::vec3 waiting = chosenRoot().transform().position();
    EXPECT_NEAR(waiting.x, mission().truck.position.x, 0.5f);
    EXPECT_NEAR(waiting.z, mission().truck.position.z, 0.5f);
    Transform* destination = level().levels.Modes[0]->transform().child(kSwitchLevel - 1).find("Destination");
    ASSERT_NE(destination, nullptr);
    EXPECT_FALSE(destination->gameObject().activeSelf());

    confirmAndStart();
    EXPECT_FALSE(car->getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(chosenRoot().getComponent<Rigidbody>()->isKinematic());
    switchInTheBay();

    EXPECT_FALSE(car->activeInHierarchy());
    EXPECT_EQ(driven(), &chosenRoot());
    EXPECT_EQ(level().drivenVehicle(), &chosenRoot());
    EXPECT_EQ(followed(), &chosenRoot());
    EXPECT_FALSE(chosenRoot().getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(destination->gameObject().activeInHierarchy());
    EXPECT_EQ(store->getInt(keys::kCheckPointStatus, 0), 1);
    const ArrowHandlerScript* arrow = engine.findObjectOfType<ArrowHandlerScript>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->target(), arrow->levelObject(arrow->Destination));
    // It drives: throttle moves the truck, not the car.
    input.virtualInput().setAxis(Axis::Throttle, 0.6f);
    runFor(3.0);
    input.virtualInput().reset();
    EXPECT_GT(glm::length(chosenRoot().transform().position() - waiting), 2.0f);
    engine.scenes().unloadAll();
    runFrames(1);
  }
}

TEST_F(SwitchSceneTest, ARestartAfterTheSwitchResumesWithTheTruckAtTheSecondStage) {
  vehicle = 4;
  store->setInt(keys::kCheckPointStatus, 0);
  ASSERT_TRUE(enter({.chapter = 0, .level = kSwitchLevel, .vehicle = vehicle}).ok());
  confirmAndStart();
  switchInTheBay();
  // Drive off a little, then restart from the pause dialog.
  input.virtualInput().setAxis(Axis::Throttle, 0.6f);
  runFor(3.0);
  input.virtualInput().reset();
  level().restartButtonClicked();
  runFrames(3);

  ASSERT_NE(GameplayScript::gsh.get(), nullptr);
  EXPECT_EQ(level().levelNumber, kSwitchLevel);
  GameObject* truck = driven();
  ASSERT_EQ(truck, &chosenRoot());
  EXPECT_EQ(FinalSelectedBus::substitute(), nullptr);
  EXPECT_EQ(followed(), truck);
  const glm::vec3 at = truck->transform().position();
  EXPECT_NEAR(at.x, mission().truck.position.x, 0.5f);
  EXPECT_NEAR(at.z, mission().truck.position.z, 0.5f);
  Transform& levelObject = level().levels.Modes[0]->transform().child(kSwitchLevel - 1);
  EXPECT_FALSE(levelObject.find("Missions/Vehicle Switch/First Stage")->gameObject().activeSelf());
  EXPECT_TRUE(levelObject.find("Missions/Vehicle Switch/Second Stage")->gameObject().activeSelf());
  EXPECT_TRUE(levelObject.find("Destination")->gameObject().activeSelf());
  const ArrowHandlerScript* arrow = engine.findObjectOfType<ArrowHandlerScript>();
  EXPECT_EQ(arrow->target(), arrow->levelObject(arrow->Destination));

  // Frozen until the engine starts, as at any level's start; then the truck drives.
  EXPECT_TRUE(truck->getComponent<Rigidbody>()->isKinematic());
  confirmAndStart();
  EXPECT_FALSE(truck->getComponent<Rigidbody>()->isKinematic());
  input.virtualInput().setAxis(Axis::Throttle, 0.6f);
  runFor(3.0);
  input.virtualInput().reset();
  EXPECT_GT(glm::length(truck->transform().position() - at), 2.0f);
}

}  // namespace
}  // namespace bl::test
