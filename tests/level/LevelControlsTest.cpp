// Pause and resume with the interstitial rule, the handbrake, the gear and mirror, the control schemes, the evade
// switch and the camera button.

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Presses the level's buttons by calling their handlers directly and checks what changes in the
// HUD, the physics bodies, the stored settings and the engine's time scale. The tests go through
// startRunning, since the objective has to be confirmed before the level plays. Pausing does not
// stop the engine but slows it to one hundredth, so runFor counts unscaled seconds while the clock
// and the delayed adverts follow the slowed time.
class LevelControlsTest : public LevelFixture {
 protected:
  void startRunning() {
    startLevel();
    confirmObjective();
  }
};

TEST_F(LevelControlsTest, ThePauseInterstitialIsAskedForOncePerOpeningOfThePauseDialog) {
  enum Step { Pause, Resume, Fail, Wait };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int requests;
  };
  // Pause, resume, pause opens the dialog twice and gives 2; a second press while it is open adds
  // nothing. The pause and level-end adverts hold each other back, whichever comes first, unless a
  // resume lies between them.
  const Case cases[] = {
      {"pause, resume, pause", {Pause, Resume, Pause}, 2},
      {"pause twice", {Pause, Pause}, 1},
      {"an open pause dialog holds back the level-end advert", {Pause, Fail, Wait}, 1},
      {"after resuming the level-end advert comes", {Pause, Resume, Fail, Wait}, 2},
      {"a failure alone", {Fail, Wait}, 1},
      {"the level-end advert holds back the pause one", {Fail, Wait, Pause}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startRunning();
    // Drops what earlier cases and the level's start recorded, so the count covers these steps
    // alone.
    adEvents.events.clear();
    for (Step step : c.steps) {
      switch (step) {
        case Pause: level->pauseButtonClicked(); break;
        case Resume: level->resumeButtonClicked(); break;
        case Fail: level->TimeOver(); break;
        // Three seconds of game time outlast the two-second delay of the level-end advert. While
        // paused the scale is 0.01, so 3.0 / 0.01 = 300 unscaled seconds are run to give the same
        // three.
        case Wait: runFor(3.0 / (engine.time().timeScale() < 1.0f ? 0.01 : 1.0)); break;
      }
    }
    runFrames(1);
    EXPECT_EQ(interstitialRequests(), c.requests);
  }
}

TEST_F(LevelControlsTest, PauseSlowsTheWorldToOneHundredthAndResumeBringsTheControlsBack) {
  startRunning();
  level->pauseButtonClicked();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.01f);
  EXPECT_TRUE(active(level->dialogs.pauseDialog));
  EXPECT_EQ(countEvents("Pause_Button_Clicked"), 1);
  const float before = level->totalTime;
  runFor(1.0);
  // One unscaled second at a scale of 0.01 takes 0.01 off the clock.
  EXPECT_NEAR(before - level->totalTime, 0.01f, 0.002f);

  level->resumeButtonClicked();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(active(level->dialogs.pauseDialog));
  EXPECT_TRUE(active(level->hud.controls[0]));
  EXPECT_FALSE(active(level->hud.controls[1]));
  EXPECT_TRUE(active(level->hud.remainingControls[0]));
  EXPECT_TRUE(active(level->hud.TimeBar));
}

TEST_F(LevelControlsTest, ResumingOverTheFailureDialogShowsTheControlsOverIt) {
  startRunning();
  level->ShowRanOutFuelDialog();
  EXPECT_FALSE(active(level->hud.controls[0]));
  level->pauseButtonClicked();
  level->resumeButtonClicked();
  EXPECT_TRUE(active(level->dialogs.LevelFailDialog));
  EXPECT_TRUE(active(level->hud.controls[0]));
  EXPECT_TRUE(active(level->hud.TimeBar));
}

TEST_F(LevelControlsTest, TheHandbrakeFreezesTheDrivenVehicleAndOnlyBusesHiss) {
  struct Case {
    int vehicle;
    bool music;
    bool hiss;
  };
  // Vehicles 2 and 3 are buses and hiss if isMusicOn is set; vehicle 7 stays silent even then. The
  // flag gates this sound effect despite its name.
  for (const Case& c : {Case{2, true, true}, Case{2, false, false}, Case{7, true, false}, Case{3, true, true}}) {
    SCOPED_TRACE("vehicle " + std::to_string(c.vehicle));
    setup.vehicle = c.vehicle;
    PlayerPrefTags::isMusicOn = c.music;
    startRunning();
    GameObject* driven = c.vehicle <= 3 ? bus : selection->Vehicles[c.vehicle].get();
    // Starts the body free, so the kinematic state seen next can only come from the handbrake.
    body(driven).setKinematic(false);
    level->HandBrakeOn();
    EXPECT_TRUE(body(driven).isKinematic());
    EXPECT_EQ(playing(level->sounds.brakesound), c.hiss);
    EXPECT_FALSE(child(level->hud.handBrakToogle, 0).activeSelf());
    EXPECT_TRUE(child(level->hud.handBrakToogle, 1).activeSelf());
    level->HandBrakeOff();
    EXPECT_FALSE(body(driven).isKinematic());
    EXPECT_TRUE(child(level->hud.handBrakToogle, 0).activeSelf());
    EXPECT_FALSE(child(level->hud.handBrakToogle, 1).activeSelf());
  }
}

