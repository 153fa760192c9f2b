// The rear-view camera: while the driven vehicle reverses the main view looks back over its rear, and it is back at
// its rig's pose as soon as the vehicle drives forward; with the player's setting off it never turns.

#include <gtest/gtest.h>

#include "platform/store/Store.h"
#include "platform/vehiclekit/MobileInput.h"
#include "state/PrefKeys.h"
#include "tests/support/VehicleFixture.h"
#include "vehicle/RearViewCamera.h"

namespace bl {
namespace {

class RearViewCameraTest : public test::VehicleFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  GameObject* bus = nullptr;
  RearViewCamera* view = nullptr;
  MobileInput* mobile = nullptr;
  const glm::vec3 rest{0.0f, 3.0f, -7.0f};

  void start(bool settingOn) {
    store->setInt(keys::kRearViewCamera, settingOn ? 1 : 0);
    engine.services().provide<Store>(store.get());
    makeGround({600, 1, 600});
    bus = &makeBus();
    mobile = &engine.createObject("controls").addComponent<MobileInput>();
    GameObject& rig = engine.createObject("Rig");
    GameObject& camera = engine.createObject("Main Camera", &rig.transform());
    camera.transform().setLocalPosition(rest);
    view = &camera.addComponent<RearViewCamera>();
    runFor(1.0);
  }
  void TearDown() override {
    engine.services().provide<Store>(nullptr);
    VehicleFixture::TearDown();
  }
  // How far the view looks along the bus's heading: 1 ahead, -1 straight back.
  float alongHeading() const {
    const glm::vec3 look = view->transform().rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 heading = bus->transform().rotation() * glm::vec3(0, 0, 1);
    return glm::dot(glm::normalize(look), heading);
  }
  void drive(float direction, double seconds) {
    mobile->setThrottleDirectionFactor(direction);
    mobile->setAcceleratePressed(true);
    runFor(seconds);
  }
};

TEST_F(RearViewCameraTest, ReversingLooksBackAndDrivingOnGivesTheRigItsView) {
  start(true);
  EXPECT_FALSE(view->lookingBack());
  drive(-1.0f, 4.0);
  ASSERT_EQ(bus->getComponent<VehicleController>()->gear(), -1);
  EXPECT_TRUE(view->lookingBack());
  EXPECT_LT(alongHeading(), -0.8f);
  const glm::vec3 local = bus->transform().inverseTransformPoint(view->transform().position());
  EXPECT_LT(local.z, 0.0f) << "over the rear";
  EXPECT_GT(local.y, 2.0f) << "above the roof";

  drive(1.0f, 6.0);
  ASSERT_GT(bus->getComponent<VehicleController>()->gear(), 0);
  EXPECT_FALSE(view->lookingBack());
  EXPECT_EQ(view->transform().localPosition(), rest);
  EXPECT_EQ(view->transform().localRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(RearViewCameraTest, WithTheSettingOffTheViewNeverTurns) {
  start(false);
  drive(-1.0f, 4.0);
  ASSERT_EQ(bus->getComponent<VehicleController>()->gear(), -1);
  EXPECT_FALSE(view->lookingBack());
  EXPECT_EQ(view->transform().localPosition(), rest);
}

}  // namespace
}  // namespace bl
