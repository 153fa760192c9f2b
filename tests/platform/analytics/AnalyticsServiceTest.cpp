// The analytics log: rows in analytics.db beside the store, the dependency check on a worker thread, and files that
// cannot be used.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "platform/analytics/AnalyticsService.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

// A failed read is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value. The caller then gets an empty list, so its own size check stops it before it indexes an
// event.
std::vector<AnalyticsEvent> readEvents(const std::filesystem::path& dir) {
  auto events = AnalyticsService::readAll(dir);
  EXPECT_TRUE(events.ok()) << events.error();
  return events.valueOr({});
}

// YYYY-MM-DDTHH:MM:SS.mmmZ
bool looksLikeUtcMillis(const std::string& time) {
  // A 'd' stands for one digit and every other character must match itself. Only the shape is
  // tested, so a month of 99 would pass.
  const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
  // The equal length checked here is what lets the loop index both strings with the same i.
  if (time.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool ok = shape[i] == 'd' ? (time[i] >= '0' && time[i] <= '9') : time[i] == shape[i];
    if (!ok) return false;
  }
  return true;
}

TEST(AnalyticsServiceTest, AppendsEventsThatSurviveARestart) {
  test::TempDir dir;
  {
    // The inner scope destroys this service before the second one opens the same folder, so the
    // first two rows can only come from disk.
    auto service = AnalyticsService::open(dir.path());
    ASSERT_TRUE(service->logEvent("Game_Started").ok());
    ASSERT_TRUE(service->logEvent("User_Started_LevelNo_3", 3).ok());
  }
  auto service = AnalyticsService::open(dir.path());
  // Quotes, a semicolon and SQL text must come back unchanged, which shows that a name is stored
  // as data and not run as part of a statement.
  ASSERT_TRUE(service->logEvent("it's \"quoted\"; DROP TABLE events;--").ok());

  const auto events = readEvents(dir.path());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "Game_Started");
  EXPECT_FALSE(events[0].level.has_value());
  EXPECT_EQ(events[1].name, "User_Started_LevelNo_3");
  EXPECT_EQ(events[1].level, 3);
  EXPECT_EQ(events[2].name, "it's \"quoted\"; DROP TABLE events;--");
  EXPECT_TRUE(looksLikeUtcMillis(events[0].time)) << events[0].time;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "analytics.db"));
}

TEST(AnalyticsServiceTest, DependencyCheckCompletesOnAWorkerThread) {
  struct Case {
    bool enabled;
    DependencyStatus expected;
  };
  for (const Case c : {Case{true, DependencyStatus::Available}, Case{false, DependencyStatus::MissingDependency}}) {
    SCOPED_TRACE(c.enabled);
    test::TempDir dir;
    auto service = AnalyticsService::open(dir.path(), {.enabled = c.enabled});
    // The promise carries the worker's thread id along with the status, so both are compared on
    // the test thread.
    std::promise<std::pair<DependencyStatus, std::thread::id>> done;
    service->checkAndFixDependenciesAsync([&](DependencyStatus status) {
      done.set_value({status, std::this_thread::get_id()});
    });
    // Asking for the future after the check has started is fine: a value that was set earlier is
    // kept in the promise's shared state.
    auto future = done.get_future();
    // The bounded wait turns a callback that never comes into a failure instead of a hang.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto [status, thread] = future.get();
    EXPECT_EQ(status, c.expected);
    EXPECT_NE(thread, std::this_thread::get_id());
  }
}

TEST(AnalyticsServiceTest, DestructorWaitsForTheCheck) {
  test::TempDir dir;
  // Written on the worker and read on the test thread, hence atomic. It lives outside the inner
  // scope so that it outlasts the service.
  std::atomic<bool> completed{false};
  {
    auto service = AnalyticsService::open(dir.path());
    service->checkAndFixDependenciesAsync([&](DependencyStatus) {
      // The sleep keeps the callback busy while the scope ends. A destructor that did not wait
      // would leave completed false at the check below.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      completed = true;
    });
  }
  EXPECT_TRUE(completed);
}

TEST(AnalyticsServiceTest, CorruptFileIsMovedAsideAndAFreshOneStarts) {
  test::TempDir dir;
  {
    // The stream's own scope flushes and closes the file before the service opens it.
    std::ofstream garbage(dir.path() / "analytics.db", std::ios::binary);
    garbage << std::string(4096, 'x');
  }
  auto service = AnalyticsService::open(dir.path());
  ASSERT_TRUE(service->logEvent("after").ok());
  EXPECT_EQ(readEvents(dir.path()).size(), 1u);
  int asides = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // Only the prefix is compared, since the rest of the name is left open here. Exactly one file
    // may match.
    asides += entry.path().filename().string().starts_with("analytics.db.corrupt-") ? 1 : 0;
  }
  EXPECT_EQ(asides, 1);
}

TEST(AnalyticsServiceTest, EventsWaitWhileTheFileCannotBeOpenedAndAreWrittenLater) {
  test::TempDir dir;
  // A folder where the file should be: nothing can open it, also not as root.
  std::filesystem::create_directory(dir.path() / "analytics.db");
  auto service = AnalyticsService::open(dir.path());
  const Status first = service->logEvent("one");
  EXPECT_FALSE(first.ok());
  EXPECT_NE(first.error().find("analytics.db"), std::string::npos) << first.error();
  EXPECT_FALSE(service->logEvent("two").ok());
  EXPECT_EQ(service->pendingCount(), 2u);

  // The folder is empty, so remove() deletes it and frees the name for a real file.
  std::filesystem::remove(dir.path() / "analytics.db");
  // This call also writes the two waiting events, and writes them first: the rows read back start
  // with "one" and end with "three".
  ASSERT_TRUE(service->logEvent("three").ok());
  EXPECT_EQ(service->pendingCount(), 0u);
  const auto events = readEvents(dir.path());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "one");
  EXPECT_EQ(events[2].name, "three");
}

TEST(AnalyticsServiceTest, ReadingAMissingFileGivesNoEventsAndCreatesNothing) {
  test::TempDir dir;
  EXPECT_TRUE(readEvents(dir.path()).empty());
  // Checked after the read, because the read itself must not leave an empty database behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics.db"));
}

}  // namespace
}  // namespace bl
