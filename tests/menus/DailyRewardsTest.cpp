// Daily rewards on a fake wall clock: the first automatic opening, the claim and its grants, the countdown, the
// streak (next day, broken after 48 hours, the wrap after day 5), refused second claims, the reward message's
// close button, damaged saves, the debug panel, the clock offset and the clock read again on resume.

#include <climits>
#include <limits>

#include "menus/DailyRewardUI.h"
#include "menus/DailyRewards.h"
#include "menus/DailyRewardsInterface.h"
#include "menus/GridLayout.h"
#include "menus/MainMenuScript.h"
#include "platform/ui/Sprite.h"
#include "tests/menus/MenuFixture.h"

namespace bl::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// A plain opaque white picture with four bytes a pixel; the 40 by 50 lock needs 8000 bytes. Only
// its size and identity matter to the tests.
std::shared_ptr<const Sprite> sprite(int width, int height) {
  return std::make_shared<Sprite>(width, height,
                                  std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 255));
}

// Tests move time by changing clockNow and calling open() again, which acts as a restart: the
// scene is rebuilt while the store and the clock carry over. The raw pointers below are set anew
// by each open(), so a pointer copied before it must not be used after it.
class DailyRewardsTest : public MenuFixture {
 protected:
  DailyRewards* rewards = nullptr;
  DailyRewardsInterface* window = nullptr;
  MainMenuScript* menu = nullptr;
  std::shared_ptr<const Sprite> lock = sprite(40, 50);
  std::shared_ptr<const Sprite> claimed = sprite(30, 30);
  // Read by open() while it builds the scene, as is debug below, so a test must set them before
  // opening.
  bool keepOpen = true;
  bool debug = false;

  // The menu scene with the window, as a player opens it now.
  void open() {
    scene([this](Scene& s) {
      GameObject& controller = object(s, "Menu");
      menu = &controller.addComponent<MainMenuScript>();
      menu->XPText = text(s, "Balance", &controller);

      GameObject& root = object(s, "DailyRewards");
      rewards = &root.addComponent<DailyRewards>();
      rewards->isSingleton = false;
      rewards->keepOpen = keepOpen;
      // Five days, of which the second and fourth carry no amount because they give a vehicle
      // instead of cash. The cards, the grants and the wrap after the last day all follow this
      // list.
      rewards->rewards = {{"Cash", 600, nullptr},
                          {"Red Bus", 0, nullptr},
                          {"Cash", 1500, nullptr},
                          {"Coach", 0, nullptr},
                          {"Cash", 3000, nullptr}};
      window = &root.addComponent<DailyRewardsInterface>();
      window->isDebug = debug;
      GameObject& canvas = object(s, "Window", &root);
      window->canvas = canvas;
      window->dailyRewardsGroup = object(s, "Cards", &canvas);
      window->dailyRewardsGroup->addComponent<GridLayout>();
      window->dailyRewardTemplate = [this](Transform& parent) -> DailyRewardUI& {
        // The template may run after the building function has returned, so it looks the scene up
        // again instead of holding on to the function's own reference.
        Scene& sc = engine.activeScene();
        GameObject& card = sc.createObject("Card", &parent);
        card.addComponent<RectTransform>();
        auto& ui = card.addComponent<DailyRewardUI>();
        ui.showRewardName = true;
        ui.textDay = text(sc, "Day", &card);
        ui.textReward = text(sc, "Reward", &card);
        ui.imageReward = image(sc, "Picture", &card);
        ui.imageRewardBackground = image(sc, "Badge", &card);
        ui.LockImage = lock;
        ui.ClaimImage = claimed;
        return ui;
      };
      window->textTimeDue = text(s, "Due", &canvas);
      window->panelReward = object(s, "Message", &canvas);
      // The message starts hidden, so finding it active later proves that a claim showed it.
      window->panelReward->setActive(false);
      window->textReward = text(s, "MessageText", window->panelReward.get());
      window->imageReward = image(s, "MessagePicture", window->panelReward.get());
      auto button = [&](const char* name, GameObject& parent) -> Handle<Button> {
        GameObject& o = object(s, name, &parent);
        o.addComponent<Image>();
        return o.addComponent<Button>();
      };
      window->buttonClaim = button("Claim", canvas);
      window->buttonClose = button("Close", canvas);
      window->buttonCloseWindow = button("X", canvas);
      window->buttonCloseReward = button("OK", *window->panelReward);
      GameObject& debugPanel = object(s, "Debug", &canvas);
      window->panelDebug = debugPanel;
      window->buttonAdvanceDay = button("+1 day", debugPanel);
      window->buttonAdvanceHour = button("+1 hour", debugPanel);
      window->buttonReset = button("Reset", debugPanel);
      window->buttonClickSound = sound(s, "click");
      window->dialogueClickSound = sound(s, "dialogue");
    });
    // One frame lets the window fill in its cards, texts and buttons before a test reads them.
    runFrames(1);
  }