TEST_F(LevelControlsTest, ReverseGearShowsTheMirrorAndTurnsTheThrottleRound) {
  startRunning();
  ASSERT_TRUE(level->hud.mirror.valid());
  EXPECT_FALSE(active(level->hud.mirror));
  EXPECT_TRUE(level->isForwardGear());
  level->GearButtonClicked();
  EXPECT_FALSE(level->isForwardGear());
  EXPECT_EQ(level->hud.GearButton->sprite(), level->hud.gearR);
  EXPECT_FLOAT_EQ(level->vehicles.mobileButtonsHandler->throttleDirectionFactor(), -1.0f);
  EXPECT_TRUE(active(level->hud.mirror));
  EXPECT_TRUE(active(level->hud.mirror_bg));
  level->GearButtonClicked();
  EXPECT_TRUE(level->isForwardGear());
  EXPECT_EQ(level->hud.GearButton->sprite(), level->hud.gearF);
  EXPECT_FLOAT_EQ(level->vehicles.mobileButtonsHandler->throttleDirectionFactor(), 1.0f);
  EXPECT_FALSE(active(level->hud.mirror));
  EXPECT_FALSE(active(level->hud.mirror_bg));
}

TEST_F(LevelControlsTest, TheControlSchemeTogglesAndIsStored) {
  startRunning();
  const Image* face = level->hud.ControlsButton->getComponent<Image>();
  EXPECT_EQ(level->currentControls(), 1);
  EXPECT_FALSE(kit.steeringWheelEnabled());
  EXPECT_EQ(face->sprite(), level->hud.control2);
  for (int expected : {2, 1, 2}) {
    level->ControlSelectedButtonClicked();
    EXPECT_EQ(level->currentControls(), expected);
    EXPECT_EQ(store->getInt(keys::kSelectedControls, 0), expected);
    EXPECT_EQ(kit.steeringWheelEnabled(), expected == 2);
    // The sprite carries the other scheme's number: control1 while scheme 2 is in use, control2
    // while scheme 1 is.
    EXPECT_EQ(face->sprite(), expected == 2 ? level->hud.control1 : level->hud.control2);
    // Scheme n uses entry n - 1 and the other entry is 2 - n: for 2 these are 1 and 0, for 1 they
    // are 0 and 1.
    EXPECT_TRUE(active(level->hud.controlsArr[expected - 1]));
    EXPECT_FALSE(active(level->hud.controlsArr[2 - expected]));
  }
  // The next level starts with the stored scheme.
  startLevel();
  EXPECT_EQ(level->currentControls(), 2);
  EXPECT_TRUE(kit.steeringWheelEnabled());
}

TEST_F(LevelControlsTest, TheEvadeSequenceStopsTheClockAndHidesItsPanel) {
  startRunning();
  level->ShowEvadeUI();
  EXPECT_FALSE(active(level->hud.TimeBar));
  EXPECT_FALSE(active(level->hud.PauseButton));
  const float held = level->totalTime;
  runFor(1.0);
  EXPECT_FLOAT_EQ(level->totalTime, held);
  // Brings the controls back first, so that finding them hidden afterwards is StartEvading's
  // doing.
  level->ShowControls();
  level->StartEvading();
  EXPECT_TRUE(level->isGameComplete);
  EXPECT_FALSE(active(level->hud.controls[0]));
}

TEST_F(LevelControlsTest, TheCameraButtonStepsTheFollowCamerasMode) {
  startRunning();
  auto* camera = level->vehicles.vehicleCam->transform().parent()->parent()->gameObject().getComponent<VehicleCamera>();
  ASSERT_NE(camera, nullptr);
  const CameraMode first = camera->mode();
  level->changeCamera();
  EXPECT_NE(camera->mode(), first);
  // Counting from 1 allows for the step already taken; kModeCount steps in all must come full
  // circle to the first mode.
  for (int i = 1; i < VehicleCamera::kModeCount; ++i) level->changeCamera();
  EXPECT_EQ(camera->mode(), first);
}

}  // namespace
}  // namespace bl::test
