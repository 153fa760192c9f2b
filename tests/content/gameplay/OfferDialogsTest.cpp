// The real scene's offer dialogs: each button does what its dialog says, and an ignored offer counts down to the
// failure.

#include <gtest/gtest.h>

#include <string>

#include "missions/RewardTimer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "vehicle/DashBoardControls.h"

namespace bl::test {
namespace {

class OfferDialogsTest : public GameplaySceneFixture {
 protected:
  // Brings level 2 to the point where the vehicle can move: objective confirmed, engine started.
  // Tests that finish a level call it again for each case and use the new reference. Entry is
  // checked with EXPECT because googletest's ASSERT macros need a function that returns void.
  GameplayScript& drive() {
    EXPECT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
    GameplayScript& g = level();
    click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
    click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, "");
    return g;
  }
  // A kinematic body isn't moved by forces, which is how the game holds the vehicle still.
  bool frozen(GameplayScript& g) { return g.drivenVehicle()->getComponent<Rigidbody>()->isKinematic(); }
};

TEST_F(OfferDialogsTest, EachButtonDoesWhatItsDialogSays) {
  enum class Outcome { Resumes, Fails };
  struct Case {
    // A pointer to member, so the table can be written before any level is entered and be applied
    // to each new level's dialogs.
    Handle<GameObject> GameplayDialogs::*dialog;
    const char* button;
    Outcome outcome;
    const char* failText;  // when it fails
  };
  const Case cases[] = {
      {&GameplayDialogs::RewardedVideoDialogue, "Card/Watch Button", Outcome::Resumes, nullptr},
      {&GameplayDialogs::RewardedVideoDialogue, "Card/No Button", Outcome::Fails, GameplayScript::kTimeOverText},
      {&GameplayDialogs::RewardedVideoDialogue_health, "Card/Watch Button", Outcome::Resumes, nullptr},
      {&GameplayDialogs::RewardedVideoDialogue_health, "Card/No Button", Outcome::Fails,
       GameplayScript::kHealthLostText},
      {&GameplayDialogs::RewardedVideoDialogue_cargofall, "Card/Watch Button", Outcome::Resumes, nullptr},
      {&GameplayDialogs::RewardedVideoDialogue_cargofall, "Card/No Button", Outcome::Fails,
       GameplayScript::kCargoLostText},
  };
  for (const Case& c : cases) {
    GameplayScript& g = drive();
    GameObject& dialog = *(g.dialogs.*c.dialog);
    SCOPED_TRACE(dialog.name() + " / " + c.button);
    // Time and health are set to match the dialog being opened, so the offer stands on the state
    // that would cause it. The cargo offer needs no such preparation here.
    if (c.dialog == &GameplayDialogs::RewardedVideoDialogue) g.totalTime = -0.1f;  // the clock opens it
    if (c.dialog == &GameplayDialogs::RewardedVideoDialogue_health) g.hud.healthBar->setFillAmount(0.0f);
    dialog.setActive(true);
    runFrames(2);
    EXPECT_TRUE(frozen(g)) << "an open offer holds the vehicle";
    click(dialog, c.button);
    runFor(1.0);
    EXPECT_FALSE(dialog.activeInHierarchy()) << "the dialog closes";
    if (c.outcome == Outcome::Resumes) {
      EXPECT_FALSE(g.isGameComplete);
      EXPECT_FALSE(g.dialogs.LevelFailDialog->activeInHierarchy());
      // The countdown starts at ten seconds, so twelve more would reach its end and fail the level
      // if it were still running.
      runFor(12.0);
      EXPECT_FALSE(g.isGameComplete) << "the countdown stopped with its dialog";
    } else {
      EXPECT_TRUE(g.isGameComplete);
      EXPECT_TRUE(g.dialogs.LevelFailDialog->activeInHierarchy());
      EXPECT_EQ(g.dialogs.GameOverText->text(), c.failText);
    }
  }
}

// The countdown badge sits between the title and the message's lines, and the lines above the buttons: none of
// them covers another.
TEST_F(OfferDialogsTest, TheCountdownBadgeClearsTheMessageAndTheButtonsClearTheLines) {
  GameplayScript& g = drive();
  // The three offers are measured in the same level, one at a time; each is closed at the end of
  // its round so the next is laid out alone.
  for (Handle<GameObject> GameplayDialogs::*field :
       {&GameplayDialogs::RewardedVideoDialogue, &GameplayDialogs::RewardedVideoDialogue_health,
        &GameplayDialogs::RewardedVideoDialogue_cargofall}) {
    GameObject& dialog = *(g.dialogs.*field);
    SCOPED_TRACE(dialog.name());
    dialog.setActive(true);
    runFrames(2);
    // The path must exist in the dialog, as the result of the lookup isn't checked.
    const auto rectOf = [&dialog](const char* path) {
      return dialog.transform().find(path)->gameObject().getComponent<RectTransform>()->screenRect();
    };
    const Text& message = *dialog.transform().find("Card/Message")->gameObject().getComponent<Text>();
    // Without any lines there would be no text height to measure and the comparisons would say
    // little.
    ASSERT_GT(message.lineCount(), 0u);
    // Screen space has +Y up; the lines are centred in their rectangle.
    const float linesTop = rectOf("Card/Message").center().y + message.layout().height() * 0.5f;
    // With the rectangle's centre at y 400 and 120 of text height, the lines run from 460 down to
    // 340: the badge must start above 460 and both buttons end below 340.
    const float linesBottom = linesTop - message.layout().height();
    EXPECT_LT(linesTop, rectOf("Card/Countdown").min().y);
    EXPECT_GT(linesBottom, rectOf("Card/No Button").max().y);
    EXPECT_GT(linesBottom, rectOf("Card/Watch Button").max().y);
    dialog.setActive(false);
  }
}

// Unlike the other offers, this one has no countdown: the vehicle stays free and neither button
// ends the level.
TEST_F(OfferDialogsTest, TheFuelOfferWatchesForFuelOrCloses) {
  for (const char* button : {"Card/Watch Button", "Card/OK Button"}) {
    SCOPED_TRACE(button);
    GameplayScript& g = drive();
    // A known level in the tank, so the two outcomes can be told apart: OK leaves 0.3, watching
    // sets the reward's fill.
    g.hud.GasFiller->setFillAmount(0.3f);
    g.NotEnoughCashDialgueActive();
    runFrames(2);
    EXPECT_FALSE(frozen(g)) << "no countdown holds the vehicle";
    click(*g.dialogs.NotEnoughCash, button);
    EXPECT_FALSE(g.dialogs.NotEnoughCash->activeInHierarchy());
    const bool watched = std::string(button) == "Card/Watch Button";
    EXPECT_NEAR(g.hud.GasFiller->fillAmount(), watched ? GameplayScript::kGasRewardFill : 0.3f, 0.01f);
    // Longer than the ten seconds of the other offers, to show that no failure follows later.
    runFor(12.0);
    EXPECT_FALSE(g.isGameComplete);
  }
}

TEST_F(OfferDialogsTest, AnIgnoredOfferFailsTheLevelWhenItsCountdownEnds) {
  struct Case {
    Handle<GameObject> GameplayDialogs::*dialog;
    // The health bar's fill, from 0 for empty to 1 for full; only the health offer starts with it
    // empty.
    float health;
    const char* failText;
  };
  // The text depends on how the offer ends: an ignored cargo offer gives the time-over text, while
  // its No button gives the cargo text.
  const Case cases[] = {
      {&GameplayDialogs::RewardedVideoDialogue, 1.0f, GameplayScript::kTimeOverText},
      {&GameplayDialogs::RewardedVideoDialogue_health, 0.0f, GameplayScript::kHealthLostText},
      {&GameplayDialogs::RewardedVideoDialogue_cargofall, 1.0f, GameplayScript::kTimeOverText},
  };
  for (const Case& c : cases) {
    GameplayScript& g = drive();
    GameObject& dialog = *(g.dialogs.*c.dialog);
    SCOPED_TRACE(dialog.name());
    g.hud.healthBar->setFillAmount(c.health);
    if (c.dialog == &GameplayDialogs::RewardedVideoDialogue) g.totalTime = -0.1f;
    dialog.setActive(true);
    runFrames(2);
    auto* timer = dialog.transform().find("Card/Countdown")->gameObject().getComponent<RewardTimer>();
    ASSERT_NE(timer, nullptr);
    // Bound once to the timer's own text, so the later reads see it count down.
    const Text& shown = *timer->TimerText;
    EXPECT_EQ(shown.text(), "10");
    runFor(5.0);
    EXPECT_EQ(shown.text(), "5");
    EXPECT_FALSE(g.isGameComplete);
    // Together with the five seconds before, 10.6 seconds have passed, just beyond the end of the
    // countdown.
    runFor(5.6);
    EXPECT_TRUE(g.isGameComplete);
    EXPECT_EQ(g.dialogs.GameOverText->text(), c.failText);
    EXPECT_FALSE(dialog.activeInHierarchy()) << "the fail dialog shows alone";
  }
}

}  // namespace
}  // namespace bl::test
