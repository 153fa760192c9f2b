// Ending a level: unlocking, the cash count-ups, failure messages, the guard against a second outcome, leaving the
// level and the rate prompt.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "state/Cash.h"

#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

// Ends levels in the ways a player can and checks what is stored, shown and reported. GameComplete
// settles the result at once: it writes the unlock, the stars and the cash to the store, then the
// dialog pops in stars and counts up to a balance that is already saved. So the tests can read the
// store right after the call, and run time on to watch the display or to catch a second payment.
// Stored values carry over from one start to the next, so several loops replace the store to give
// each case a fresh one.
class LevelOutcomeTest : public LevelFixture {
 protected:
  void startRunning() {
    startLevel();
    confirmObjective();
  }
  // An absent key reads as the default, so a test that must prove nothing was written uses hasKey
  // instead.
  int unlocked(int chapter = 0) const {
    return store->getInt(keys::unlockLevelsKey(chapter), keys::kUnlockLevelsDefault);
  }
};

TEST_F(LevelOutcomeTest, CompletingTheHighestUnlockedLevelUnlocksTheNextOneThatExists) {
  struct Case {
    int unlock;     // stored unlock count, 0: absent
    int completed;  // stored "CurrentLevel", 0: absent
    int expected;
  };
  // {4, 4} unlocks 5, as the level completed is the highest open one. With both keys absent each
  // counts as 1, giving 2; {3, 5} leaves 3, since the two must be equal and not merely at least.
  const Case cases[] = {
      {4, 4, 5},    {4, 3, 4},  // replaying an earlier level unlocks nothing
      {9, 9, 10},               // the chapter's last level can be unlocked
      {10, 10, 10},             // there is no level 11
      {0, 0, 2},                // fresh install: level 1 by default
      {0, 1, 2},    {3, 5, 3},  // a level above the unlock count (a damaged save) unlocks nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("unlock " + std::to_string(c.unlock) + " completed " + std::to_string(c.completed));
    store = Store::inMemory();
    // The engine is handed a plain pointer, so the new store has to be provided as soon as it
    // replaces the old one, before the level starts and asks for it.
    engine.services().provide<Store>(store.get());
    if (c.unlock > 0) store->setInt(keys::unlockLevelsKey(0), c.unlock);
    setup.level = c.completed;
    startRunning();
    level->GameComplete();
    EXPECT_EQ(unlocked(), c.expected);
    EXPECT_EQ(store->hasKey(keys::unlockLevelsKey(1)), false);
  }
}

