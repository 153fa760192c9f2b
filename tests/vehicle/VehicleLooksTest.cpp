// What a driven vehicle shows and sounds like: wheels drawn at their colliders, blinking indicators, brake and
// reversing lamps, and the engine note rising with speed.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/VehicleFixture.h"
#include "vehicle/EnginePitch.h"
#include "vehicle/LampBlink.h"
#include "vehicle/RearLamps.h"
#include "vehicle/WheelVisuals.h"

namespace bl::test {
namespace {

// Each test hangs one look component on a driven object, runs frames through the engine, then
// compares what the component wrote with the physics or controller state it follows. SetUp() runs
// the base fixture first, since the ground and the bus are created in its engine, and keeps
// pointers to the bus and its controller for the tests. The wheel and rear lamp tests drive that
// bus through setInput(), the indicator test only parents its lamp to it, and the engine note test
// uses a separate box whose velocity it sets directly.
class VehicleLooksTest : public VehicleFixture {
 protected:
  GameObject* bus = nullptr;
  VehicleController* controller = nullptr;

  void SetUp() override {
    VehicleFixture::SetUp();
    makeGround({2000.0f, 1.0f, 2000.0f});
    bus = &makeBus();
    controller = bus->getComponent<VehicleController>();
  }
};

TEST_F(VehicleLooksTest, EachWheelIsDrawnWhereItsColliderIsWhileDriving) {
  std::vector<WheelCollider*> colliders;
  bus->getComponentsInChildren(colliders);
  // With no colliders the loops below would run zero times and the test would pass without
  // checking a wheel.
  ASSERT_FALSE(colliders.empty());
  auto& visuals = bus->addComponent<WheelVisuals>();
  for (WheelCollider* collider : colliders) {
    GameObject& pivot = engine.createObject("Wheel visual", &bus->transform());
    visuals.wheels.push_back({collider, pivot});
  }
  runFrames(1);  // the wheels join the physics world at its first step
  controller->setInput({.throttle = 1, .steer = 0.5f});
  for (int frame = 0; frame < 120; ++frame) {
    runFrames(1);
    for (const WheelVisuals::Pair& pair : visuals.wheels) {
      glm::vec3 position;
      glm::quat rotation;
      pair.collider->worldPose(position, rotation);
      ASSERT_LT(glm::length(pair.visual->transform().position() - position), 1e-3f) << "frame " << frame;
      // A quaternion and its negative are the same rotation, hence the absolute value. A dot
      // product of 0.9999 allows 2 * acos(0.9999), about 1.6 degrees of difference.
      ASSERT_GT(std::abs(glm::dot(pair.visual->transform().rotation(), rotation)), 0.9999f) << "frame " << frame;
    }
  }
  EXPECT_GT(controller->speedKmh(), 5.0f) << "the wheels turned on the way";
}

TEST_F(VehicleLooksTest, IndicatorsBlinkHalfACycleOnStartingLitEachTimeTheyAreSwitchedOn) {
  GameObject& indicator = engine.createObject("Indicator", &bus->transform());
  auto& lamp = engine.createObject("Lamp", &indicator.transform()).addComponent<MeshRenderer>();
  auto& blink = indicator.addComponent<LampBlink>();
  blink.lamps.emplace_back(lamp);
  // At 60 frames a second a 0.8 s cycle is lit for 24 frames, then dark for 24.
  std::vector<bool> lit;
  for (int frame = 0; frame < 96; ++frame) {
    runFrames(1);
    lit.push_back(lamp.enabled());
  }
  int changes = 0;
  // Counts the switches between neighbouring frames. 96 frames hold four stretches of 24, so the
  // switches fall after frames 24, 48 and 72.
  for (std::size_t i = 1; i < lit.size(); ++i) changes += lit[i] != lit[i - 1] ? 1 : 0;
  EXPECT_TRUE(lit.front());
  EXPECT_EQ(changes, 3) << "lit, dark, lit, dark over two cycles";
  // Switched off while dark and on again: lit at once.
  while (lamp.enabled()) runFrames(1);
  indicator.setActive(false);
  indicator.setActive(true);
  runFrames(1);
  EXPECT_TRUE(lamp.enabled());
}

TEST_F(VehicleLooksTest, BrakeLampsLightWhileBrakingAndReversingLampsInReverse) {
  GameObject& brake = engine.createObject("Brake lamps", &bus->transform());
  GameObject& reverse = engine.createObject("Reversing lamps", &bus->transform());
  auto& lamps = bus->addComponent<RearLamps>();
  lamps.vehicle = *controller;
  lamps.brakeLamps = brake;
  lamps.reverseLamps = reverse;
  runFrames(2);
  EXPECT_FALSE(brake.activeSelf());
  EXPECT_FALSE(reverse.activeSelf());

  controller->setInput({.throttle = 1});
  runFor(3.0);
  EXPECT_FALSE(brake.activeSelf()) << "driving on";
  controller->setInput({.brake = 1});
  runFrames(3);
  // This ties the lamp to the controller's own state, and the next line rules out that both are
  // merely off.
  EXPECT_EQ(brake.activeSelf(), controller->braking());
  EXPECT_TRUE(brake.activeSelf());
  // A held negative throttle stops the bus and then backs it up.
  controller->setInput({.throttle = -1});
  runFor(8.0);
  // The lamp checks mean nothing unless the bus has really gone into reverse within the 8 seconds.
  ASSERT_LT(controller->gear(), 0);
  EXPECT_TRUE(reverse.activeSelf());
  EXPECT_EQ(brake.activeSelf(), controller->braking());
  controller->setInput({.throttle = 1});
  runFor(6.0);
  EXPECT_GT(controller->gear(), 0);
  EXPECT_FALSE(reverse.activeSelf());
}

TEST_F(VehicleLooksTest, TheEngineNoteRisesWithSpeedFromRestToNinetyKmh) {
  // Without gravity the box keeps the velocity each case gives it, so no ground or wheels are
  // needed.
  GameObject& box = makeBox("Body", {0.0f, 50.0f, 200.0f}, {.mass = 10.0f, .useGravity = false});
  auto& source = box.addComponent<AudioSource>();
  auto& pitch = box.addComponent<EnginePitch>();
  pitch.engine = source;
  pitch.body = *box.getComponent<Rigidbody>();
  // The pitch climbs evenly from 0.8 at rest to 1.6 at 25 m/s, which is 90 km/h. Half that speed
  // gives 0.8 + 0.5 * 0.8 = 1.2, and 50 m/s stays at 1.6.
  const struct {
    float metresPerSecond;
    float pitch;
  } cases[] = {{0.0f, 0.8f}, {12.5f, 1.2f}, {25.0f, 1.6f}, {50.0f, 1.6f}};
  for (const auto& c : cases) {
    box.getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, -c.metresPerSecond});
    runFrames(1);
    EXPECT_NEAR(source.pitch(), c.pitch, 0.01f) << c.metresPerSecond << " m/s";
  }
}

}  // namespace
}  // namespace bl::test
