// The first level a player ever starts asks how to steer: over the objective, once per install. Each answer is
// kept in the control-scheme keys, steers at once and at every later level; the level's own scheme button still
// cycles the on-screen schemes.

#include <gtest/gtest.h>

#include "level/ControlsChooser.h"
#include "platform/vehiclekit/MobileInput.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace bl::test {
namespace {

// The base fixture's constructor marks the controls as already chosen, and SetUp runs after it, so
// clearing the mark here is what makes the first level ask. A test that wants the chooser to stay
// away must set the key back to 1 before it enters a level.
class ControlsChooserTest : public GameplaySceneFixture {
 protected:
  void SetUp() override {
    store->setInt(keys::kControlsChosen, 0);  // a new player
  }
  ControlsChooser& chooser() {
    ControlsChooser* found = engine.findObjectOfType<ControlsChooser>(true);
    EXPECT_NE(found, nullptr);
    return *found;
  }
  bool arrowsShown() { return level().hud.controlsArr[0]->activeSelf(); }
};

TEST_F(ControlsChooserTest, AskedOnceOverTheObjectiveAndEachAnswerIsKeptAndSteers) {
  const struct {
    const char* button;
    int scheme;
    bool tilt;
  } answers[] = {{"Card/Buttons", 1, false}, {"Card/Wheel", 2, false}, {"Card/Tilt", 1, true}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.button);
    // The store outlives each loaded scene and the previous row left the mark at 1. Without these
    // three resets the second row would not be asked at all, and could pass on values that the
    // first row wrote.
    store->setInt(keys::kControlsChosen, 0);
    store->setInt(keys::kSelectedControls, 1);
    store->setInt(keys::kSteeringTilt, 0);
    ASSERT_TRUE(enter({.chapter = 0, .level = 1, .vehicle = 1}).ok());
    ASSERT_TRUE(chooser().asking());
    const Transform& objective = level().dialogs.ObjectiveDialog->transform();
    const Transform& asked = chooser().dialog->transform();
    ASSERT_EQ(asked.parent(), objective.parent());
    EXPECT_GT(asked.siblingIndex(), objective.siblingIndex()) << "drawn over the objective, and takes its taps";

    click(*chooser().dialog, a.button);
    EXPECT_FALSE(chooser().asking());
    EXPECT_EQ(store->getInt(keys::kControlsChosen, 0), 1);
    EXPECT_EQ(store->getInt(keys::kSelectedControls, 0), a.scheme);
    // The fallback of -1 is neither of the expected values, so a key that was never written fails
    // for both answers.
    EXPECT_EQ(store->getInt(keys::kSteeringTilt, -1), a.tilt ? 1 : 0);
    EXPECT_EQ(level().currentControls(), a.scheme);
    MobileInput* mobile = kit.mobileInput();
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->tiltSteering(), a.tilt);
    EXPECT_EQ(kit.steeringWheelEnabled(), a.scheme == 2);
    if (a.scheme == 1) {
      EXPECT_EQ(arrowsShown(), !a.tilt) << "tilting steers in place of the arrows";
    }
    mobile->setTilt(0.25f);
    // The same tilt is fed in for each answer: 0.25 steers by 0.5 when tilt is chosen and must be
    // ignored, giving 0, when it is not.
    EXPECT_FLOAT_EQ(mobile->currentInput().steer, a.tilt ? 0.5f : 0.0f);

    // The next level: not asked again, the answer applies.
    ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
    EXPECT_FALSE(chooser().asking());
    EXPECT_EQ(level().currentControls(), a.scheme);
    EXPECT_EQ(level().tiltSteeringOn(), a.tilt);
    EXPECT_EQ(kit.mobileInput()->tiltSteering(), a.tilt);
  }
}

TEST_F(ControlsChooserTest, TheSchemeButtonLeavesTiltForTheOnScreenSchemes) {
  // This undoes SetUp, so no question interferes. The player starts on scheme 1 with tilt on. The
  // first press moves to scheme 2 and clears tilt in the store as well as in the kit, and the
  // second returns to scheme 1, now with its arrows.
  store->setInt(keys::kControlsChosen, 1);
  store->setInt(keys::kSelectedControls, 1);
  store->setInt(keys::kSteeringTilt, 1);
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  ASSERT_TRUE(level().tiltSteeringOn());
  level().ControlSelectedButtonClicked();
  EXPECT_EQ(level().currentControls(), 2);
  EXPECT_FALSE(level().tiltSteeringOn());
  EXPECT_FALSE(kit.mobileInput()->tiltSteering());
  EXPECT_EQ(store->getInt(keys::kSteeringTilt, -1), 0);
  level().ControlSelectedButtonClicked();
  EXPECT_EQ(level().currentControls(), 1);
  EXPECT_TRUE(arrowsShown()) << "back to the arrow buttons, as the scheme key says";
}

}  // namespace
}  // namespace bl::test
