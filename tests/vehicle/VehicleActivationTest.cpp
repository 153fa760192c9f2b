// Which vehicle a gameplay scene makes live, with its camera framing and handling preset; the three-bus variant.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/vehiclekit/VehicleCamera.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/FinalSelectedBus.h"
#include "vehicle/SelectedBus.h"

namespace bl::test {
namespace {

// Builds a small gameplay scene around the selection component. Vehicles 1 to 3 are children of a
// shared bus body, and 4 to 9 stand on their own. The store and the kit are provided before a
// scene loads, and each load points the raw pointers at the new scene's objects, so nothing read
// from an earlier load may be kept.
class VehicleActivationTest : public EngineFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  VehicleKit kit;
  FinalSelectedBus* selection = nullptr;
  GameObject* busBody = nullptr;
  VehicleCamera* follow = nullptr;
  // Takes effect only if set before load(), which builds the vehicles.
  bool leaveOutVehicle6 = false;

  void SetUp() override {
    engine.services().provide<Store>(store.get());
    engine.services().provide<VehicleKit>(&kit);
  }

  void load() {
    loadScene("GamePlay", [this](Scene& scene) {
      GameObject& body = scene.createObject("Bus");
      // The body and the vehicles start inactive, so whatever is active after loading was switched
      // on by the selection.
      body.setActive(false);
      // Distance and height of 1 match none of the framings for vehicles 1 to 3, so for the others
      // a value of 1 shows that the configuration was left alone.
      body.addComponent<VehicleCameraConfig>(VehicleCameraConfigSettings{.distance = 1.0f, .height = 1.0f});
      busBody = &body;
      GameObject& rig = scene.createObject("Camera rig");
      follow = &rig.addComponent<VehicleCamera>();
      follow->setTarget(&body);
      GameObject& selector = scene.createObject("Selected vehicle");
      selection = &selector.addComponent<FinalSelectedBus>();
      // Ten slots let the index be the vehicle number; slot 0 stays empty.
      selection->Vehicles.resize(10);
      for (int n = 1; n <= 9; ++n) {
        // The slot keeps its empty handle, which is how a vehicle the scene lacks looks to the
        // selection.
        if (n == 6 && leaveOutVehicle6) continue;
        GameObject& vehicle = scene.createObject("Vehicle " + std::to_string(n), n <= 3 ? &body.transform() : nullptr);
        vehicle.setActive(false);
        selection->Vehicles[n] = vehicle;
      }
      selection->busParent = body;
      selection->vehicleCam = *follow;
    });
  }
  // An empty slot counts as not active, so a left-out vehicle can be asked about too.
  bool vehicleActive(int n) const { return selection->Vehicles[n] && selection->Vehicles[n]->activeSelf(); }
};

TEST_F(VehicleActivationTest, TheStoredVehicleIsMadeLiveWithItsCameraAndHandling) {
  struct Case {
    int stored;  // 0: key absent
    int vehicle;
    float distance;  // on the bus body's camera configuration
    float height;
    HandlingPreset preset;
  };
  const Case cases[] = {
      {0, 1, 7.0f, 2.5f, HandlingPreset::Custom},
      {1, 1, 7.0f, 2.5f, HandlingPreset::Custom},
      {2, 2, 7.8f, 3.3f, HandlingPreset::Custom},
      {3, 3, 7.5f, 2.8f, HandlingPreset::Custom},
      {4, 4, 1.0f, 1.0f, HandlingPreset::SemiArcade},
      {5, 5, 1.0f, 1.0f, HandlingPreset::SemiArcade},
      {7, 7, 1.0f, 1.0f, HandlingPreset::SemiArcade},
      {8, 8, 1.0f, 1.0f, HandlingPreset::Custom},
      {9, 9, 1.0f, 1.0f, HandlingPreset::Custom},
      // A damaged save is vehicle 1.
      {12, 1, 7.0f, 2.5f, HandlingPreset::Custom},
      {-2, 1, 7.0f, 2.5f, HandlingPreset::Custom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    store = Store::inMemory();
    // The engine holds a plain pointer and the assignment above destroyed the previous store, so
    // the new one has to be provided before anything reads it.
    engine.services().provide<Store>(store.get());
    if (c.stored != 0) store->setInt(keys::kSelectedBus, c.stored);
    // The opposite preset before, to see it set.
    kit.setHandlingPreset(c.preset == HandlingPreset::Custom ? HandlingPreset::SemiArcade : HandlingPreset::Custom);
    // No frame runs between loading and the checks: the choice has to be complete when the load
    // returns.
    load();
    EXPECT_EQ(GameConstant::vehicleNo, c.vehicle);
    EXPECT_EQ(FinalSelectedBus::Sbh.get(), selection);
    const bool onBus = c.vehicle <= 3;
    EXPECT_EQ(busBody->activeSelf(), onBus);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(vehicleActive(n), n == c.vehicle) << "vehicle " << n;
    const auto* config = busBody->getComponent<VehicleCameraConfig>();
    EXPECT_FLOAT_EQ(config->distance(), c.distance);
    EXPECT_FLOAT_EQ(config->height(), c.height);
    // For vehicles 1 to 3 the camera follows the shared body, not the child. Stored 2 gives the
    // body as target, stored 4 gives vehicle 4 itself.
    EXPECT_EQ(follow->target(), onBus ? busBody : selection->Vehicles[c.vehicle].get());
    EXPECT_EQ(kit.handlingPreset(), c.preset);
    EXPECT_EQ(FinalSelectedBus::drivenVehicle(), onBus ? busBody : selection->Vehicles[c.vehicle].get());
  }
}

// The number is in range but its slot is empty. The fallback must also correct the static vehicle
// number and wake the bus body, since vehicle 1 hangs below it.
TEST_F(VehicleActivationTest, AVehicleTheSceneLacksFallsBackToTheFirstBus) {
  leaveOutVehicle6 = true;
  store->setInt(keys::kSelectedBus, 6);
  load();
  EXPECT_EQ(GameConstant::vehicleNo, 1);
  EXPECT_TRUE(busBody->activeSelf());
  EXPECT_TRUE(vehicleActive(1));
}

// The three-bus variant: one frame after loading, one bus is shown along with the wheels and
// colliders that go with it.
class SelectedBusTest : public EngineFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  SelectedBus* buses = nullptr;
  MeshRenderer* wheelMesh = nullptr;
  MeshRenderer* wheelChildMesh = nullptr;

  void SetUp() override { engine.services().provide<Store>(store.get()); }
  void load() {
    loadScene("Buses", [this](Scene& scene) {
      buses = &scene.createObject("Buses").addComponent<SelectedBus>();
      // Pointers to the handles let one loop fill all three fields. The objects share a name, so
      // only the handles tell them apart.
      for (Handle<GameObject>* bus : {&buses->Bus1, &buses->Bus2, &buses->Bus3}) {
        GameObject& object = scene.createObject("Bus");
        object.setActive(false);
        *bus = object;
      }
      GameObject& wheel = scene.createObject("Extra wheel");
      wheelMesh = &wheel.addComponent<MeshRenderer>();
      // A renderer on a child shows whether hiding a wheel reaches the parts below it.
      wheelChildMesh = &scene.createObject("Hub", &wheel.transform()).addComponent<MeshRenderer>();
      buses->ExtraWheels.push_back(wheel);
      buses->ColliderType1.push_back(scene.createObject("Colliders 1"));
      buses->ColliderType2.push_back(scene.createObject("Colliders 2"));
    });
    runFrames(1);
  }
};

TEST_F(SelectedBusTest, ShowsTheStoredBusWithItsColliderSet) {
  struct Case {
    int stored;
    int shown;  // 0: none
    bool extraWheelsDrawn;
    bool set1;
    bool set2;
  };
  // Stored 5 is none of the three buses: no bus appears, and the wheels and both collider sets
  // stay as the scene made them.
  const Case cases[] = {
      {1, 1, true, true, false}, {2, 2, false, false, true}, {3, 3, true, true, false}, {5, 0, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("bus " + std::to_string(c.stored));
    store->setInt(keys::kSelectedBus, c.stored);
    // Set anew for each case, as a static outlives the scene; 42 is no vehicle number, so a write
    // would show.
    GameConstant::vehicleNo = 42;
    load();
    EXPECT_EQ(buses->Bus1->activeSelf(), c.shown == 1);
    EXPECT_EQ(buses->Bus2->activeSelf(), c.shown == 2);
    EXPECT_EQ(buses->Bus3->activeSelf(), c.shown == 3);
    EXPECT_EQ(wheelMesh->enabled(), c.extraWheelsDrawn);
    EXPECT_EQ(wheelChildMesh->enabled(), c.extraWheelsDrawn);
    // Undrawn wheels lose only their renderers, and the object itself stays active. For bus 2 both
    // meshes are off while this still holds.
    EXPECT_TRUE(buses->ExtraWheels[0]->activeSelf());
    EXPECT_EQ(buses->ColliderType1[0]->activeSelf(), c.set1);
    EXPECT_EQ(buses->ColliderType2[0]->activeSelf(), c.set2);
    EXPECT_EQ(GameConstant::vehicleNo, 42);  // this variant leaves the static state alone
  }
}

}  // namespace
}  // namespace bl::test
