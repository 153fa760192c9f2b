// The level clock: its text, the ten-second warning, the fuel drain, the time offer and the ends it leads to.

#include <gtest/gtest.h>

#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Drives the level clock through frames of the fixture's engine and reads the results off the HUD,
// the dialogs, the sounds and the recorded events. The tests usually start a running level, place
// totalTime or the fuel gauge close to a limit, and run just enough frames to cross it. Below zero
// the clock first leads to the time offer, and to failure once that offer has been used or
// declined. Time and fuel can each end the level, yet only one outcome may be recorded.
TEST(ClockFormat, MinutesThenTruncatedSecondsWithALeadingZeroBelowTen) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 119.9 gives 1 : 59 because the fraction is dropped, not rounded; 6000 gives 100 : 00 because
  // minutes do not roll into hours; -0.4 shows no minus sign, which matters while the clock waits
  // just below zero.
  const Case cases[] = {
      {65.0f, "1 : 05"},  {600.0f, "10 : 00"},  {9.5f, "0 : 09"},      {0.4f, "0 : 00"},
      {0.0f, "0 : 00"},   {59.99f, "0 : 59"},   {60.0f, "1 : 00"},     {70.0f, "1 : 10"},
      {119.9f, "1 : 59"}, {3599.0f, "59 : 59"}, {6000.0f, "100 : 00"}, {-0.4f, "0 : 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameplayScript::ToMinuteSeconds(c.seconds), c.text) << c.seconds;
}

class LevelClockTest : public LevelFixture {
 protected:
  // The limit has to be set before startLevel, and the objective confirmed, since the clock and
  // the fuel stand still until then.
  void startRunning(float limit = 120.0f) {
    setup.timeLimit = limit;
    startLevel();
    confirmObjective();
  }
  float fuel() const { return level->hud.GasFiller->fillAmount(); }
  bool failed() const { return active(level->dialogs.LevelFailDialog); }
};

TEST_F(LevelClockTest, TurnsRedAndWarnsOnceBelowTenSeconds) {
  startRunning();
  // 10.1 less the 0.3 tick is 9.8, so a single frame crosses ten seconds and the text truncates to
  // 0 : 09.
  level->totalTime = 10.1f;
  engine.tick(0.3f);
  EXPECT_EQ(level->hud.TimeText->text(), "0 : 09");
  EXPECT_EQ(level->hud.TimeText->colour(), glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(playing(level->sounds.warninigSound));
  EXPECT_TRUE(level->timeWarningGiven());

  runFor(1.0);
  // Still the first play: a replay would have started the clip again.
  EXPECT_GT(level->sounds.warninigSound->playbackSeconds(), 0.9);
  EXPECT_EQ(level->hud.TimeText->text(), "0 : 08");
}

TEST_F(LevelClockTest, ALimitOfZeroWarnsOnTheFirstFrameAndOffersTimeOnTheNext) {
  startRunning(0.0f);
  runFrames(1);
  EXPECT_EQ(level->hud.TimeText->text(), "0 : 00");
  EXPECT_TRUE(playing(level->sounds.warninigSound));
  EXPECT_LT(fuel(), 1.0f);
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue));

  const float fuelAtExpiry = fuel();
  runFrames(1);
  EXPECT_TRUE(active(level->dialogs.RewardedVideoDialogue));
  EXPECT_TRUE(level->timeOfferShown());
  runFor(2.0);
  // The clock waits below zero for the answer; the fuel does not drain meanwhile.
  EXPECT_LT(level->totalTime, 0.0f);
  EXPECT_FLOAT_EQ(fuel(), fuelAtExpiry);
  EXPECT_FALSE(failed());
}

TEST_F(LevelClockTest, ABayHoldsTheClockButNotTheFuel) {
  startRunning(100.0f);
  runFor(1.0);
  level->isTimeStoped = true;
  const float held = level->totalTime;
  const std::string text = level->hud.TimeText->text();
  const float fuelBefore = fuel();
  runFor(5.0);
  EXPECT_FLOAT_EQ(level->totalTime, held);
  EXPECT_EQ(level->hud.TimeText->text(), text);
  EXPECT_NEAR(fuelBefore - fuel(), 5.0f * GameplayScript::kFuelDrainPerSecond, 1e-4f);

  level->isTimeStoped = false;
  runFor(1.0);
  EXPECT_LT(level->totalTime, held - 0.9f);
}

