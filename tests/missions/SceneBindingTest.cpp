// The small scene bindings the mission builders add: a HUD object shown only while its owner is active, and the bay
// gauge's frame shown only while the gauge fills.

#include <gtest/gtest.h>

#include "missions/PassengerSceneBinding.h"
#include "missions/ShowWhileActive.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {
namespace {

using SceneBindingTest = EngineFixture;

TEST_F(SceneBindingTest, AHudObjectIsShownOnlyWhileItsOwnerIsActive) {
  GameObject& panel = engine.createObject("Hint Panel");
  panel.setActive(false);
  GameObject& owner = engine.createObject("Level Hint");
  owner.setActive(false);
  owner.addComponent<ShowWhileActive>().shown = &panel;
  runFrames(1);
  EXPECT_FALSE(panel.activeSelf());

  for (bool active : {true, false, true}) {
    owner.setActive(active);
    runFrames(1);
    EXPECT_EQ(panel.activeSelf(), active);
  }
  // The shown object going first leaves the owner working.
  engine.destroy(panel);
  runFrames(1);
  owner.setActive(false);
  runFrames(1);
  EXPECT_FALSE(owner.activeSelf());
}

TEST_F(SceneBindingTest, TheBayGaugeFrameShowsWhileTheGaugeFillsAndHidesWhenSwitchedOff) {
  GameObject& frame = engine.createObject("Gauge Frame");
  frame.setActive(false);
  Image& gauge = engine.createObject("Gauge").addComponent<Image>();
  gauge.setType(ImageType::Filled);
  gauge.setFillAmount(0.0f);
  GameObject& group = engine.createObject("Passenger Level");
  auto& binding = group.addComponent<PassengerSceneBinding>();
  binding.gauge = &gauge;
  binding.gaugeFrame = &frame;

  struct Case {
    float fill;
    bool shown;
  };
  for (const Case& c : {Case{0.0f, false}, Case{0.3f, true}, Case{1.0f, true}, Case{0.0f, false}, Case{0.5f, true}}) {
    gauge.setFillAmount(c.fill);
    runFrames(1);
    EXPECT_EQ(frame.activeSelf(), c.shown) << "fill " << c.fill;
  }
  group.setActive(false);
  runFrames(1);
  EXPECT_FALSE(frame.activeSelf());
}

TEST_F(SceneBindingTest, NoVisibleBodyWithoutTheGaragesSelection) {
  for (int vehicleNo : {-1, 0, 1, 4, 9, 10}) EXPECT_EQ(visibleBody(vehicleNo), nullptr) << vehicleNo;
}

}  // namespace
}  // namespace bl::test
