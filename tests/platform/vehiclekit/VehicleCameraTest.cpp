#include <cmath>

#include <gtest/gtest.h>

#include "platform/vehiclekit/VehicleCamera.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"
#include "tests/support/VehicleFixture.h"

namespace bl {
namespace {

class VehicleCameraTest : public test::VehicleFixture {
 protected:
  GameObject* bus = nullptr;
  VehicleCamera* camera = nullptr;

  void SetUp() override {
    VehicleFixture::SetUp();
    makeGround({600, 1, 3000});
    bus = &makeBus({0, 0, -1400});
    GameObject& rig = engine.createObject("camera rig");
    camera = &rig.addComponent<VehicleCamera>();
    camera->setTarget(bus);
    runFor(1.0);
  }

  // Camera position relative to the target: (horizontal distance behind, height).
  glm::vec2 framing() const {
    const glm::vec3 offset = camera->transform().position() - bus->transform().position();
    return {glm::length(glm::vec2(offset.x, offset.z)), offset.y};
  }
};

TEST_F(VehicleCameraTest, ChangeCameraStepsThroughEveryModeAndBack) {
  EXPECT_EQ(camera->mode(), CameraMode::Chase);
  camera->changeCamera();
  EXPECT_EQ(camera->mode(), CameraMode::CloseChase);
  camera->changeCamera();
  EXPECT_EQ(camera->mode(), CameraMode::HighOverview);
  camera->changeCamera();
  EXPECT_EQ(camera->mode(), CameraMode::Cab);
  camera->changeCamera();
  EXPECT_EQ(camera->mode(), CameraMode::Chase);
}

TEST_F(VehicleCameraTest, DistanceAndHeightComeFromTheVehiclesConfiguration) {
  // The shared bus's body variant 2.
  VehicleCameraConfig& config = *bus->getComponent<VehicleCameraConfig>();
  config.setDistance(7.8f);
  config.setHeight(3.3f);
  runFor(1.0);  // a height changed at run time eases in
  EXPECT_NEAR(framing().x, 7.8f, 0.01f);
  EXPECT_NEAR(framing().y, 3.3f, 0.01f);
  const glm::vec3 behind = glm::normalize(bus->transform().position() - camera->transform().position());
  EXPECT_GT(glm::dot(behind, bus->transform().forward()), 0.5f);  // behind the bus, looking ahead
  EXPECT_GT(glm::dot(camera->transform().forward(), bus->transform().forward()), 0.9f);

  camera->setMode(CameraMode::HighOverview);
  runFrames(1);
  EXPECT_GT(framing().y, 3.3f * 2.0f);
  camera->setMode(CameraMode::Cab);
  runFrames(1);
  EXPECT_NEAR(glm::length(camera->transform().position() - bus->transform().transformPoint(config.settings.cabOffset)),
              0.0f, 1e-3f);
}

TEST_F(VehicleCameraTest, SwingsRoundBehindAVehicleThatTurns) {
  bus->getComponent<Rigidbody>()->teleport(bus->transform().position(),
                                           glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  runFrames(1);
  const glm::vec3 right = glm::normalize(camera->transform().position() - bus->transform().position());
  EXPECT_LT(right.x, -0.0f + 0.5f);  // not yet fully behind a bus facing +X
  runFor(3.0);
  const glm::vec3 settled = camera->transform().position() - bus->transform().position();
  EXPECT_NEAR(settled.x, -7.0f, 0.05f);
  EXPECT_NEAR(settled.z, 0.0f, 0.05f);
}

// The scenery between the bus and the eye pulls the camera in at once and lets it ease back out.
TEST_F(VehicleCameraTest, PullsInFrontOfABoxBehindTheBusAndEasesBackOut) {
  const glm::vec3 at = bus->transform().position();
  EXPECT_NEAR(framing().x, 7.0f, 0.01f);
  struct Case {
    const char* what;
    CollisionFilter filter;
  } cases[] = {{"a wall", {}}, {"a crown the camera alone sees", {.group = collision_groups::kCameraOnly, .mask = 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& wall = engine.createObject("wall");
    wall.transform().setPosition(at + glm::vec3(0.0f, 2.0f, -4.5f));
    wall.addComponent<BoxCollider>(BoxColliderSettings{.size = {8.0f, 6.0f, 1.0f}, .filter = c.filter});
    runFrames(1);
    // The eye stands in front of the wall's near face (z = at.z - 4), clear by the obstacle radius.
    EXPECT_LT(framing().x, 4.0f - 0.3f);
    EXPECT_GT(framing().x, 1.0f);
    EXPECT_LT(camera->pull(), 0.6f);
    EXPECT_GT(glm::dot(camera->transform().forward(), bus->transform().forward()), 0.9f);  // still looking ahead

    wall.setActive(false);
    runFrames(1);
    EXPECT_LT(framing().x, 5.0f) << "eases out, never jumps";
    runFor(3.0);
    EXPECT_NEAR(framing().x, 7.0f, 0.05f);
    engine.destroy(wall);
    runFrames(1);
  }
}

// Headless nothing is drawn: the wall that pulls a drawn view in leaves the framing alone.
TEST_F(VehicleCameraTest, NoViewsDrawnCastsNoClearanceRays) {
  kit.setViewsDrawn(false);
  GameObject& wall = engine.createObject("wall");
  wall.transform().setPosition(bus->transform().position() + glm::vec3(0.0f, 2.0f, -4.5f));
  wall.addComponent<BoxCollider>(BoxColliderSettings{.size = {8.0f, 6.0f, 1.0f}});
  runFrames(1);
  EXPECT_FLOAT_EQ(camera->pull(), 1.0f);
  EXPECT_NEAR(framing().x, 7.0f, 0.01f);
}

TEST_F(VehicleCameraTest, TheBusItselfAndGroundBelowNeverPullTheCameraIn) {
  runFor(1.0);
  EXPECT_FLOAT_EQ(camera->pull(), 1.0f);
  EXPECT_NEAR(framing().x, 7.0f, 0.01f);
}

TEST_F(VehicleCameraTest, AShakeMovesTheViewALittleAndDiesAway) {
  const glm::vec3 still = camera->transform().position();
  camera->shake(0.25f, 0.35f);
  float largest = 0.0f;
  for (int i = 0; i < 6; ++i) {
    runFrames(1);
    largest = std::max(largest, glm::length(camera->transform().position() - still));
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_LE(largest, 0.25f * 1.25f);
  runFor(0.4);
  EXPECT_NEAR(glm::length(camera->transform().position() - still), 0.0f, 2e-3f);  // the bus still settles a hair
  EXPECT_FLOAT_EQ(camera->shakeAmplitude(), 0.0f);
}

class VehicleCameraFrameRateTest : public VehicleCameraTest, public ::testing::WithParamInterface<int> {};

TEST_P(VehicleCameraFrameRateTest, FollowsWithoutJitterAtAnyFrameRate) {
  const float frame = 1.0f / static_cast<float>(GetParam());
  VehicleController& vc = *bus->getComponent<VehicleController>();
  vc.setInput({.throttle = 1});
  for (int i = 0; i < static_cast<int>(8.0f / frame); ++i) engine.tick(frame);
  // Driving straight at 40–60 km/h: the camera keeps its place exactly and moves the same amount each frame.
  float minStep = 1e9f;
  float maxStep = 0.0f;
  float maxFramingError = 0.0f;
  glm::vec3 last = camera->transform().position();
  for (int i = 0; i < static_cast<int>(1.0f / frame); ++i) {
    engine.tick(frame);
    const glm::vec3 now = camera->transform().position();
    const float step = glm::length(now - last);
    minStep = std::min(minStep, step);
    maxStep = std::max(maxStep, step);
    maxFramingError = std::max(maxFramingError, std::abs(framing().x - 7.0f));
    last = now;
  }
  EXPECT_LT(maxFramingError, 0.01f);
  // Steps vary only with the (smooth) acceleration, never by whole physics steps.
  EXPECT_LT((maxStep - minStep) / maxStep, 0.1f) << "min " << minStep << " max " << maxStep;
}

INSTANTIATE_TEST_SUITE_P(FrameRates, VehicleCameraFrameRateTest, ::testing::Values(24, 30, 60, 90, 144));

}  // namespace
}  // namespace bl
