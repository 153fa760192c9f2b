// The HUD's speedometer follows the driven vehicle's speed and gear, and a frame of it allocates nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/Text.h"
#include "tests/platform/store/CountingAllocator.h"
#include "tests/support/VehicleFixture.h"
#include "vehicle/Speedometer.h"

namespace bl::test {
namespace {

class SpeedometerTest : public VehicleFixture {
 protected:
  VehicleController* vehicle = nullptr;
  Speedometer* speedometer = nullptr;
  Text* speed = nullptr;
  Text* gear = nullptr;

  void SetUp() override {
    VehicleFixture::SetUp();
    makeGround({2000.0f, 1.0f, 2000.0f});
    vehicle = makeBus().getComponent<VehicleController>();
    GameObject& hud = engine.createObject("Speedometer");
    speed = &engine.createObject("Speed", &hud.transform()).addComponent<Text>();
    gear = &engine.createObject("Gear", &hud.transform()).addComponent<Text>();
    speedometer = &hud.addComponent<Speedometer>();
    speedometer->speedText = speed;
    speedometer->gearText = gear;
    runFrames(1);
  }

  // What the speedometer should show now.
  std::string expectedSpeed() const { return std::to_string(std::lround(std::abs(vehicle->speedKmh()))); }
};

TEST_F(SpeedometerTest, ShowsTheWholeSpeedAndTheGearWhileDriving) {
  EXPECT_EQ(speed->text(), "0");
  EXPECT_EQ(gear->text(), "1");
  vehicle->setInput({.throttle = 1});
  bool shifted = false;
  for (int frame = 0; frame < 60 * 25; ++frame) {
    runFrames(1);
    // The text is set in the update, the speed can move on in the frame's later physics: compare to what it read.
    ASSERT_EQ(speed->text(), std::to_string(speedometer->shownKmh())) << "frame " << frame;
    ASSERT_LE(std::abs(speedometer->shownKmh() - std::lround(vehicle->speedKmh())), 1) << "frame " << frame;
    ASSERT_EQ(gear->text(), std::to_string(vehicle->gear())) << "frame " << frame;
    shifted = shifted || vehicle->gear() > 1;
  }
  EXPECT_GT(speedometer->shownKmh(), 30);
  EXPECT_TRUE(shifted) << "the gearbox changed up, and the gear shown with it";
}

TEST_F(SpeedometerTest, ReversingShowsRAndAPositiveSpeed) {
  vehicle->setInput({.throttle = -1});
  runFor(10.0);
  ASSERT_LT(vehicle->forwardSpeedKmh(), -4.0f);
  EXPECT_EQ(gear->text(), "R");
  EXPECT_GE(speedometer->shownKmh(), 4);
  EXPECT_EQ(speed->text(), std::to_string(speedometer->shownKmh()));
  char buffer[12];
  EXPECT_STREQ(Speedometer::gearLabel(0, buffer), "N");
  EXPECT_STREQ(Speedometer::gearLabel(-1, buffer), "R");
  EXPECT_STREQ(Speedometer::gearLabel(6, buffer), "6");
}

TEST_F(SpeedometerTest, AFrameAllocatesNothingWhileTheShownSpeedChanges) {
  vehicle->setInput({.throttle = 1});
  runFor(2.0);
  // Its own update is called by hand, so that each call sees the speed the physics moved on.
  speedometer->setEnabled(false);
  std::size_t allocations = 0;
  int changes = 0;
  for (int frame = 0; frame < 300; ++frame) {
    runFrames(1);
    const int before = speedometer->shownKmh();
    {
      CountingAllocator counting;
      speedometer->onUpdate();
      allocations += counting.count();
    }
    changes += speedometer->shownKmh() != before ? 1 : 0;
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GE(changes, 20) << "the shown speed changed while counting";
}

}  // namespace
}  // namespace bl::test
