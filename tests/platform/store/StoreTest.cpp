// The store's everyday contract: values survive a restart, reads never fail, the hot path does not allocate, and
// a writer killed at any moment leaves its last commit readable.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/store/Store.h"
#include "tests/platform/store/CountingAllocator.h"
#include "tests/platform/store/StoreTestSupport.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

TEST(StoreTest, ValuesOfEachTypeSurviveReopening) {
  test::TempDir temp;
  const auto dataDir = temp.path() / "not" / "yet" / "there";
  {
    auto store = Store::open(dataDir);
    ASSERT_TRUE(store->isPersistent());
    store->setInt("XP", 30000);
    store->setInt("Lowest", std::numeric_limits<int>::min());
    store->setFloat("CarSpeed", 0.1f);
    store->setFloat("Negative", -1234.5f);
    store->setString("NextScene", "GamePlay");
    store->setString("Empty", "");
    store->setString("Digits", "007");  // no column affinity turns it into 7
    store->setString("Text", std::string("caf\xc3\xa9 \0 end", 11));
    store->setFloat("Retyped", 2.0f);
    store->setString("Retyped", "now text");
    ASSERT_TRUE(store->commit().ok());
    store->setInt("OnlyAtExit", 7);  // saved by the destructor
  }
  auto store = Store::open(dataDir);
  EXPECT_EQ(store->getInt("XP", 0), 30000);
  EXPECT_EQ(store->getInt("Lowest", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(store->getFloat("CarSpeed", 0.0f), 0.1f);
  EXPECT_EQ(store->getFloat("Negative", 0.0f), -1234.5f);
  EXPECT_EQ(store->getString("NextScene", "-"), "GamePlay");
  EXPECT_EQ(store->getString("Empty", "-"), "");
  EXPECT_EQ(store->getString("Digits", "-"), "007");
  EXPECT_EQ(store->getString("Text", "-"), std::string("caf\xc3\xa9 \0 end", 11));
  EXPECT_EQ(store->getString("Retyped", "-"), "now text");
  EXPECT_EQ(store->getInt("OnlyAtExit", 0), 7);
  EXPECT_EQ(store->pendingCount(), 0u);
}

TEST(StoreTest, WritesAreVisibleAtOnceAndAbsentKeysGiveTheDefault) {
  auto store = Store::inMemory();
  EXPECT_FALSE(store->hasKey("XP"));
  EXPECT_EQ(store->getInt("XP", 5), 5);
  EXPECT_EQ(store->getFloat("CarSpeed", 1.5f), 1.5f);
  EXPECT_EQ(store->getString("NextScene", "Menu"), "Menu");
  store->setInt("XP", 300);
  EXPECT_TRUE(store->hasKey("XP"));
  EXPECT_EQ(store->getInt("XP", 5), 300);
}

TEST(StoreTest, TypeMismatchGivesTheDefaultAndOneLogLinePerKey) {
  auto store = Store::inMemory();
  store->setFloat("CarSpeed", 12.5f);
  store->setString("NextScene", "GamePlay");
  test::RecordedLog log;
  for (int frame = 0; frame < 100; ++frame) {
    EXPECT_EQ(store->getInt("CarSpeed", 3), 3);
    EXPECT_EQ(store->getString("CarSpeed", "d"), "d");
    EXPECT_EQ(store->getFloat("NextScene", 4.0f), 4.0f);
  }
  EXPECT_EQ(log.count("\"CarSpeed\""), 1u);
  EXPECT_EQ(log.count("\"NextScene\""), 1u);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(store->getFloat("CarSpeed", 0.0f), 12.5f);
  EXPECT_EQ(store->getString("NextScene", ""), "GamePlay");
}

TEST(StoreTest, CommitWritesOnlyWhenSomethingChanged) {
  test::TempDir temp;
  auto store = Store::open(temp.path());
  store->setInt("XP", 300);
  store->setFloat("CarSpeed", 0.0f);
  EXPECT_EQ(store->pendingCount(), 2u);
  ASSERT_TRUE(store->commit().ok());
  EXPECT_EQ(store->pendingCount(), 0u);

  const auto wal = temp.path() / "prefs.db-wal";
  const auto before = test::snapshot(temp.path());
  ASSERT_TRUE(before.contains("prefs.db-wal"));
  store->setInt("XP", 300);           // the same value: nothing to save
  store->setFloat("CarSpeed", 0.0f);  // a parked bus publishes 0 every frame
  EXPECT_EQ(store->pendingCount(), 0u);
  ASSERT_TRUE(store->commit().ok());
  EXPECT_EQ(test::snapshot(temp.path()), before);

  store->setFloat("CarSpeed", -0.0f);  // bitwise different: saved
  EXPECT_EQ(store->pendingCount(), 1u);
}

TEST(StoreTest, HotPathDoesNotAllocate) {
  test::TempDir temp;
  Store::open(temp.path())->setFloat("CarSpeed", 0.0f);
  auto store = Store::open(temp.path());  // keys loaded from the file, none written yet this run
  store->setInt("XP", 0);
  ASSERT_TRUE(store->commit().ok());

  std::size_t allocations = 0;
  {
    test::CountingAllocator counting;
    for (int frame = 1; frame <= 100; ++frame) {
      store->setFloat("CarSpeed", static_cast<float>(frame));
      store->setInt("XP", frame);
      if (store->getFloat("CarSpeed", 0.0f) < 1.0f || store->getInt("XP", 0) != frame || !store->hasKey("XP")) {
        ADD_FAILURE() << "frame " << frame;
      }
      if (frame % 10 == 0) (void)store->commit();  // leaves the pending list empty again
    }
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
}

// "CarSpeed" changes every driving frame; a frame that changes nothing else must not touch the file, yet the value
// rides along with the next real commit and is saved at pause and exit.
TEST(StoreTest, DeferredKeysAreSavedOnlyWithOtherKeysAtPauseAndAtExit) {
  test::TempDir temp;
  auto saved = [&temp](std::string_view key) {
    auto entries = Store::readAll(temp.path());
    EXPECT_TRUE(entries.ok()) << entries.error();
    for (const Store::Entry& entry : entries.value()) {
      if (entry.key == key) return entry.type == ValueType::Float ? entry.floatValue : float(entry.intValue);
    }
    return -1.0f;
  };
  {
    auto store = Store::open(temp.path());
    store->setFloat("Wind", 1.0f);  // written before it is deferred
    store->deferCommits("Wind");
    store->deferCommits("CarSpeed");
    store->setInt("XP", 0);
    store->setFloat("CarSpeed", 0.0f);
    ASSERT_TRUE(store->commitFrame().ok());  // XP makes the frame commit; the deferred keys ride along
    EXPECT_EQ(saved("Wind"), 1.0f);

    const auto before = test::snapshot(temp.path());
    std::size_t allocations = 0;
    {
      test::CountingAllocator counting;
      for (int frame = 1; frame <= 100; ++frame) {
        store->setFloat("CarSpeed", static_cast<float>(frame));
        store->setFloat("Wind", static_cast<float>(-frame));
        if (!store->commitFrame().ok()) ADD_FAILURE() << "frame " << frame;
      }
      allocations = counting.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(test::snapshot(temp.path()), before);
    EXPECT_EQ(store->getFloat("CarSpeed", 0.0f), 100.0f);  // readable like any key
    EXPECT_EQ(store->pendingCount(), 2u);

    store->setInt("XP", 300);  // progress in a frame: committed at its end with the latest deferred values
    ASSERT_TRUE(store->commitFrame().ok());
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(saved("XP"), 300.0f);
    EXPECT_EQ(saved("CarSpeed"), 100.0f);
    EXPECT_EQ(saved("Wind"), -100.0f);

    store->setFloat("CarSpeed", 12.5f);
    ASSERT_TRUE(store->commitFrame().ok());
    EXPECT_EQ(saved("CarSpeed"), 100.0f);
    ASSERT_TRUE(store->commit().ok());  // pause
    EXPECT_EQ(saved("CarSpeed"), 12.5f);

    store->setFloat("CarSpeed", 7.0f);  // saved by the destructor (exit)
  }
  EXPECT_EQ(saved("CarSpeed"), 7.0f);
}

// A child process commits an increasing counter in a loop and is killed with SIGKILL at some moment; the file
// must then open cleanly with the last commit the child reported, or the one it was making.
TEST(StoreTest, KilledWriterLeavesItsLastCommitReadable) {
  test::TempDir temp;
  int counter = 0;
  for (int round = 0; round < 3; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      auto store = Store::open(temp.path());
      for (int i = store->getInt("counter", 0) + 1;; ++i) {
        store->setInt("counter", i);
        store->setString("counterText", std::to_string(i));
        store->setFloat("counterHalf", static_cast<float>(i) * 0.5f);
        if (!store->commit().ok()) ::_exit(2);
        if (::write(pipeEnds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
      }
    }
    ::close(pipeEnds[1]);
    int reported = counter;
    int value = 0;
    while (reported < counter + 300 &&
           ::read(pipeEnds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      reported = value;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
    while (::read(pipeEnds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) reported = value;
    ::close(pipeEnds[0]);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((temp.path() / "prefs.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    test::RecordedLog log;
    auto store = Store::open(temp.path());
    EXPECT_TRUE(store->isPersistent());
    counter = store->getInt("counter", 0);
    EXPECT_GE(counter, reported) << "round " << round;
    EXPECT_LE(counter, reported + 1) << "round " << round;
    EXPECT_EQ(store->getString("counterText", ""), std::to_string(counter));
    EXPECT_EQ(store->getFloat("counterHalf", 0.0f), static_cast<float>(counter) * 0.5f);
    EXPECT_EQ(log.size(), 0u);
    EXPECT_TRUE(test::filesStartingWith(temp.path(), "prefs.db.corrupt").empty());
  }
}

}  // namespace
}  // namespace bl
