// The on-screen steering wheel: a finger turns it by the change of its unsigned angle from straight up, added on the
// right half and taken away on the left (so circling keeps turning one way), not within 20 pixels of the centre, up
// to its limit; let go, it returns to straight at 200 degrees a second and snaps to exactly 0. Its angle steers.

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/SteeringWheel.h"

namespace bl::test {
namespace {

class SteeringWheelTest : public EngineFixture {
 protected:
  VehicleKit kit;
  SteeringWheel* wheel = nullptr;
  Image* picture = nullptr;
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
      picture = &object.addComponent<Image>();
      mobile = &scene.createObject("Mobile Input").addComponent<MobileInput>();
      wheel = &scene.createObject("Steering").addComponent<SteeringWheel>();
      wheel->UI_Element = picture;
      wheel->input = *mobile;
    });
    runFrames(1);
    trigger = picture->gameObject().getComponent<EventTrigger>();
    centre = picture->gameObject().getComponent<RectTransform>()->screenCenter();
  }

  // The finger at `angleDegrees` clockwise from straight up, `pixels` out.
  PointerEventData at(float angleDegrees, float pixels = 80.0f) const {
    PointerEventData event;
    const float a = glm::radians(angleDegrees);
    event.position = centre + pixels * glm::vec2(std::sin(a), std::cos(a));
    return event;
  }
  void press(float angleDegrees) {
    PointerEventData e = at(angleDegrees);
    trigger->onPointerDown(e);
  }
  void drag(float angleDegrees, float pixels = 80.0f) {
    PointerEventData e = at(angleDegrees, pixels);
    trigger->onDrag(e);
  }
  void release(float angleDegrees) {
    PointerEventData e = at(angleDegrees);
    trigger->onPointerUp(e);
  }
};

TEST_F(SteeringWheelTest, TurnsWithTheFingerOnEitherHalfUpToItsLimitAndSteersByItsAngle) {
  ASSERT_NE(trigger, nullptr) << "listens through an event trigger on its picture";
  press(30.0f);
  drag(120.0f);
  runFrames(1);
  EXPECT_NEAR(wheel->GetAngle(), 90.0f, 0.01f);
  EXPECT_NEAR(wheel->GetClampedValue(), 0.5f, 1e-4f) << "half of the default 180";
  EXPECT_NEAR(mobile->currentInput().steer, 0.5f, 1e-4f);
  EXPECT_NEAR(picture->transform().up().x, 1.0f, 1e-3f) << "drawn turned clockwise: its top to the right";
  // Across the bottom onto the left half: the unsigned angle falls again, and now that turns the wheel further
  // clockwise, so a circling finger keeps turning it the same way (the crossing itself adds nothing).
  drag(170.0f);
  drag(-170.0f);
  EXPECT_NEAR(wheel->GetAngle(), 140.0f, 0.01f);
  drag(-130.0f);
  EXPECT_NEAR(wheel->GetAngle(), 180.0f, 0.01f);
  drag(-60.0f);
  EXPECT_NEAR(wheel->GetAngle(), wheel->maximumSteeringAngle, 0.01f) << "held at its limit";
  // Back the other way from the limit, without winding up what was lost beyond it.
  drag(-90.0f);
  EXPECT_NEAR(wheel->GetAngle(), 150.0f, 0.01f);
  release(-90.0f);
  runFor(1.0);
  ASSERT_EQ(wheel->GetAngle(), 0.0f);

  // Anticlockwise round the left half, across the bottom and up the right half: turned left all the way.
  press(-30.0f);
  drag(-120.0f);
  EXPECT_NEAR(wheel->GetAngle(), -90.0f, 0.01f);
  drag(-170.0f);
  drag(170.0f);
  EXPECT_NEAR(wheel->GetAngle(), -140.0f, 0.01f);
  drag(130.0f);
  drag(100.0f);
  EXPECT_NEAR(wheel->GetAngle(), -wheel->maximumSteeringAngle, 0.01f) << "held at the other limit";
  EXPECT_NEAR(wheel->GetClampedValue(), -1.0f, 1e-5f);
}

TEST_F(SteeringWheelTest, ATouchNearTheCentreDoesNotTurnItButBecomesTheLastAngle) {
  press(30.0f);
  drag(120.0f, 15.0f);  // within the dead zone
  EXPECT_EQ(wheel->GetAngle(), 0.0f);
  drag(150.0f);
  EXPECT_NEAR(wheel->GetAngle(), 30.0f, 0.01f) << "measured from the angle seen in the dead zone, not the press";
  drag(100.0f, SteeringWheel::kDeadZonePixels + 1.0f);
  EXPECT_NEAR(wheel->GetAngle(), -20.0f, 0.01f) << "just outside it the finger turns the wheel";
}

TEST_F(SteeringWheelTest, SpringsBackWhenLetGoAndStaysWhileHeld) {
  press(0.0f);
  drag(90.0f);
  runFor(1.0);
  EXPECT_NEAR(wheel->GetAngle(), 90.0f, 0.01f) << "held still";
  release(90.0f);
  runFor(0.25);  // 200 degrees a second
  EXPECT_NEAR(wheel->GetAngle(), 40.0f, 0.01f);
  runFor(0.2);
  EXPECT_NEAR(wheel->GetAngle(), 0.0f, 1e-3f) << "straight after 0.45 s";
  runFrames(1);
  EXPECT_EQ(wheel->GetAngle(), 0.0f);
  EXPECT_EQ(mobile->currentInput().steer, 0.0f);

  // A last step larger than what is left snaps to exactly 0 instead of overshooting.
  press(0.0f);
  drag(-12.0f);
  release(-12.0f);
  runFrames(3);
  EXPECT_LT(wheel->GetAngle(), 0.0f);
  runFrames(1);
  EXPECT_EQ(wheel->GetAngle(), 0.0f);
}

}  // namespace
}  // namespace bl::test
