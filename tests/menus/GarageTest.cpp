// The main menu's garage: the vehicle shown on each kind of level, what showing an owned vehicle selects, the
// recommendation rule, purchases, the slide and its guard, the statistic bars and the menu's rewarded videos.

#include <climits>

#include "tests/menus/MiniMenu.h"

namespace bl::test {
namespace {

// Builds the small menu scene before each test and drives it through the script's own button
// handlers. Results are read from three places: the script's state, the scene's widgets and the
// saved values in the store. The store keeps its values between the rows of a table inside one
// test, so rows that need a fresh value must reset it.
class GarageTest : public MenuFixture {
 protected:
  MiniMenu menu;

  void SetUp() override {
    scene([this](Scene& s) { menu = buildMiniMenu(*this, s); });
    runFrames(1);
  }
  MainMenuScript& script() { return *menu.script; }

  // Takes the player's path from the title screen through chapter 0 to the level. It returns with
  // the row possibly still moving, so a test that checks positions calls finishSlides() first.
  void chooseLevel(int level) {
    script().PlayButtonClicked();
    script().SelectChapter(0);
    script().LevelButtonClicked(level);
    dismissAdverts();
  }
  // The time must outlast a whole slide; one is still running after 0.5 seconds.
  void finishSlides() { runFor(1.1); }
  // Steps one vehicle at a time. The wait inside each loop is essential: a press during a slide is
  // ignored, and with no time passing the shown number would never change and the loop would not
  // end. For the same reason n must lie from 1 to 9, the ends of the row.
  void showVehicle(int n) {
    while (script().shownVehicle() < n) {
      script().RightNavButton_OnClick();
      finishSlides();
    }
    while (script().shownVehicle() > n) {
      script().LeftNavButton_OnClick();
      finishSlides();
    }
  }
};

// Levels 2, 6 and 9 open on vehicle 4, and levels 1, 3, 7 and 8 on vehicle 1. The row moves left
// by 10 for each vehicle, so vehicle 4 stands at x = -10 * 3 = -30. The left arrow's image is off
// at vehicle 1, where nothing lies further left.
TEST_F(GarageTest, TheOpeningVehicleDependsOnTheLevel) {
  struct Case {
    int level;
    int shown;
    float rowX;
    bool leftImage;
  };
  for (const Case& c :
       {Case{2, 4, -30.0f, true}, Case{6, 4, -30.0f, true}, Case{1, 1, 0.0f, false}, Case{3, 1, 0.0f, false},
        Case{7, 1, 0.0f, false}, Case{8, 1, 0.0f, false}, Case{9, 4, -30.0f, true}}) {
    SCOPED_TRACE(c.level);
    chooseLevel(c.level);
    finishSlides();
    EXPECT_EQ(script().shownVehicle(), c.shown);
    EXPECT_EQ(script().truckLevel, c.shown == 1);
    EXPECT_NEAR(menu.rowX(), c.rowX, 1e-3);
    EXPECT_EQ(menu.imageOn(script().leftButton), c.leftImage);
    EXPECT_EQ(store->getInt("Selected Bus", 0), c.shown);
    // An owned vehicle shows a cost of "0", and the opening vehicle is owned on every level tried
    // here.
    EXPECT_EQ(script().costText->text(), "0");
    EXPECT_TRUE(script().SelectButton->activeSelf());
    script().BackButtonClicked();
  }
}

TEST_F(GarageTest, FirstVisitOnLevel2OwnsVehicles1And4AndSelects4) {
  chooseLevel(2);
  EXPECT_EQ(store->getInt("Bus1", 0), 1);
  EXPECT_EQ(store->getInt("Bus4", 0), 1);
  EXPECT_EQ(store->getInt("CurrentLevel", 0), 2);  // written at once, before a vehicle is confirmed
  EXPECT_EQ(store->getInt("Selected Bus", 0), 4);
  EXPECT_FALSE(script().lockedImg->activeSelf());
  EXPECT_FALSE(script().recomendedText->activeSelf());
}

// Showing and selecting are separate. Vehicle 2 is shown but not owned, so the stored selection
// stays at 1. Vehicle 4 is owned, so it is stored as selected even while the recommendation text
// takes the place of the Select button.
TEST_F(GarageTest, ATruckLevelRecommendsTheBusesYetSelectsAnOwnedVehicle) {
  chooseLevel(3);
  showVehicle(2);  // vehicle 2 is not owned: still allowed, locked
  EXPECT_TRUE(script().lockedImg->activeSelf());
  EXPECT_FALSE(script().recomendedText->activeSelf());
  EXPECT_EQ(store->getInt("Selected Bus", 0), 1);
  showVehicle(4);
  EXPECT_TRUE(script().recomendedText->activeSelf());
  EXPECT_FALSE(script().SelectButton->activeSelf());
  EXPECT_EQ(store->getInt("Selected Bus", 0), 4);  // shown and owned
  showVehicle(1);
  EXPECT_FALSE(script().recomendedText->activeSelf());
  EXPECT_TRUE(script().SelectButton->activeSelf());
  EXPECT_EQ(store->getInt("Selected Bus", 0), 1);
}

TEST_F(GarageTest, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
  // The balances surround the price of 20000: 25000 leaves 5000, exactly 20000 is enough and
  // leaves 0, and 19999 is refused with nothing taken.
  struct Case {
    int balance;
    bool bought;
    const char* label;
  };
  // Vehicle 5 costs 20000.
  for (const Case& c : {Case{25000, true, "5000"}, Case{20000, true, "0"}, Case{19999, false, nullptr}}) {
    SCOPED_TRACE(c.balance);
    store->setInt("XP", c.balance);
    // An earlier row has bought vehicle 5, so ownership and the dialogue are reset; otherwise the
    // next row would find nothing to buy.
    store->setInt("Bus5", 0);
    script().notEnoughDialogue->setActive(false);
    chooseLevel(2);
    showVehicle(5);
    EXPECT_EQ(script().costText->text(), formatN0(20000));
    script().BuyButtonClicked();
    if (c.bought) {
      // The fallback of -1 tells a stored balance of 0, as in the second row, from a missing key.
      EXPECT_EQ(store->getInt("XP", -1), c.balance - 20000);
      EXPECT_EQ(script().XPText->text(), c.label);  // a plain integer after a purchase
      EXPECT_EQ(store->getInt("Bus5", 0), 1);
      EXPECT_EQ(store->getInt("Selected Bus", 0), 5);
      EXPECT_EQ(script().costText->text(), "0");
      EXPECT_FALSE(script().lockedImg->activeSelf());
      EXPECT_FALSE(script().notEnoughDialogue->activeSelf());
    } else {
      EXPECT_EQ(store->getInt("XP", -1), c.balance);
      EXPECT_EQ(store->getInt("Bus5", 0), 0);
      EXPECT_TRUE(script().notEnoughDialogue->activeSelf());
      EXPECT_TRUE(script().lockedImg->activeSelf());
      // The selection is back at 4 because choosing level 2 selected it, and vehicle 5, shown but
      // not bought, didn't replace it.
      EXPECT_EQ(store->getInt("Selected Bus", 0), 4);
    }
    script().BackButtonClicked();
  }
}

// The first press moves from vehicle 4 to 5. The two presses half a second later must be dropped,
// not queued, so the row rests at -10 * 4 = -40.
TEST_F(GarageTest, ASecondPressDuringASlideIsIgnored) {
  chooseLevel(2);
  finishSlides();
  script().RightNavButton_OnClick();
  runFor(0.5);
  EXPECT_TRUE(script().isSliding());
  script().RightNavButton_OnClick();
  script().LeftNavButton_OnClick();
  EXPECT_TRUE(menu.click->isPlaying());  // ignored presses still click
  finishSlides();
  EXPECT_FALSE(script().isSliding());
  EXPECT_EQ(script().shownVehicle(), 5);
  EXPECT_NEAR(menu.rowX(), -40.0f, 1e-3);
  // The sound may have ended by now, so a playback position past zero counts as well as one still
  // playing.
  EXPECT_TRUE(menu.scroll->isPlaying() || menu.scroll->playbackSeconds() > 0.0);
}

// Vehicles 1 and 9 are the ends. A press beyond either leaves both the number and the row where
// they were, at x = 0 and x = -80.
TEST_F(GarageTest, TheRowEndsKeepTheShownNumberInRange) {
  chooseLevel(1);
  finishSlides();
  script().LeftNavButton_OnClick();
  finishSlides();
  EXPECT_EQ(script().shownVehicle(), 1);
  EXPECT_NEAR(menu.rowX(), 0.0f, 1e-3);
  showVehicle(9);
  EXPECT_FALSE(menu.imageOn(script().rightButton));
  script().RightNavButton_OnClick();
  finishSlides();
  EXPECT_EQ(script().shownVehicle(), 9);
  EXPECT_NEAR(menu.rowX(), -80.0f, 1e-3);
}

// Both levels open on vehicle 4, so the target is the same. A row that went on from its half-moved
// place, or an old slide still acting on it, would miss -30.
TEST_F(GarageTest, ChoosingALevelAgainDuringASlidePlacesTheRowAfresh) {
  chooseLevel(2);
  runFor(0.2);
  script().BackButtonClicked();
  chooseLevel(6);
  finishSlides();
  EXPECT_NEAR(menu.rowX(), -30.0f, 1e-3);
  EXPECT_EQ(script().shownVehicle(), 4);
}

TEST_F(GarageTest, BarsReachTheShownVehiclesStatisticsInTenFrames) {
  chooseLevel(2);  // vehicle 4: strength 0.4, speed 0.7, handling 0.5, acceleration 0.2
  runFrames(10);
  EXPECT_NEAR(script().Strength->fillAmount(), 0.4f, 1e-4);
  EXPECT_NEAR(script().Speed->fillAmount(), 0.7f, 1e-4);
  EXPECT_NEAR(script().Handling->fillAmount(), 0.5f, 1e-4);
  // Under 0.25 from the start, a bar stops early, short of its target by less than 0.025.
  EXPECT_GT(script().Acceleration->fillAmount(), 0.175f);
  EXPECT_LT(script().Acceleration->fillAmount(), 0.2f);

  // The early stop depends on the distance to cover, not on the target. From 0 the bar reached 0.5
  // exactly; from 0.4 the distance is 0.1, under 0.25, so it may stop up to 0.025 short.
  script().Handling->setFillAmount(0.4f);
  script().startRoutine(script().FillToAmount(script().Handling, 0.5f));
  runFrames(10);
  EXPECT_GT(script().Handling->fillAmount(), 0.475f);
  EXPECT_LE(script().Handling->fillAmount(), 0.5f);
}

// A fill from empty takes ten frames, so pressing the arrow after 1 to 9 frames interrupts it at
// each possible point. The old fills must not go on pulling the bars towards vehicle 4.
TEST_F(GarageTest, AnArrowPressedWhileTheBarsFillShowsTheNewVehiclesStatistics) {
  // Vehicle 4 then 5: strength 0.4 -> 0.5, speed 0.7 -> 0.65, handling 0.5, acceleration 0.2 -> 0.25.
  for (int frames = 1; frames <= 9; ++frames) {
    SCOPED_TRACE(std::to_string(frames) + " frames after the choice");
    // The previous round left the bars at vehicle 5's values; emptying them gives every round the
    // same full-length fill to interrupt.
    for (Handle<Image>* bar : {&script().Strength, &script().Speed, &script().Handling, &script().Acceleration}) {
      (*bar)->setFillAmount(0.0f);
    }
    chooseLevel(2);
    runFrames(frames);
    script().RightNavButton_OnClick();
    ASSERT_EQ(script().shownVehicle(), 5);
    runFrames(15);
    // The tolerance is the most a bar may fall short when the interrupted fill left it close to
    // its new target.
    EXPECT_NEAR(script().Strength->fillAmount(), 0.5f, 0.025f);
    EXPECT_NEAR(script().Speed->fillAmount(), 0.65f, 0.025f);
    EXPECT_NEAR(script().Handling->fillAmount(), 0.5f, 0.025f);
    EXPECT_NEAR(script().Acceleration->fillAmount(), 0.25f, 0.025f);
    // The slide is still under way after 15 frames but isn't counted, so zero here means that no
    // fill routine is left.
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
    finishSlides();
    script().BackButtonClicked();
  }
}

TEST_F(GarageTest, QuickNavigationLeavesNoBarRoutineRunning) {
  chooseLevel(2);
  finishSlides();
  // Four presses lead from vehicle 4 to vehicle 8. Clearing the moving flag by hand lets the next
  // press through after a single frame, so fills are replaced far faster than a player could
  // manage.
  for (int i = 0; i < 4; ++i) {
    script().RightNavButton_OnClick();
    runFrames(1);
    script().updateBusMovingFlag();  // as if each slide had ended
  }
  runFrames(12);
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
  EXPECT_NEAR(script().Strength->fillAmount(), 0.8f, 1e-4);  // vehicle 8
}

// One video is worth 300, so 1000 becomes 1300. A level-unlock video leaves its mark set after it
// has paid, which is why the later garage video raises the level count from 2 to 3 and leaves the
// cash alone. An absent count stands for one unlocked level, hence 2 after the first unlock.
TEST_F(GarageTest, TheMenuVideoPaysCashUnlessALevelUnlockIsPending) {
  store->setInt("XP", 1000);
  chooseLevel(2);
  script().WatchVideoButtonForXP();
  completeRewardedVideo();
  EXPECT_EQ(store->getInt("XP", 0), 1300);
  EXPECT_EQ(script().XPText->text(), formatN0(1300));

  // After a level-unlock video, the garage's video button unlocks another level instead.
  script().WatchVideoButtonForLevel();
  completeRewardedVideo();
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked0", 0), 2);
  script().VideoButtonClicked();
  completeRewardedVideo();
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked0", 0), 3);
  EXPECT_EQ(store->getInt("XP", 0), 1300);
  EXPECT_EQ(events(), (std::vector<std::string>{"Rewarded_Video"}));

  script().StartWatchVideo();  // the same dispatch without an advert
  EXPECT_EQ(store->getInt("TotalLevelsUnlocked0", 0), 4);
}

// Adding 300 to INT_MAX would overflow a signed int, so the balance must stay at its limit.
TEST_F(GarageTest, TheMenuVideoOnTheLargestBalanceKeepsIt) {
  store->setInt("XP", INT_MAX);
  chooseLevel(2);
  script().WatchVideoButtonForXP();
  completeRewardedVideo();
  EXPECT_EQ(store->getInt("XP", 0), INT_MAX);
  EXPECT_EQ(script().XPText->text(), formatN0(INT_MAX));
}

// A reward earned while the script is disabled is dropped, not kept for later: the second video
// brings the balance to 300, not 600.
TEST_F(GarageTest, NoRewardArrivesWhileTheMenuIsDisabled) {
  store->setInt("XP", 0);
  script().setEnabled(false);
  script().WatchVideoButtonForXP();
  completeRewardedVideo();
  EXPECT_EQ(store->getInt("XP", 0), 0);
  script().setEnabled(true);
  script().watchVideo();
  completeRewardedVideo();
  EXPECT_EQ(store->getInt("XP", 0), 300);
}

TEST_F(GarageTest, TheGarageFromTheTitleScreenShowsTheSelectedVehicle) {
  struct Case {
    int stored;
    int shown;
  };
  // Stored numbers outside 1 to 9, here 12 and 0, fall back to vehicle 1.
  for (const Case& c : {Case{1, 1}, Case{5, 5}, Case{9, 9}, Case{12, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.stored);
    store->setInt("Selected Bus", c.stored);
    script().GarageButtonClicked();
    finishSlides();
    EXPECT_EQ(script().shownVehicle(), c.shown);
    EXPECT_NEAR(menu.rowX(), -MainMenuScript::kVehicleSpacing * static_cast<float>(c.shown - 1), 1e-3)
        << "the shown vehicle stands on the turntable";
    EXPECT_EQ(menu.imageOn(script().leftButton), c.shown != 1);
    script().BackButtonClicked();
  }
  // Choosing level 2 grants vehicle 4; opening the garage from the title screen must not, even
  // after vehicle 5 or 9 was shown.
  EXPECT_EQ(store->getInt("Bus4", 0), 0) << "browsing grants no vehicle";
}

}  // namespace
}  // namespace bl::test