  std::vector<DailyRewardState> states() const {
    std::vector<DailyRewardState> out;
    for (const auto& card : window->cards()) out.push_back(card->state);
    return out;
  }
  bool shown(const Handle<Button>& button) const { return button->gameObject().activeSelf(); }
  bool windowOpen() const { return window->canvas->activeSelf(); }
  // As a player does: opens the window (the menu's rewards button) and presses Claim.
  void claim() {
    window->canvas->setActive(true);
    window->buttonClaim->press();
  }
  // Claims at the current clock, then moves it on.
  void claimAndWait(Ticks later) {
    // The clock moves after the scene was built, so the caller opens again to see the new time.
    // The wait may be negative, which sets the clock back.
    open();
    claim();
    clockNow = clockNow + later;
  }
  // Reopens the menu first, so the answer is for the current clock and a claim() right after it
  // takes that day. The result is 0 when nothing can be claimed yet.
  int availableDay() {
    open();
    return rewards->availableReward;
  }
};

// Short names let an expected list read as one row of cards, day 1 first.
constexpr auto A = DailyRewardState::UNCLAIMED_AVAILABLE;
constexpr auto U = DailyRewardState::UNCLAIMED_UNAVAILABLE;
constexpr auto C = DailyRewardState::CLAIMED;

// The window opens by itself only when the stored flag is not yet set, and opening sets it. The
// second open() works on the same store and so must leave the window closed.
TEST_F(DailyRewardsTest, AFreshInstallOpensTheWindowOnceWithDay1Claimable) {
  open();
  EXPECT_TRUE(windowOpen());
  EXPECT_EQ(store->getInt("IsfirsttimeReward", 0), 1);
  EXPECT_EQ(states(), (std::vector{A, U, U, U, U}));
  EXPECT_TRUE(shown(window->buttonClaim));
  EXPECT_FALSE(shown(window->buttonClose));
  EXPECT_EQ(window->textTimeDue->text(), "You can claim your reward!");
  EXPECT_EQ(window->cards()[0]->textDay->text(), "Day 1");
  EXPECT_EQ(window->cards()[0]->textReward->text(), "600 Cash");
  EXPECT_EQ(window->cards()[1]->textReward->text(), "Red Bus");
  // A claimable card hides its badge. A locked one shows the lock, and the badge takes the size of
  // that picture, 40 by 50.
  EXPECT_FALSE(window->cards()[0]->imageRewardBackground->enabled());
  EXPECT_EQ(window->cards()[1]->imageRewardBackground->sprite(), lock);
  EXPECT_EQ(window->cards()[1]->imageRewardBackground->gameObject().getComponent<RectTransform>()->size(),
            glm::vec2(40, 50));

  open();
  EXPECT_FALSE(windowOpen());  // only the first time
}

// One claim has to update the balance in the store, the menu's text, the analytics, the message,
// the streak and the cards. Starting from 50 shows that the 600 is added and does not replace the
// balance.
TEST_F(DailyRewardsTest, ClaimingDay1Adds600AndShowsTheMessage) {
  store->setInt("XP", 50);
  open();
  claim();
  EXPECT_EQ(store->getInt("XP", 0), 650);
  EXPECT_EQ(menu->XPText->text(), "650");
  EXPECT_EQ(events(), (std::vector<std::string>{"Reward_Given_1"}));
  EXPECT_TRUE(window->panelReward->activeSelf());
  EXPECT_EQ(window->textReward->text(), "You got 600 Cash!");
  EXPECT_EQ(store->getInt("LastReward", 0), 1);
  // The saved text must be the exact round-trip form of the claim time, since the next start works
  // out the waiting time from it.
  EXPECT_EQ(store->getString("LastRewardTime", ""), toRoundTripText(clockNow));
  EXPECT_EQ(states(), (std::vector{C, U, U, U, U}));
  EXPECT_FALSE(shown(window->buttonClaim));
  EXPECT_TRUE(shown(window->buttonClose));
}

