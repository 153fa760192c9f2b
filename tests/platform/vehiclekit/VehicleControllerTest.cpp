/*
 * Puts a bus on level ground, feeds it driving input for simulated seconds and checks how it
 * moves, steers, stops and reports its speed. Input reaches the controller either directly through
 * setInput, which stays in force until replaced, or through a MobileInput component whose buttons,
 * wheel and tilt it reads. After stepping the engine, the tests compare the controller, rigidbody
 * and wheels with each other. The list of published speeds fills from SetUp onwards, so a test
 * that counts entries has to clear it first.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/physics/WheelCollider.h"
#include "platform/vehiclekit/MobileInput.h"
#include "tests/support/VehicleFixture.h"

namespace bl {
namespace {

// The three pointers are borrowed from the bus that SetUp builds, so they are null until SetUp has
// run.
class VehicleControllerTest : public test::VehicleFixture {
 protected:
  GameObject* bus = nullptr;
  VehicleController* vc = nullptr;
  Rigidbody* rb = nullptr;

  void SetUp() override {
    // GoogleTest calls only the most derived SetUp, so the base set-up has to be called by hand
    // before its builders are used.
    VehicleFixture::SetUp();
    makeGround({600, 1, 600});
    bus = &makeBus();
    vc = bus->getComponent<VehicleController>();
    rb = bus->getComponent<Rigidbody>();
    // One second lets the bus settle on its wheels, so a test does not measure the motion of its
    // arrival.
    runFor(1.0);
  }

  MobileInput& makeMobileInput() { return engine.createObject("controls").addComponent<MobileInput>(); }
};

TEST_F(VehicleControllerTest, FrozenVehicleDoesNotMoveUnderFullThrottleAndDrivesAgainWhenReleased) {
  vc->setInput({.throttle = 1});
  runFor(3.0);
  // The throttle stays at 1 through the freeze and after it; nothing sets the input again, so the
  // later driving comes from this same input.
  rb->setKinematic(true);
  const glm::vec3 frozenAt = bus->transform().position();
  const glm::quat frozenRotation = bus->transform().rotation();
  runFor(3.0);
  // Exact equality is meant here: a frozen bus may not drift even by a rounding error.
  EXPECT_EQ(bus->transform().position(), frozenAt);
  EXPECT_EQ(bus->transform().rotation(), frozenRotation);
  EXPECT_EQ(vc->speedKmh(), 0.0f);
  EXPECT_EQ(published.back(), 0.0f);

  rb->setKinematic(false);
  // The speed from before the freeze must not come back on release. At 60 frames a second,
  // exceeding 1 km/h after one frame would take about 17 m/s², so the next limit tells a start
  // from rest from a resumed drive.
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
  runFrames(1);
  EXPECT_LT(vc->speedKmh(), 1.0f);  // from rest
  runFor(3.0);
  EXPECT_GT(vc->forwardSpeedKmh(), 10.0f);
  EXPECT_GT(bus->transform().position().z, frozenAt.z + 5.0f);
}

TEST_F(VehicleControllerTest, ThrottleDirectionFactorMinusOneReverses) {
  MobileInput& mobile = makeMobileInput();
  mobile.setThrottleDirectionFactor(-1.0f);
  // The button stays pressed for the whole test. Only the sign of the factor changes, so the
  // factor alone turns the same press into reverse or forward drive.
  mobile.setAcceleratePressed(true);
  runFor(4.0);
  EXPECT_EQ(vc->gear(), -1);
  EXPECT_LT(vc->forwardSpeedKmh(), -8.0f);
  EXPECT_LT(bus->transform().position().z, -3.0f);
  // Forward again: it brakes first, then drives forwards.
  mobile.setThrottleDirectionFactor(1.0f);
  // Six seconds have to cover both the braking out of reverse and the acceleration to more than 8
  // km/h.
  runFor(6.0);
  EXPECT_GT(vc->gear(), 0);
  EXPECT_GT(vc->forwardSpeedKmh(), 8.0f);
}

TEST_F(VehicleControllerTest, ResetRightsAVehicleLyingOnItsSide) {
  // Heading 60 degrees, then rolled onto its right side.
  rb->teleport({30, 3, 40}, glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)) *
                                glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  runFor(4.0);
  // up().y is the cosine of the tilt, so below 0.3 means tilted by more than about 72 degrees. The
  // test stops here otherwise, since righting an upright bus would prove nothing.
  ASSERT_LT(bus->transform().up().y, 0.3f);  // it lies on its side
  const glm::vec3 lying = rb->position();
  vc->resetVehicle();
  runFor(3.0);
  // 0.999 allows a tilt of about 2.6 degrees; position, heading and wheel contact are checked
  // separately because a reset could right the bus and still move or turn it.
  EXPECT_GT(bus->transform().up().y, 0.999f);
  EXPECT_NEAR(bus->transform().position().x, lying.x, 0.2f);
  EXPECT_NEAR(bus->transform().position().z, lying.z, 0.2f);
  EXPECT_NEAR(bus->transform().position().y, 0.0f, 0.03f);
  EXPECT_NEAR(bus->transform().eulerAngles().y, 60.0f, 1.0f);  // keeps its heading
  for (WheelCollider* w : vc->wheels()) EXPECT_TRUE(w->isGrounded());
  EXPECT_LT(vc->speedKmh(), 0.5f);
}

TEST_F(VehicleControllerTest, WheelRpmMatchesTheSpeed) {
  for (int i = 0; i < 60 * 15; ++i) {
    const float v = vc->forwardSpeedKmh();
    // The throttle falls off as the speed nears 36 km/h: full up to 34, half at 35, none from 36.
    // Clamping at 0 keeps an overshoot from becoming a brake or reverse command.
    vc->setInput({.throttle = std::clamp((36.0f - v) * 0.5f, 0.0f, 1.0f)});
    runFrames(1);
  }
  const float speed = vc->forwardSpeedKmh() / 3.6f;
  ASSERT_NEAR(speed, 10.0f, 0.3f);
  // A wheel of radius 0.5 covers about 3.14 m per turn, so 10 m/s gives 3.18 turns a second. The
  // measured speed is used instead of the target, which leaves the 2 % for the wheels alone.
  const float expected = speed / (2.0f * std::numbers::pi_v<float> * 0.5f) * 60.0f;  // about 191
  for (WheelCollider* w : vc->wheels()) EXPECT_NEAR(w->rpm(), expected, expected * 0.02f);
}

TEST_F(VehicleControllerTest, DrivenVehiclePublishesItsSpeedEveryFrame) {
  EXPECT_EQ(kit.drivenVehicle(), vc);
  published.clear();
  vc->setInput({.throttle = 1});
  runFrames(300);
  // One entry per frame, no more and no fewer; the assertion also guards the back() that follows.
  ASSERT_EQ(published.size(), 300u);
  EXPECT_NEAR(published.back(), vc->speedKmh(), 1e-4f);
  EXPECT_GT(published.back(), 20.0f);
  vc->setInput({.throttle = -1});  // reversing still publishes a positive speed
  runFor(12.0);
  EXPECT_LT(vc->forwardSpeedKmh(), -5.0f);
  EXPECT_GT(published.back(), 5.0f);
  published.clear();
  // Deactivating the driven bus publishes one closing zero at once, and the ten frames after it
  // add nothing.
  bus->setActive(false);
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published.back(), 0.0f);
  runFrames(10);
  EXPECT_EQ(published.size(), 1u);
  EXPECT_EQ(kit.drivenVehicle(), nullptr);
}

TEST_F(VehicleControllerTest, OnlyTheDrivenVehicleReadsTheMobileInput) {
  GameObject& parked =
      buildVehicle(engine.activeScene(), {.name = "Parked", .position = {20, 0, 0}, .playerControlled = false});
  runFor(0.5);
  // A second vehicle that is not player controlled must not take over the driven role.
  EXPECT_EQ(kit.drivenVehicle(), vc);
  makeMobileInput().setAcceleratePressed(true);
  runFor(3.0);
  EXPECT_GT(vc->forwardSpeedKmh(), 5.0f);
  EXPECT_LT(parked.getComponent<VehicleController>()->speedKmh(), 0.1f);
}

TEST_F(VehicleControllerTest, SteeringWheelSwitchChoosesWheelOrButtons) {
  MobileInput& mobile = makeMobileInput();
  mobile.setSteeringWheelValue(-0.5f);
  mobile.setRightPressed(true);
  // Wheel and button point opposite ways on purpose, so the sign of the result tells which one was
  // read.
  EXPECT_EQ(mobile.currentInput().steer, 1.0f);
  kit.setSteeringWheelEnabled(true);
  EXPECT_EQ(mobile.currentInput().steer, -0.5f);
  runFor(2.0);
  WheelCollider* frontLeft = vc->wheels().front();
  EXPECT_NEAR(frontLeft->steerAngle(), -0.5f * vc->tuning().steeringLockDegrees, 0.5f);
  kit.setSteeringWheelEnabled(false);
  mobile.setTiltSteering(true);
  mobile.setTilt(0.2f);
  // The right button is still pressed, so this also shows that tilt wins over it. A tilt of 0.2
  // gives a steer of 0.4, twice the value.
  EXPECT_NEAR(mobile.currentInput().steer, 0.4f, 1e-6f);
}

TEST_F(VehicleControllerTest, SemiArcadePresetSteersGentlerAndRespondsQuicker) {
  auto steerAfter = [&](HandlingPreset preset, double seconds) {
    kit.setHandlingPreset(preset);
    // Two seconds with the wheels centred give each measurement the same start, whatever angle the
    // previous one left.
    vc->setInput({.steer = 0.0f});
    runFor(2.0);
    vc->setInput({.steer = 1.0f});
    runFor(seconds);
    return vc->wheels().front()->steerAngle();
  };
  const float customQuick = steerAfter(HandlingPreset::Custom, 0.2);
  const float arcadeQuick = steerAfter(HandlingPreset::SemiArcade, 0.2);
  EXPECT_GT(arcadeQuick, customQuick);  // quicker response
  const float customFull = steerAfter(HandlingPreset::Custom, 2.0);
  const float arcadeFull = steerAfter(HandlingPreset::SemiArcade, 2.0);
  EXPECT_NEAR(customFull, vc->tuning().steeringLockDegrees, 0.01f);
  EXPECT_LT(arcadeFull, customFull);  // gentler
  EXPECT_EQ(vc->activePreset(), HandlingPreset::SemiArcade);
}

TEST_F(VehicleControllerTest, FullLockAtSpeedNeverRollsTheBusInEitherPreset) {
  makeGround({3000, 1, 3000}, "wide ground");
  for (HandlingPreset preset : {HandlingPreset::Custom, HandlingPreset::SemiArcade}) {
    kit.setHandlingPreset(preset);
    rb->teleport({0, 0, -1200}, glm::quat(1, 0, 0, 0));
    rb->setVelocity(glm::vec3(0.0f));
    runFor(1.0);
    float minUp = 1.0f;
    for (int frame = 0; frame < 60 * 25; ++frame) {
      // Turning starts at frame 901. There 901 / 120 is 7, which is odd, so the first swerve is to
      // -1 and lasts only until frame 959; from 960 on, each side gets its full 120 frames.
      const bool turning = frame > 60 * 15;
      // Flat out, then swerving from full lock to full lock every 2 s.
      vc->setInput({.throttle = 1.0f, .steer = turning ? (frame / 120 % 2 == 0 ? 1.0f : -1.0f) : 0.0f});
      runFrames(1);
      if (turning) minUp = std::min(minUp, bus->transform().up().y);
    }
    // The lowest value over the swerves counts, not the last, so a bus that tips and falls back is
    // caught too. 0.9 is a lean of about 26 degrees.
    EXPECT_GT(minUp, 0.9f) << "preset " << static_cast<int>(preset);
    vc->setInput({.brake = 1});
    runFor(8.0);
  }
}

TEST_F(VehicleControllerTest, HandbrakeLocksTheRearWheels) {
  vc->setInput({.throttle = 1});
  runFor(5.0);
  vc->setInput({.handbrake = true});
  // The wait may last 15 s, longer than the 10 s allowed, so it cannot cut short a stop that would
  // still pass.
  const double seconds = runUntil([&] { return vc->speedKmh() < 1.0f; }, 15.0);
  EXPECT_LT(seconds, 10.0);
}

}  // namespace
}  // namespace bl