TEST_F(LevelClockTest, AFullTankLastsFiveHundredSecondsThenTheLevelFailsWithTheScenesText) {
  // A limit of 1000 seconds keeps the clock from ending the level before the fuel does: 499
  // seconds at 1/500 of a tank each leave 0.002.
  startRunning(1000.0f);
  runFor(499.0);
  EXPECT_FALSE(failed());
  EXPECT_NEAR(fuel(), 0.002f, 1e-3f);
  // Less than one frame's drain, so the very next frame empties the tank.
  level->hud.GasFiller->setFillAmount(0.00002f);
  runFrames(1);
  EXPECT_TRUE(failed());
  EXPECT_TRUE(level->isGameComplete);
  EXPECT_EQ(level->dialogs.GameOverText->text(), "Level Failed");
  EXPECT_EQ(countEvents("User_Failed_LevelNo_1"), 1);

  // One interstitial, two seconds after the failure, however many routines asked for it.
  runFor(1.9);
  EXPECT_EQ(interstitialRequests(), 0);
  runFor(0.2);
  EXPECT_EQ(interstitialRequests(), 1);
  runFor(5.0);
  EXPECT_EQ(interstitialRequests(), 1);
}

TEST_F(LevelClockTest, TheTimeOfferIsMadeOnceAndTheSecondExpiryFails) {
  // After 1.2 seconds the clock stands slightly below zero, so the 80 seconds granted leave a
  // little under 80, hence the bound of 79.
  startRunning(1.0f);
  runFor(1.2);
  ASSERT_TRUE(active(level->dialogs.RewardedVideoDialogue));
  level->WatchVideoClicked_TimeEarn();
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue));
  EXPECT_GT(level->totalTime, 79.0f);

  level->totalTime = 0.5f;
  runFor(0.6);
  EXPECT_TRUE(failed());
  EXPECT_EQ(level->dialogs.GameOverText->text(), "Time Over!!!");
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue));
  EXPECT_FALSE(playing(level->sounds.warninigSound));
}

TEST_F(LevelClockTest, DecliningTheTimeOfferFailsOnTheNextFrame) {
  startRunning(0.5f);
  runFor(0.6);
  ASSERT_TRUE(active(level->dialogs.RewardedVideoDialogue));
  // Declining only closes the dialog; the failure comes from the next frame's look at the expired
  // clock.
  level->cross();
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue));
  EXPECT_FALSE(failed());
  runFrames(1);
  EXPECT_TRUE(failed());
  EXPECT_EQ(level->dialogs.GameOverText->text(), "Time Over!!!");
}

TEST_F(LevelClockTest, TimeAndFuelRunningOutTogetherEndTheLevelOnce) {
  startRunning(0.5f);
  runFor(0.6);
  level->cross();
  // Both ends are now due in the same frame; the time message has to win and the failure be
  // recorded once.
  level->hud.GasFiller->setFillAmount(0.0f);
  runFrames(1);
  EXPECT_EQ(level->dialogs.GameOverText->text(), "Time Over!!!");
  EXPECT_EQ(countEvents("User_Failed_LevelNo_1"), 1);
}

TEST_F(LevelClockTest, StopsWhileTheObjectiveIsUnconfirmedAndAfterTheLevelEnds) {
  setup.timeLimit = 50.0f;
  startLevel();
  runFor(2.0);
  EXPECT_FLOAT_EQ(level->totalTime, 50.0f);
  EXPECT_FLOAT_EQ(fuel(), 1.0f);
  confirmObjective();
  runFor(1.0);
  level->GameComplete();
  const float left = level->totalTime;
  runFor(2.0);
  EXPECT_FLOAT_EQ(level->totalTime, left);
}

TEST_F(LevelClockTest, TheBackKeyPausesInEveryState) {
  startLevel();
  input.virtualInput().press(Action::Back);
  runFrames(1);
  EXPECT_TRUE(active(level->dialogs.pauseDialog));
  level->resumeButtonClicked();

  confirmObjective();
  level->GameComplete();
  input.virtualInput().press(Action::Back);
  runFrames(1);
  EXPECT_TRUE(active(level->dialogs.pauseDialog));
  EXPECT_TRUE(active(level->dialogs.LevelCompleteDialog));
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.01f);
}

}  // namespace
}  // namespace bl::test
