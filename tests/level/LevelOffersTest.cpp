// The rewarded offers of a level: what each grants at once, and again when a watched video completes.

#include <gtest/gtest.h>

#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Calls the watch buttons' handlers and checks the gauge, clock, dialog, cargo and vehicle they
// put right. A handler grants its reward when pressed, whether or not a video is ready; a video
// that plays to its end in the same level grants it again, so tests concerned with the second
// grant call loadVideo first and then run long enough for the video to finish. Offers are mostly
// staged by setting the dialog, gauge and kinematic body by hand instead of playing up to them.
class LevelOffersTest : public LevelFixture {
 protected:
  void startRunning() {
    startLevel();
    confirmObjective();
  }
  // A rewarded video ready to play when the next watch button is pressed.
  void loadVideo() {
    // Loading at Default is enough for the Reward placement the offers ask about; the second of
    // running lets the load finish.
    ads.loadRewardedVideo(AdPlacement::Default);
    runFor(1.0);
    ASSERT_TRUE(ads.isRewardedVideoAvailable(AdPlacement::Reward));
  }
};

TEST_F(LevelOffersTest, TheTimeOfferAddsEightySecondsAtOnceEvenWithoutAVideo) {
  startRunning();
  level->totalTime = 0.2f;
  runFor(0.5);
  ASSERT_TRUE(active(level->dialogs.RewardedVideoDialogue));
  // A set value makes the sum exact: -0.5 + 80 = 79.5, whatever the frames above left on the
  // clock.
  level->totalTime = -0.5f;
  body(bus).setKinematic(true);  // the offer's countdown holds the vehicle

  level->WatchVideoClicked_TimeEarn();
  EXPECT_FLOAT_EQ(level->totalTime, 79.5f);
  EXPECT_EQ(level->hud.TimeText->colour(), glm::vec4(1.0f));
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue));
  EXPECT_FALSE(body(bus).isKinematic());
  EXPECT_TRUE(level->isRewardedVideo);
  runFor(1.0);
  EXPECT_NEAR(level->totalTime, 78.5f, 0.05f);
  EXPECT_EQ(countEvents("RewardedVideo_To_EarnTime"), 1);
}

TEST_F(LevelOffersTest, AWatchedVideoGrantsItsRewardASecondTimeWhenItCompletes) {
  startRunning();
  loadVideo();
  level->totalTime = -0.5f;
  level->WatchVideoClicked_TimeEarn();
  EXPECT_FLOAT_EQ(level->totalTime, 79.5f);
  runFor(5.5);  // the video plays over the running level
  // 79.5 less 5.5 seconds of play plus the second 80 is 154; the clock runs on under the video.
  EXPECT_NEAR(level->totalTime, 79.5f - 5.5f + 80.0f, 0.1f);
  EXPECT_EQ(countEvents("RewardedVideo_To_EarnTime"), 2);
}

TEST_F(LevelOffersTest, FuelAndHealthOffersFillTheirGauges) {
  startRunning();
  level->hud.GasFiller->setFillAmount(0.1f);
  level->NotEnoughCashDialgueActive();
  EXPECT_TRUE(active(level->dialogs.NotEnoughCash));
  level->WatchVideoClicked_GasFilling();
  EXPECT_FLOAT_EQ(level->hud.GasFiller->fillAmount(), 0.7f);
  EXPECT_FALSE(active(level->dialogs.NotEnoughCash));

  level->hud.healthBar->setFillAmount(0.0f);
  level->dialogs.RewardedVideoDialogue_health->setActive(true);
  body(bus).setKinematic(true);
  const float before = level->totalTime;
  level->WatchVideoClicked_PlayerHealth();
  EXPECT_FLOAT_EQ(level->hud.healthBar->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(level->totalTime, before + 20.0f);
  EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue_health));
  EXPECT_FALSE(body(bus).isKinematic());
  EXPECT_EQ(level->RewardType, WatchVideoType::HealthReward);
}

TEST_F(LevelOffersTest, TheCargoReviveReturnsTheBusToTheLevelsRevivePointWithAFreshLoad) {
  struct Case {
    int level;
    glm::vec3 position;
    bool drums;
    bool logs;
  };
  // Level 8 brings logs and level 3 drums; level 5 shares level 3's point but gets neither load,
  // which shows that the load is chosen by level and not by position.
  const Case cases[] = {
      {8, revive8Position(1), false, true},
      {3, revive3Position(1), true, false},
      {5, revive3Position(1), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    setup.chapter = 1;
    setup.level = c.level;
    setup.vehicle = 2;
    startRunning();
    level->cargofalls = true;
    level->dialogs.RewardedVideoDialogue_cargofall->setActive(true);
    body(bus).setKinematic(true);
    const float before = level->totalTime;
    level->WatchVideoClicked_CargoFall();
    EXPECT_NEAR(glm::distance(bus->transform().position(), c.position), 0.0f, 1e-4f);
    EXPECT_EQ(active(level->cargo.drums_reward), c.drums);
    EXPECT_EQ(active(level->cargo.woodlogs_reward), c.logs);
    EXPECT_FALSE(level->cargofalls);
    EXPECT_TRUE(level->afterreward_cargofal);
    EXPECT_FALSE(body(bus).isKinematic());
    EXPECT_FALSE(active(level->dialogs.RewardedVideoDialogue_cargofall));
    EXPECT_FLOAT_EQ(level->totalTime, before + 20.0f);
  }
  // The name ends with a space, which the analytics facade sends as an underscore.
  EXPECT_EQ(countEvents("RewardedVideo_To_Revive_"), 3);
}

TEST_F(LevelOffersTest, AVideoThatCompletesAfterTheSceneHasGoneReachesNothing) {
  store->setInt(keys::kXp, 0);
  startRunning();
  level->GameComplete();
  runFor(3.0);
  loadVideo();
  level->WatchVideoClicked_DoubleReward();
  level->homeButtonClicked();
  runFor(6.0);  // the video completes in the main menu
  EXPECT_EQ(engine.activeScene().name(), "MainMenu");
  // Completion pays 300 and the press another 300; a video still reaching the old level would make
  // it 900.
  EXPECT_EQ(xp(), 600);
}

}  // namespace
}  // namespace bl::test
