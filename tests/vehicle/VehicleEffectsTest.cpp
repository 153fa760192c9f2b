// The small vehicle-side effects: the tilt relayed to the object named "MAIN", an object kept above the main
// camera, dust only above 5 km/h, and the garage's turntable.

#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "state/PrefKeys.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/AccelerometerInput.h"
#include "vehicle/CarDustParticle.h"
#include "vehicle/FollowCam.h"
#include "vehicle/RotateCar.h"

namespace bl::test {
namespace {

// Gives each test a store and an empty scene to put its own objects in.
class VehicleEffectsTest : public EngineFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  void SetUp() override {
    engine.services().provide<Store>(store.get());
    loadScene("effects", [](Scene&) {});
  }
};

TEST_F(VehicleEffectsTest, TiltReachesTheMobileInputOfTheObjectNamedMain) {
  InputSystem input;
  Device device{engine, {.headless = true}};
  VehicleKit kit;
  engine.addSystem(input);
  engine.addSystem(device);
  engine.services().provide<InputSystem>(&input);
  engine.services().provide<Device>(&device);
  engine.services().provide<VehicleKit>(&kit);
  engine.createObject("Relay").addComponent<AccelerometerInput>();
  auto& mobile = engine.createObject("MAIN").addComponent<MobileInput>();
  mobile.setTiltSteering(true);
  input.virtualInput().setTilt(0.25f);
  // Two frames leave room for the relay to pass the tilt on in one and the steering to use it in
  // the next, whichever object updates first.
  runFrames(2);
  EXPECT_NEAR(mobile.currentInput().steer, 0.25f * 2.0f, 1e-4f) << "the kit steers by twice the tilt";
  input.virtualInput().setTilt(-0.1f);
  runFrames(2);
  EXPECT_NEAR(mobile.currentInput().steer, -0.2f, 1e-4f);
  // The order matters: the objects go while the input, device and kit they use still exist, then
  // the systems leave the engine before these locals are destroyed.
  engine.scenes().unloadAll();
  engine.removeSystem(device);
  engine.removeSystem(input);
}

TEST_F(VehicleEffectsTest, FollowCamHoversFiftyUnitsAboveTheMainCamera) {
  GameObject& camera = engine.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({3.0f, 2.0f, -4.0f});
  GameObject& marker = engine.createObject("Marker");
  marker.addComponent<FollowCam>();
  runFrames(1);
  EXPECT_EQ(marker.transform().position(), glm::vec3(3.0f, 52.0f, -4.0f));
  camera.transform().setPosition({10.0f, 1.0f, 7.0f});
  runFrames(1);
  // The height is taken afresh from the camera, 1 + 50 = 51, and does not build on the marker's
  // earlier 52.
  EXPECT_EQ(marker.transform().position(), glm::vec3(10.0f, 51.0f, 7.0f));
}

TEST_F(VehicleEffectsTest, DustShowsOnlyAboveFiveKmh) {
  GameObject& left = engine.createObject("Dust L");
  GameObject& right = engine.createObject("Dust R");
  auto& dust = engine.createObject("Bus").addComponent<CarDustParticle>();
  dust.p1 = &left;
  dust.p2 = &right;
  // Exactly 5 still counts as too slow, and the drop from 60 to 0.5 at the end checks that dust
  // already showing is switched off again.
  for (const auto& [speedKmh, shown] : {std::pair{0.0f, false}, std::pair{5.0f, false}, std::pair{5.5f, true},
                                        std::pair{60.0f, true}, std::pair{0.5f, false}}) {
    // The speed comes from the store, so no moving vehicle is needed here.
    store->setFloat(keys::kCarSpeed, speedKmh);
    runFrames(1);
    EXPECT_EQ(left.activeSelf(), shown) << speedKmh << " km/h";
    EXPECT_EQ(right.activeSelf(), shown) << speedKmh << " km/h";
  }
}

TEST_F(VehicleEffectsTest, TheTurntableTurnsTwentyFiveDegreesASecondAboutItsOwnUp) {
  GameObject& table = engine.createObject("Turntable");
  table.transform().setLocalEulerAngles({0.0f, 0.0f, 10.0f});  // a tilted stand turns about its own axis
  table.addComponent<RotateCar>();
  const glm::vec3 up = table.transform().up();
  const glm::quat before = table.transform().rotation();
  runFor(1.0);
  // Undoing the starting rotation leaves only the turn made since, so the stand's tilt does not
  // enter the angle.
  const glm::quat turned = glm::inverse(before) * table.transform().rotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 25.0f, 0.05f);
  // An unmoved up vector proves the axis. Turning 25 degrees about the world's up instead would
  // swing this one, tilted by 10 degrees, by about 0.075, far beyond the tolerance.
  EXPECT_NEAR(glm::length(table.transform().up() - up), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace bl::test
