// The autopilot in the real gameplay scene: it wins a level through the game's own buttons and axes and reports
// it, and a level it cannot win in time ends in a reported failure after it declines the time offer.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "missions/CollisiionDetection.h"
#include "missions/RewardTimer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/content/autopilot/AutopilotFixture.h"
#include "tests/support/TempDir.h"

namespace bl::test {
namespace {

class AutopilotTest : public AutopilotFixture {};

TEST_F(AutopilotTest, CompletesTheFirstLevelThroughTheGamesButtonsAndReportsIt) {
  store->setInt(keys::kXp, 1000);
  const nlohmann::json summary = play({.chapter = 0, .level = 1, .vehicle = 2});
  EXPECT_EQ(summary["outcome"], "completed");
  EXPECT_EQ(summary["cause"], "destination reached");
  EXPECT_EQ(summary["chapter"], 0);
  EXPECT_EQ(summary["level"], 1);
  EXPECT_EQ(summary["vehicle"], 2);
  EXPECT_EQ(summary["xp_before"], 1000);
  EXPECT_EQ(summary["xp_after"], 1300);
  EXPECT_GT(summary["game_seconds"].get<double>(), 20.0);
  EXPECT_EQ(engine.exitCode(), 0);
  EXPECT_EQ(store->getInt(keys::kXp, 0), 1300) << "the count-up was written before the run ended";
  EXPECT_EQ(store->getInt(keys::unlockLevelsKey(0), 0), 2);
  EXPECT_EQ(store->getInt(keys::kSelectedBus, 0), 2);
  ASSERT_TRUE(summary["stars"].is_number_integer());
  EXPECT_GE(summary["stars"].get<int>(), 2) << "the autopilot takes no offer and has time left";
  EXPECT_EQ(store->getInt(keys::levelStarsKey(0, 1), 0), summary["stars"].get<int>());
}

TEST_F(AutopilotTest, ALevelItCannotWinInTimeFailsAfterTheTimeOfferIsDeclined) {
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "levels");
  nlohmann::json chapter = nlohmann::json::parse(std::ifstream(shippedAssets() / "levels/chapter0.json"));
  chapter["levels"][0]["timeLimit"] = 4;
  std::ofstream(assets.path() / "levels/chapter0.json") << chapter.dump();

  const nlohmann::json summary = play({.chapter = 0, .level = 1, .vehicle = 1}, assets.path());
  EXPECT_EQ(summary["outcome"], "failed");
  EXPECT_EQ(summary["cause"], "Time Over!!!");
  EXPECT_EQ(summary["xp_after"], summary["xp_before"]);
  EXPECT_EQ(summary["stars"], 0);
  EXPECT_FALSE(store->hasKey(keys::levelStarsKey(0, 1)));
  EXPECT_EQ(engine.exitCode(), 1);
  EXPECT_TRUE(level().timeOfferShown());
  EXPECT_TRUE(level().timeOfferDeclined()) << "declined through the offer's own button";
}

// For testers: rammed crash objects empty the health bar, and the health offer is either declined at once or left
// to its countdown.
class AutopilotOffersTest : public AutopilotFixture, public ::testing::WithParamInterface<content::OfferAnswer> {};

TEST_P(AutopilotOffersTest, RamsTheCrashObjectsUntilTheHealthIsGoneThenAnswersTheOffer) {
  const content::OfferAnswer answer = GetParam();
  const nlohmann::json summary =
      play({.chapter = 0, .level = 4, .vehicle = 4}, shippedAssets(), [answer](content::Autopilot& pilot) {
        pilot.setRamsCrashObjects(true);
        pilot.setOffers(answer);
      });
  EXPECT_EQ(summary["outcome"], "failed");
  EXPECT_EQ(summary["cause"], GameplayScript::kHealthLostText);
  EXPECT_LE(level().hud.healthBar->fillAmount(), 0.0f);
  EXPECT_TRUE(level().damageRewardo_once) << "the health offer opened";
  const auto* timer = level()
                          .dialogs.RewardedVideoDialogue_health->transform()
                          .find("Card/Countdown")
                          ->gameObject()
                          .getComponent<RewardTimer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Stop, answer == content::OfferAnswer::Wait) << "the countdown ran out only when waited for";
}

// For testers: the autopilot leaves the road for the river beside the bridge (past the trees on its bank) and drives
// in; the failure follows with the fail card's standing text, as the water sets none of its own.
TEST_F(AutopilotTest, WadesIntoTheRiverAndTheLevelFails) {
  const nlohmann::json summary = play({.chapter = 1, .level = 6, .vehicle = 4}, shippedAssets(),
                                      [](content::Autopilot& pilot) { pilot.setWadesIntoWater(true); });
  EXPECT_EQ(summary["outcome"], "failed") << summary.dump();
  EXPECT_NE(summary["cause"].get<std::string>().find("water"), std::string::npos) << summary.dump();
  EXPECT_LT(summary["game_seconds"].get<double>(), 60.0);
  std::vector<CollisiionDetection*> waters = engine.findObjectsOfType<CollisiionDetection>();
  EXPECT_TRUE(std::any_of(waters.begin(), waters.end(), [](const CollisiionDetection* w) { return w->gameOver(); }));
  EXPECT_EQ(level().dialogs.GameOverText->text(), "You ran out of fuel!!!");
}

INSTANTIATE_TEST_SUITE_P(DeclineOrWait, AutopilotOffersTest,
                         ::testing::Values(content::OfferAnswer::Decline, content::OfferAnswer::Wait));

}  // namespace
}  // namespace bl::test