// Adding 600 to INT_MAX would overflow, so the balance must stay at the limit.
TEST_F(DailyRewardsTest, ClaimingOnTheLargestBalanceKeepsIt) {
  store->setInt("XP", INT_MAX);
  open();
  claim();
  EXPECT_EQ(store->getInt("XP", 0), INT_MAX);
  EXPECT_EQ(menu->XPText->text(), formatN0(INT_MAX));
}

// A reward is due 24 hours after the last claim, and ten hours in leaves 14:00:00. One more second
// of frames must bring it down by one without reopening.
TEST_F(DailyRewardsTest, TenHoursAfterAClaimTheCountdownShowsFourteenHoursAndTicks) {
  claimAndWait(hours(10));
  open();
  EXPECT_EQ(window->textTimeDue->text(), "Come back in 14:00:00 for your next reward");
  EXPECT_FALSE(shown(window->buttonClaim));
  runFor(1.0);
  EXPECT_EQ(window->textTimeDue->text(), "Come back in 13:59:59 for your next reward");
}

TEST_F(DailyRewardsTest, TheCountdownRunsWhileTheGameIsPaused) {
  claimAndWait(hours(10));
  open();
  // Scaled time stands still at zero, so the two seconds can only come from real frame time.
  engine.time().setTimeScale(0.0f);
  runFor(2.0);
  EXPECT_EQ(window->textTimeDue->text(), "Come back in 13:59:58 for your next reward");
  engine.time().setTimeScale(1.0f);
}

// The next day opens after 24 hours and the streak ends after 48. At 25 hours day 2 is due, and 30
// hours after that claim day 3 is. Day 3 is left unclaimed, so another 20 hours make 50 since the
// last claim and the cycle starts over.
TEST_F(DailyRewardsTest, TheStreakGoesOnWithinADayAndStartsOverAfterTwo) {
  claimAndWait(hours(25));  // day 1
  EXPECT_EQ(availableDay(), 2);
  claim();
  EXPECT_EQ(store->getInt("Bus2", 0), 1);
  clockNow = clockNow + hours(30);
  EXPECT_EQ(availableDay(), 3);
  EXPECT_EQ(states(), (std::vector{C, C, A, U, U}));
  clockNow = clockNow + hours(20);  // 50 hours after day 2
  EXPECT_EQ(availableDay(), 1);
  EXPECT_EQ(rewards->lastReward, 0);
  EXPECT_EQ(states(), (std::vector{A, U, U, U, U}));
}

// Each step is five minutes past 24 hours, enough to open the next day and far from breaking the
// streak. After the fifth claim day 1 is due again, and the cards of the finished cycle are all
// shown as unclaimed.
TEST_F(DailyRewardsTest, TheCycleWrapsAfterDay5AndEachDayGrantsItsReward) {
  for (int day = 1; day <= 5; ++day) {
    EXPECT_EQ(availableDay(), day);
    claim();
    clockNow = clockNow + hours(24) + minutes(5);
  }
  EXPECT_EQ(store->getInt("XP", 0), 600 + 1500 + 3000);
  // The two days without cash each set a vehicle key; the balance above holds only the three cash
  // amounts, 5100 in all.
  EXPECT_EQ(store->getInt("Bus2", 0), 1);
  EXPECT_EQ(store->getInt("Bus5", 0), 1);
  EXPECT_EQ(events(), (std::vector<std::string>{"Reward_Given_1", "Reward_Given_2", "Reward_Given_3", "Reward_Given_4",
                                                "Reward_Given_5"}));
  EXPECT_EQ(availableDay(), 1);
  EXPECT_EQ(states(), (std::vector{A, U, U, U, U}));
}

TEST_F(DailyRewardsTest, ASecondClaimInOnePeriodGrantsNothing) {
  open();
  claim();
  // Calls the claim directly, as the button is hidden by now. The refusal has to be in the claim
  // itself, and it must also hold after a restart at 23 hours, one hour too early.
  rewards->ClaimPrize();
  clockNow = clockNow + hours(23);
  open();
  rewards->ClaimPrize();
  EXPECT_EQ(store->getInt("XP", 0), 600);
  EXPECT_EQ(store->getInt("LastReward", 0), 1);
}

