// The on-screen steering wheel: a finger turns it by the angle it sweeps around the centre (through the half turn
// without a jump), up to its limit, and it springs back in real time once let go; its angle steers.

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/OnScreenWheel.h"

namespace bl::test {
namespace {

class OnScreenWheelTest : public EngineFixture {
 protected:
  VehicleKit kit;
  OnScreenWheel* wheel = nullptr;
  MobileInput* mobile = nullptr;
  EventTrigger* trigger = nullptr;
  glm::vec2 centre{0.0f};

  void SetUp() override {
    engine.services().provide<VehicleKit>(&kit);
    kit.setSteeringWheelEnabled(true);
    loadScene("wheel", [this](Scene& scene) {
      GameObject& canvas = scene.createObject("Canvas");
      canvas.addComponent<RectTransform>();
      canvas.addComponent<Canvas>();
      GameObject& object = scene.createObject("Steering Wheel", &canvas.transform());
      object.addComponent<RectTransform>().setSizeDelta({200.0f, 200.0f});
      mobile = &scene.createObject("Mobile Input").addComponent<MobileInput>();
      wheel = &object.addComponent<OnScreenWheel>();
      wheel->input = *mobile;
    });
    runFrames(1);
    trigger = wheel->gameObject().getComponent<EventTrigger>();
    centre = wheel->gameObject().getComponent<RectTransform>()->screenCenter();
  }

  // The finger at `angleDegrees` clockwise from straight up, 80 pixels out.
  PointerEventData at(float angleDegrees) const {
    PointerEventData event;
    const float a = glm::radians(angleDegrees);
    event.position = centre + 80.0f * glm::vec2(std::sin(a), std::cos(a));
    return event;
  }
  void press(float angleDegrees) {
    PointerEventData e = at(angleDegrees);
    trigger->onPointerDown(e);
  }
  void drag(float angleDegrees) {
    PointerEventData e = at(angleDegrees);
    trigger->onDrag(e);
  }
  void release(float angleDegrees) {
    PointerEventData e = at(angleDegrees);
    trigger->onPointerUp(e);
  }
};

TEST_F(OnScreenWheelTest, TurnsWithTheFingerUpToItsLimitAndSteersByItsAngle) {
  ASSERT_NE(trigger, nullptr) << "listens through an event trigger of its own";
  press(30.0f);
  drag(120.0f);
  runFrames(1);
  EXPECT_NEAR(wheel->angle(), 90.0f, 0.01f);
  EXPECT_NEAR(mobile->currentInput().steer, 90.0f / wheel->maxDegrees, 1e-4f);
  EXPECT_NEAR(wheel->transform().up().x, 1.0f, 1e-3f) << "drawn turned clockwise: its top to the right";
  // Past the bottom the finger's angle wraps from 180 to -180: the wheel goes on turning the same way.
  drag(170.0f);
  drag(-170.0f);
  EXPECT_NEAR(wheel->angle(), 160.0f, 0.01f);
  drag(-90.0f);
  EXPECT_NEAR(wheel->angle(), wheel->maxDegrees, 0.01f) << "held at its limit";
  // Back the other way from the limit, without winding up what was lost beyond it.
  drag(-120.0f);
  EXPECT_NEAR(wheel->angle(), wheel->maxDegrees - 30.0f, 0.01f);
  runFrames(1);
  EXPECT_NEAR(mobile->currentInput().steer, (wheel->maxDegrees - 30.0f) / wheel->maxDegrees, 1e-4f);
}

TEST_F(OnScreenWheelTest, SpringsBackWhenLetGoAndStaysWhileHeld) {
  press(0.0f);
  drag(-100.0f);
  runFor(1.0);
  EXPECT_NEAR(wheel->angle(), -100.0f, 0.01f) << "held still";
  release(-100.0f);
  runFor(0.25);  // 200 degrees a second
  EXPECT_NEAR(wheel->angle(), -50.0f, 4.0f);
  EXPECT_LT(wheel->angle(), 0.0f);
  runFor(0.5);
  EXPECT_EQ(wheel->angle(), 0.0f) << "comes to rest straight, without overshooting";
  EXPECT_EQ(mobile->currentInput().steer, 0.0f);
}

}  // namespace
}  // namespace bl::test