TEST_F(LevelOutcomeTest, CompletionEarnsStarsAndStoresTheBestForTheChosenLevel) {
  struct Case {
    const char* name;
    float secondsLeft;                            // of the fixture's 120
    std::function<void(GameplayScript&)> during;  // what happened in the level
    int earned;
  };
  // Three stars need at least a third of the limit left and no damage or offer: 40 of 120 is
  // exactly a third and passes, 39 drops straight to one. A crash or an offer costs one star. The
  // time offer lifts 10 seconds to 90, so it loses its star for the offer and not for the time.
  const Case cases[] = {
      {"clean, with time left", 100.0f, nullptr, 3},
      {"a third left exactly", 40.0f, nullptr, 3},
      {"under a third left", 39.0f, nullptr, 1},
      {"a crash took health", 100.0f, [](GameplayScript& g) { g.noteCrashDamage(); }, 2},
      {"the fuel offer", 100.0f, [](GameplayScript& g) { g.WatchVideoClicked_GasFilling(); }, 2},
      {"the health offer", 100.0f, [](GameplayScript& g) { g.WatchVideoClicked_PlayerHealth(); }, 2},
      {"the cargo offer", 100.0f, [](GameplayScript& g) { g.WatchVideoClicked_CargoFall(); }, 2},
      {"the time offer", 10.0f, [](GameplayScript& g) { g.WatchVideoClicked_TimeEarn(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = Store::inMemory();
    engine.services().provide<Store>(store.get());
    setup.chapter = 1;
    setup.level = 4;
    startRunning();
    // Set by hand with no frame before GameComplete, so that the exact third is not worn away.
    level->totalTime = c.secondsLeft;
    if (c.during) c.during(*level);
    level->GameComplete();
    EXPECT_EQ(level->starsEarned(), c.earned);
    // Stars go under chapter and level together, so chapter 0's level 4 must stay untouched.
    EXPECT_EQ(store->getInt(keys::levelStarsKey(1, 4), 0), c.earned);
    EXPECT_FALSE(store->hasKey(keys::levelStarsKey(0, 4)));
    EXPECT_FALSE(store->hasKey(keys::sceneStarsKey(4))) << "the older star keys are left as they are";
  }
}

TEST_F(LevelOutcomeTest, StarsAreNeverLoweredAndASubstitutedLevelEarnsForTheChosenOne) {
  store->setInt(keys::levelStarsKey(0, 3), 3);
  setup.level = 3;
  setup.vehicle = 6;  // level 3 is played as level 2 by this vehicle
  startRunning();
  // The rest means something only if the vehicle really turned level 3 into level 2.
  ASSERT_EQ(level->levelNumber, 2);
  // 5 of 120 seconds is under a third and earns one star, less than the 3 already stored.
  level->totalTime = 5.0f;
  level->GameComplete();
  EXPECT_EQ(level->starsEarned(), 1);
  EXPECT_EQ(store->getInt(keys::levelStarsKey(0, 3), 0), 3) << "the best stays";
  EXPECT_FALSE(store->hasKey(keys::levelStarsKey(0, 2)));
}

TEST_F(LevelOutcomeTest, TheCompleteDialogPopsInTheStarsOneByOneWithASound) {
  for (const int earned : {3, 2, 1}) {
    SCOPED_TRACE(std::to_string(earned) + " stars");
    store = Store::inMemory();
    engine.services().provide<Store>(store.get());
    startRunning();
    // Switched on beforehand, so that finding none shown proves that completing the level hides
    // them.
    for (const Handle<GameObject>& star : level->dialogs.earnedStars) star->setActive(true);
    if (earned == 2) level->noteCrashDamage();
    if (earned == 1) level->totalTime = 1.0f;
    level->GameComplete();
    const auto shown = [this] {
      int n = 0;
      for (const Handle<GameObject>& star : level->dialogs.earnedStars) n += active(star) ? 1 : 0;
      return n;
    };
    EXPECT_EQ(shown(), 0) << "hidden as the dialog opens";
    // The extra 0.05 puts the check just past the first star and before the second.
    runFor(GameplayScript::kStarPopSeconds + 0.05);
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(active(level->dialogs.earnedStars[0]));
    EXPECT_TRUE(playing(level->sounds.starSound));
    // Enough for all three, so a star too many would show as well as one missing.
    runFor(GameplayScript::kStarPopSeconds * 3);
    EXPECT_EQ(shown(), earned);
    level->NotNowClicked();  // the rate prompt shows the dialog again: the stars stay
    runFor(GameplayScript::kStarPopSeconds * 4);
    EXPECT_EQ(shown(), earned);
  }
}

TEST_F(LevelOutcomeTest, AFailedLevelEarnsNoStars) {
  startRunning();
  level->TimeOver();
  EXPECT_EQ(level->starsEarned(), 0);
  EXPECT_FALSE(store->hasKey(keys::levelStarsKey(0, 1)));
}

TEST_F(LevelOutcomeTest, UnlockingUsesTheRunningChapter) {
  setup.chapter = 1;
  setup.level = 1;
  startRunning();
  level->GameComplete();
  EXPECT_EQ(unlocked(1), 2);
  EXPECT_FALSE(store->hasKey(keys::unlockLevelsKey(0)));
}

TEST_F(LevelOutcomeTest, CompletionCountsThreeHundredIntoTheBalance) {
  store->setInt(keys::kXp, 1000);
  startRunning();
  level->GameComplete();
  EXPECT_EQ(xp(), 1300) << "stored at completion; the count-up only shows it";
  // The total starts from the balance before the reward, although the store already holds 1300.
  EXPECT_EQ(level->dialogs.totalxpText->text(), "1000");
  EXPECT_TRUE(body(bus).isKinematic());
  EXPECT_TRUE(active(level->dialogs.LevelCompleteDialog));
  EXPECT_TRUE(active(level->dialogs.completePackage));
  EXPECT_FALSE(active(level->vehicles.truck));
  EXPECT_EQ(level->pendingCountUps(), 1);

  // 1.5 seconds in, the count-up is under way; at 2.05 it has finished.
  runFor(1.5);
  EXPECT_TRUE(playing(level->sounds.coinssound));
  EXPECT_TRUE(active(level->dialogs.Animation_Coins));
  const int earnedMidway = std::stoi(level->dialogs.xpText->text());
  EXPECT_GT(earnedMidway, 0);
  EXPECT_LT(earnedMidway, 300);
  EXPECT_EQ(std::stoi(level->dialogs.totalxpText->text()), 1000 + earnedMidway);
  EXPECT_EQ(xp(), 1300);

  runFor(0.55);
  EXPECT_EQ(level->dialogs.xpText->text(), "300");
  EXPECT_EQ(level->dialogs.totalxpText->text(), "1300");
  EXPECT_EQ(xp(), 1300);
  EXPECT_EQ(level->pendingCountUps(), 0);
  EXPECT_FALSE(playing(level->sounds.coinssound));

  // The camera's listener is still on 2.05 seconds after completion and off by 3.15.
  auto* listener = level->vehicles.vehicleCam->getComponent<AudioListener>();
  EXPECT_TRUE(listener->enabled());
  runFor(1.1);
  EXPECT_FALSE(listener->enabled());
  runFor(5.0);
  EXPECT_EQ(xp(), 1300);
}

TEST_F(LevelOutcomeTest, TheCashIsSavedWithTheUnlockInTheCompletingFrame) {
  store = Store::open(dataDir.path());
  engine.services().provide<Store>(store.get());
  store->setInt(keys::kXp, 1000);
  startRunning();
  // Flushes what the start of the level wrote, so the later commit holds only what completing it
  // added.
  ASSERT_TRUE(store->commit().ok());

  level->GameComplete();
  ASSERT_TRUE(store->commit().ok());  // the completing frame's end
  // What a run killed now would find.
  const auto saved = Store::readAll(dataDir.path());
  ASSERT_TRUE(saved.ok());
  auto savedInt = [&saved](std::string_view key) {
    for (const Store::Entry& entry : saved.value()) {
      if (entry.key == key) return entry.intValue;
    }
    return -1;
  };
  EXPECT_EQ(savedInt(keys::unlockLevelsKey(0)), 2);
  EXPECT_EQ(savedInt(keys::kXp), 1300);

  runFor(3.0);
  EXPECT_EQ(level->dialogs.totalxpText->text(), "1300") << "the count-up shows the stored balance";
  EXPECT_EQ(store->pendingCount(), 0u) << "the count-up wrote to the store";
}

TEST_F(LevelOutcomeTest, ACountUpCutShortOrJoinedByOtherCashKeepsExactlyWhatWasStored) {
  struct Case {
    const char* name;
    std::function<void(GameplayScript&, Store&)> during;  // 1.5 s after completion, mid count-up
    int expected;
    const char* scene;
  };
  const Case cases[] = {
      {"next", [](GameplayScript& g, Store&) { g.NextButtonClicked(); }, 1300, "MainMenu"},
      {"restart", [](GameplayScript& g, Store&) { g.restartButtonClicked(); }, 1300, "GamePlay"},
      {"home", [](GameplayScript& g, Store&) { g.homeButtonClicked(); }, 1300, "MainMenu"},
      {"another grant", [](GameplayScript&, Store& s) { cash::add(s, 500); }, 1800, "GamePlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = Store::inMemory();
    engine.services().provide<Store>(store.get());
    store->setInt(keys::kXp, 1000);
    startRunning();
    level->GameComplete();
    runFor(1.5);
    ASSERT_EQ(level->pendingCountUps(), 1);
    c.during(*level, *store);
    runFrames(2);
    EXPECT_EQ(engine.activeScene().name(), c.scene);
    // Long enough for a surviving count-up to end, so a second payment would be seen.
    runFor(3.0);
    EXPECT_EQ(xp(), c.expected);
  }
  // Uses the level of the last case, which stays in GamePlay, so "another grant" has to remain
  // last in the table.
  EXPECT_EQ(level->dialogs.totalxpText->text(), "1800") << "the other grant shows in the total";
}

TEST_F(LevelOutcomeTest, CashAddedToTheLargestBalanceStaysThere) {
  // Two grants of 300 on top of INT_MAX must leave it as it is, where a plain int sum would
  // overflow.
  store->setInt(keys::kXp, INT_MAX);
  startRunning();
  level->GameComplete();
  runFor(0.5);
  level->WatchVideoClicked_DoubleReward();
  runFor(4.0);
  EXPECT_EQ(xp(), INT_MAX);
  EXPECT_EQ(level->dialogs.totalxpText->text(), std::to_string(INT_MAX));
}

TEST_F(LevelOutcomeTest, DoubleCashAddsItsOwnThreeHundredEvenWhenTheCountUpsOverlap) {
  struct Case {
    const char* name;
    double pressAfter;  // seconds after completion
  };
  // In each case 1000 + 300 + 300 gives 1600, while xpText shows the 300 of one reward. Pressed at
  // 1.3 seconds the first count-up is still running, at 3.5 it is over, and at 0.0 no frame has
  // passed yet.
  for (const Case& c : {Case{"overlapping", 1.3}, Case{"after", 3.5}, Case{"at once", 0.0}}) {
    SCOPED_TRACE(c.name);
    store->setInt(keys::kXp, 1000);
    startRunning();
    level->GameComplete();
    runFor(c.pressAfter);
    level->WatchVideoClicked_DoubleReward();
    runFor(4.0);
    EXPECT_EQ(xp(), 1600);
    EXPECT_EQ(level->dialogs.totalxpText->text(), "1600");
    EXPECT_EQ(level->dialogs.xpText->text(), "300");
    EXPECT_EQ(level->pendingCountUps(), 0);
  }
}

TEST_F(LevelOutcomeTest, LeavingDuringTheCountUpStillPaysIt) {
  store->setInt(keys::kXp, 50);
  startRunning();
  level->GameComplete();
  // Completion and the double reward are both stored when they happen: 50 + 300 + 300 = 650,
  // though the level is left 1.5 seconds in, mid count-up.
  runFor(0.5);
  level->WatchVideoClicked_DoubleReward();
  runFor(1.0);
  level->NextButtonClicked();
  runFrames(2);
  EXPECT_EQ(engine.activeScene().name(), "MainMenu");
  EXPECT_EQ(xp(), 650);
  EXPECT_EQ(GameConstant::screenNo, 1);
}

TEST_F(LevelOutcomeTest, TheRatePromptShowsTheCompleteDialogAgainWithoutPayingTwice) {
  store->setInt(keys::kXp, 0);
  startRunning();
  level->GameComplete();
  runFor(3.0);
  ASSERT_EQ(xp(), 300);

  // Swaps the dialogs by hand to the state in which the rate prompt stands in for the result.
  level->dialogs.LevelCompleteDialog->setActive(false);
  level->dialogs.RateUsDialogue->setActive(true);
  level->NotNowClicked();
  EXPECT_FALSE(active(level->dialogs.RateUsDialogue));
  EXPECT_TRUE(active(level->dialogs.LevelCompleteDialog));

  level->dialogs.LevelCompleteDialog->setActive(false);
  level->dialogs.RateUsDialogue->setActive(true);
  level->RateUsCliShowLevelCompleteDialogcked();
  EXPECT_TRUE(active(level->dialogs.LevelCompleteDialog));
  ASSERT_EQ(links.opened.size(), 1u);
  EXPECT_NE(links.opened[0].find("id=com.example.busline"), std::string::npos);

  level->dialogs.RateUsDialogue->setActive(true);
  level->DislikeClicked();
  EXPECT_FALSE(active(level->dialogs.RateUsDialogue));

  // Longer than a count-up takes, so if showing the dialog again had started another one, the
  // balance would pass 300.
  runFor(4.0);
  EXPECT_EQ(xp(), 300);
  EXPECT_EQ(countEvents("User_Completed_LevelNo_1"), 1);
}

TEST_F(LevelOutcomeTest, FailureMessagesNameTheCause) {
  using Op = std::function<void(GameplayScript&)>;
  struct Case {
    const char* name;
    Op fail;
    bool hitWithMan;  // "hitWithMan" is 1 when the failure comes
    const char* message;
  };
  // ShowGameOverDialog gives the pedestrian text when the stored flag is 1 and the plain one
  // otherwise; the last row shows that TimeOver's own text wins over the flag.
  const Case cases[] = {
      {"time over", [](GameplayScript& g) { g.TimeOver(); }, false, "Time Over!!!"},
      {"health lost", [](GameplayScript& g) { g.Gameover_HealthLost(); }, false, "You Lost the health!!!"},
      {"hit a man", [](GameplayScript& g) { g.Gameover_HitMan(); }, false, "You Hit A Man!!!"},
      {"fuel out", [](GameplayScript& g) { g.ShowRanOutFuelDialog(); }, false, "Level Failed"},
      {"cargo on a hurdle", [](GameplayScript& g) { g.GameOver(); }, false, "Level Failed"},
      {"stone, water, cargo", [](GameplayScript& g) { g.ShowGameOverDialog(); }, false, "Level Failed"},
      {"pedestrian", [](GameplayScript& g) { g.ShowGameOverDialog(); }, true,
       "You dropped your cargo or you ran over somebody !!!"},
      {"time over after a pedestrian", [](GameplayScript& g) { g.TimeOver(); }, true, "Time Over!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startRunning();
    store->setInt(keys::kHitWithMan, c.hitWithMan ? 1 : 0);
    c.fail(*level);
    EXPECT_TRUE(level->isGameComplete);
    EXPECT_TRUE(active(level->dialogs.LevelFailDialog));
    EXPECT_FALSE(active(level->vehicles.truck));
    EXPECT_FALSE(engineSound->activeSelf());
    EXPECT_TRUE(playing(level->sounds.LevelFailSound));
    EXPECT_FALSE(playing(level->sounds.GPSound));
    EXPECT_EQ(level->dialogs.GameOverText->text(), c.message);
    // The flag has to be cleared so the next failure does not inherit the cause; the -1 default
    // tells a stored 0 from a missing key.
    EXPECT_EQ(store->getInt(keys::kHitWithMan, -1), 0);
  }
}

TEST_F(LevelOutcomeTest, AFailureWithSoundEffectsOffIsSilent) {
  // isMusicOn also silences the sound effects, here the failure sound; the dialog must still open.
  PlayerPrefTags::isMusicOn = false;
  startRunning();
  level->Gameover_HitMan();
  EXPECT_FALSE(playing(level->sounds.LevelFailSound));
  EXPECT_TRUE(active(level->dialogs.LevelFailDialog));
}

TEST_F(LevelOutcomeTest, OutcomeEventsCarryTheStoredLevel) {
  setup.level = 3;
  setup.vehicle = 6;
  startRunning();
  // Vehicle 6 plays level 3 as level 2: the start event carries the played number, the completion
  // event the stored one.
  ASSERT_EQ(level->levelNumber, 2);
  level->GameComplete();
  runFor(3.0);
  EXPECT_EQ(countEvents("User_Started_LevelNo_2"), 1);
  EXPECT_EQ(countEvents("User_Completed_LevelNo_3"), 1);
  // Unlocking also goes by the stored level: 3 is not the highest unlocked (1), so nothing is unlocked.
  EXPECT_EQ(store->getInt(keys::unlockLevelsKey(0), 1), 1);
}

TEST_F(LevelOutcomeTest, TheCheckpointSurvivesARestartButNotCompletionOrHome) {
  struct Case {
    const char* name;
    std::function<void(GameplayScript&)> leave;
    int expected;
    const char* scene;
  };
  const Case cases[] = {
      {"restart", [](GameplayScript& g) { g.restartButtonClicked(); }, 1, "GamePlay"},
      {"home", [](GameplayScript& g) { g.homeButtonClicked(); }, 0, "MainMenu"},
      {"complete, then restart", nullptr, 0, "GamePlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startRunning();
    store->setInt(keys::kCheckPointStatus, 1);
    // Pausing first puts the time scale at 0.01, so reading 1 afterwards shows that leaving
    // restored it.
    level->pauseButtonClicked();
    if (c.leave) {
      c.leave(*level);
    } else {
      level->GameComplete();
      level->restartButtonClicked();
    }
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(level->isGameComplete);
    runFrames(1);
    EXPECT_EQ(engine.activeScene().name(), c.scene);
    // -1 would mean the key is gone; completion and home must leave a stored 0, and a restart
    // alone keeps the 1.
    EXPECT_EQ(store->getInt(keys::kCheckPointStatus, -1), c.expected);
  }
  EXPECT_EQ(store->getString(keys::kNextScene, ""), "GamePlay");
  EXPECT_EQ(GameConstant::screenNo, 0);
}

TEST_F(LevelOutcomeTest, AnEndedLevelIgnoresTheClocksLaterEnds) {
  startRunning();
  level->GameComplete();
  // An empty tank, an expired clock and a declined offer would each fail a running level. Here
  // they must neither open the failure dialog nor send its event.
  level->hud.GasFiller->setFillAmount(0.0f);
  level->totalTime = -1.0f;
  level->cross();
  runFor(1.0);
  EXPECT_FALSE(active(level->dialogs.LevelFailDialog));
  EXPECT_EQ(countEvents("User_Failed_LevelNo_1"), 0);
}

}  // namespace
}  // namespace bl::test