// Two seconds are left when the menu opens, and 2.5 seconds of frames take it past the end. The
// button, the cards and the text must change without a rebuild of the scene.
TEST_F(DailyRewardsTest, TheCountdownEndingWhileOpenMakesTheNextDayClaimable) {
  claimAndWait(hours(24) - std::chrono::seconds(2));
  open();
  EXPECT_FALSE(window->isReadyToClaim());
  runFor(2.5);
  EXPECT_TRUE(window->isReadyToClaim());
  EXPECT_TRUE(shown(window->buttonClaim));
  EXPECT_EQ(states(), (std::vector{C, A, U, U, U}));
  EXPECT_EQ(window->textTimeDue->text(), "You can claim your reward!");
}

// The machine sleeps for 15 hours with the menu open: frames stop (and a long one is clamped), so only a resume can
// tell the clock. The claim then stores the device's time, and the next day is claimable.
TEST_F(DailyRewardsTest, AResumeReadsTheDeviceClockAgain) {
  claimAndWait(hours(10));
  open();
  EXPECT_EQ(window->textTimeDue->text(), "Come back in 14:00:00 for your next reward");
  engine.pause();
  clockNow = clockNow + hours(15);
  // Even this frame cannot make up for the 15 hours, because its length is limited.
  runFrames(1);  // the clamped frame after the sleep
  engine.resume();
  // Checked before any further frame, while the clock just read and the device's clock are still
  // exactly equal. Ten hours before the sleep and 15 during it make 25, so day 2 is due.
  EXPECT_EQ(rewards->now, clockNow);
  EXPECT_EQ(rewards->availableReward, 2);
  runFrames(1);
  EXPECT_TRUE(shown(window->buttonClaim));
  claim();
  EXPECT_EQ(store->getInt("LastReward", 0), 2);
  // Compared with the component's own clock, which has moved on by a frame since the resume; the
  // next check keeps that difference below a second.
  EXPECT_EQ(store->getString("LastRewardTime", ""), toRoundTripText(rewards->now));
  EXPECT_LT(rewards->now - clockNow, std::chrono::seconds(1));
}

// The size of the difference counts and not its direction: 30 hours back is treated like 30 hours
// forward, more than 24 and less than 48, so day 2 is due.
TEST_F(DailyRewardsTest, AClockTurnedBackByMoreThanADayCountsAsTimeGoneBy) {
  claimAndWait(-hours(30));
  EXPECT_EQ(availableDay(), 2);
}

TEST_F(DailyRewardsTest, TheRewardMessageCloseKeepsTheWindowOpenOnlyWithKeepOpen) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    keepOpen = keep;
    // Clears the claim time, so the second pass can claim again at the same clock.
    store->setString("LastRewardTime", "");
    open();
    // The window opens by itself only on the first pass, and the last check needs it to be open
    // beforehand in both.
    window->canvas->setActive(true);
    claim();
    window->buttonCloseReward->press();
    EXPECT_FALSE(window->panelReward->activeSelf());
    EXPECT_EQ(windowOpen(), keep);
  }
}

// Two separate buttons close the window: the one in the corner, and the one that takes the place
// of Claim when nothing is due. Each is pressed with the window open, so each has to close it
// alone.
TEST_F(DailyRewardsTest, CloseButtonsHideTheWindow) {
  open();
  window->buttonCloseWindow->press();
  EXPECT_FALSE(windowOpen());
  claim();  // the claim button does not depend on the window being open
  window->canvas->setActive(true);
  window->buttonClose->press();
  EXPECT_FALSE(windowOpen());
}

TEST_F(DailyRewardsTest, DamagedSavesCountAsNeverClaimed) {
  struct Case {
    const char* time;
    int lastReward;
  };
  // The first three times cannot be read: plain words, a time without its seven decimals, and a
  // month 13. The fourth time is well formed, but reward 17 lies beyond the five days. Either kind
  // of damage resets the streak as well as the time.
  for (const Case& c : {Case{"yesterday", 3}, Case{"2026-03-01T09:00:00+01:00", 2},
                        Case{"2026-13-01T09:00:00.0000000+01:00", 1}, Case{"2026-02-28T09:00:00.0000000+01:00", 17}}) {
    SCOPED_TRACE(c.time);
    store->setString("LastRewardTime", c.time);
    store->setInt("LastReward", c.lastReward);
    EXPECT_EQ(availableDay(), 1);
    EXPECT_EQ(rewards->lastReward, 0);
    EXPECT_EQ(states(), (std::vector{A, U, U, U, U}));
  }
}

