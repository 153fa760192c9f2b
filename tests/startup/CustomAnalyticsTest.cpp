// Design events reach the analytics table only once the dependency check has passed in this run.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "startup/CustomAnalytics.h"
#include "state/GameState.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

// Each test gets its own directory and service, while the game state is shared by the whole
// process and is therefore reset both before and after the test.
class CustomAnalyticsTest : public ::testing::Test {
 protected:
  CustomAnalyticsTest() {
    gameState().reset();
    attachment = CustomAnalytics::attach(*service);
  }
  ~CustomAnalyticsTest() override { gameState().reset(); }

  // Runs the real check and sets the flag from its completion, on its worker thread, as the start-up does.
  void passDependencyCheck() {
    // The promise turns the asynchronous check into a blocking step. The flag is written before
    // set_value, so it is visible to the test once the wait returns.
    std::promise<void> done;
    service->checkAndFixDependenciesAsync([&](DependencyStatus status) {
      CustomAnalytics::AnalyticsOKToUse = status == DependencyStatus::Available;
      done.set_value();
    });
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  }
  std::vector<std::string> loggedNames() {
    std::vector<std::string> names;
    // A table that cannot be read counts as an empty one, so a read error looks the same as no
    // events.
    for (const auto& event : AnalyticsService::readAll(dir.path()).valueOr({})) names.push_back(event.name);
    return names;
  }

  // The order of these members matters: destruction runs backwards, so the attachment goes before
  // the service it points to, and the service before its directory.
  test::TempDir dir;
  std::unique_ptr<AnalyticsService> service = AnalyticsService::open(dir.path());
  CustomAnalytics::Attachment attachment;
};

TEST_F(CustomAnalyticsTest, SpacesInANameBecomeUnderscoresInTheTable) {
  passDependencyCheck();
  CustomAnalytics::logDesignEvent("Daily Reward Claimed  Day 3");
  // Each space is replaced on its own, so the double space leaves two underscores.
  EXPECT_EQ(loggedNames(), std::vector<std::string>{"Daily_Reward_Claimed__Day_3"});
}

TEST_F(CustomAnalyticsTest, EventsBeforeReadinessNeverArriveAlsoAfterIt) {
  // Events logged too early are dropped, not queued: after the check has passed, only the third
  // name is in the table.
  CustomAnalytics::logDesignEvent("Too_Early_1");
  CustomAnalytics::logDesignEvent("Too Early 2");
  passDependencyCheck();
  ASSERT_TRUE(CustomAnalytics::AnalyticsOKToUse);
  CustomAnalytics::logDesignEvent("User_Started_LevelNo_4");
  EXPECT_EQ(loggedNames(), std::vector<std::string>{"User_Started_LevelNo_4"});
  const auto events = AnalyticsService::readAll(dir.path()).valueOr({});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, 4);
}

TEST_F(CustomAnalyticsTest, AFailedCheckKeepsDroppingEvents) {
  // With the service disabled the check does not report Available, so the flag stays false and the
  // event is dropped.
  auto off = AnalyticsService::open(dir.path(), {.enabled = false});
  service = std::move(off);
  attachment = CustomAnalytics::attach(*service);
  passDependencyCheck();
  EXPECT_FALSE(CustomAnalytics::AnalyticsOKToUse);
  CustomAnalytics::logDesignEvent("Dropped");
  EXPECT_TRUE(loggedNames().empty());
}

TEST_F(CustomAnalyticsTest, AServiceFailureNeverReachesTheCallerAndLosesNothing) {
  test::TempDir blocked;
  std::filesystem::create_directory(blocked.path() / "analytics.db");  // cannot be opened, also not as root
  auto unwritable = AnalyticsService::open(blocked.path());
  attachment = CustomAnalytics::attach(*unwritable);
  // Set by hand, since no check runs here; otherwise the event would be dropped before it reached
  // the service.
  CustomAnalytics::AnalyticsOKToUse = true;
  CustomAnalytics::logDesignEvent("Kept For Later");
  EXPECT_EQ(unwritable->pendingCount(), 1u);
  // The fixture's attachment would outlive this local service, so it is released first.
  attachment = {};
}

TEST(CustomAnalyticsLevelTest, LevelComesFromTheLevelNumberSuffix) {
  struct Case {
    const char* name;
    std::optional<int> level;
  };
  // The text after the suffix has to be a whole number that fits an int: nothing after it, a
  // trailing letter or eleven nines give no level.
  const Case cases[] = {{"User_Started_LevelNo_1", 1},           {"User_Completed_LevelNo_10", 10},
                        {"User_Failed_LevelNo_", std::nullopt},  {"User_Failed_LevelNo_3b", std::nullopt},
                        {"IconAdClicked_Fendrix", std::nullopt}, {"User_Failed_LevelNo_99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(CustomAnalytics::levelOf(c.name), c.level) << c.name;
}

}  // namespace
}  // namespace bl