// A claim time the reward text cannot read back (before 1970, after 9999) would be lost at the next start; the claim
// is refused and nothing is granted or stored.
TEST_F(DailyRewardsTest, AClaimAtATimeOutsideTheStoredYearsIsRefused) {
  struct Case {
    const char* name;
    LocalDateTime now;
    int debugHours;
  };
  // The first row starts at 23:00 on the last day of 9999 and adds two hours, which lands in year
  // 10000. In the third the clock itself is valid, but 70 million hours are nearly 8000 years, so
  // the offset carries 2026 past 9999.
  const Case cases[] = {
      {"year 10000", *LocalDateTime::fromLocal(9999, 12, 31, 23, 0, 0, minutes(0)) + hours(2), 0},
      {"year 1969", *LocalDateTime::fromLocal(1969, 12, 31, 12, 0, 0, minutes(0)), 0},
      {"a debug offset past 9999", *LocalDateTime::fromLocal(2026, 3, 1, 9, 0, 0, minutes(60)), 70'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same save, so a claim granted by one case could not hide in the
    // next.
    store->setInt("XP", 50);
    store->setString("LastRewardTime", "");
    store->setInt("LastReward", 0);
    store->setInt("DebugTime", c.debugHours);
    clockNow = c.now;
    open();
    claim();
    EXPECT_EQ(store->getInt("XP", 0), 50);
    // The fallback differs from the stored text, so this also shows that the entry is still there
    // and untouched.
    EXPECT_EQ(store->getString("LastRewardTime", "x"), "");
    EXPECT_EQ(store->getInt("LastReward", -1), 0);
  }
}

// Hours far beyond any calendar would overflow the clock's ticks; a damaged "DebugTime" counts as 0.
TEST_F(DailyRewardsTest, ADebugTimeBeyondTheCalendarCountsAsZero) {
  // The two extremes of int cover overflow in both directions.
  for (const int hours : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(hours);
    store->setInt("DebugTime", hours);
    open();
    EXPECT_EQ(rewards->debugTime, Ticks::zero());
    claim();
    // The claim still works and is stored at the plain clock time, with no trace of the damaged
    // offset.
    EXPECT_EQ(store->getString("LastRewardTime", ""), toRoundTripText(clockNow));
    // Without this the second value would find the reward already claimed and its claim would
    // store nothing.
    store->setString("LastRewardTime", "");
  }
}

TEST_F(DailyRewardsTest, TheDebugPanelShowsOnlyWhenAskedAndMovesTheClock) {
  open();
  EXPECT_FALSE(window->panelDebug->activeSelf());
  claim();
  // The flag is read when the window is built, so the menu has to be opened again for it to count.
  debug = true;
  open();
  EXPECT_TRUE(window->panelDebug->activeSelf());
  window->canvas->setActive(true);
  window->buttonAdvanceHour->press();
  // One hour after the claim nothing is due, which reads as 0. The extra day makes it 25 hours, so
  // day 2 opens.
  EXPECT_EQ(rewards->availableReward, 0);
  window->buttonAdvanceDay->press();
  EXPECT_EQ(rewards->availableReward, 2);
  claim();
  EXPECT_EQ(store->getInt("DebugTime", -1), 25);  // the offset in force at the claim, in whole hours
  open();
  EXPECT_EQ(rewards->debugTime, std::chrono::duration_cast<Ticks>(hours(25)));
  // The saved offset is applied again on opening, so the clock stands at the moment of the last
  // claim and nothing is due. If the offset were lost, the claim would seem to lie 25 hours ahead.
  EXPECT_EQ(rewards->availableReward, 0);
  window->canvas->setActive(true);
  // Reset clears the claim time, the streak and the offset together, which brings back day 1 as on
  // a fresh install.
  window->buttonReset->press();
  EXPECT_EQ(store->getString("LastRewardTime", "x"), "");
  EXPECT_EQ(store->getInt("LastReward", -1), 0);
  EXPECT_EQ(store->getInt("DebugTime", -1), 0);
  EXPECT_EQ(availableDay(), 1);
}

// The device clock stays fixed and only the offset changes. 25 hours fall within the streak and
// give day 2; 49 hours are past the 48-hour limit and give day 1 again.
TEST_F(DailyRewardsTest, TheClockOffsetShiftsTheDays) {
  open();
  claim();
  clock.setOffsetHours(25.0);
  EXPECT_EQ(availableDay(), 2);
  clock.setOffsetHours(49.0);
  EXPECT_EQ(availableDay(), 1);
}

}  // namespace
}  // namespace bl::test
