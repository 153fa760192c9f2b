// `busline prefs` reads the saved state without changing anything on disk, whatever state the files are in.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/Store.h"
#include "tests/platform/store/StoreTestSupport.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Leaves the values uncommitted: the caller either commits or destroys the store, which saves
// them.
void writeSample(Store& store) {
  store.setInt("XP", 300);
  store.setFloat("CarSpeed", 0.1f);
  store.setString("NextScene", "GamePlay");
}

// The keys stand in alphabetical order, not in the order writeSample() sets them, and 0.1f must
// print as 0.1 rather than as the longer digits of its value widened to double.
constexpr std::string_view kSampleJson =
    R"({"CarSpeed":{"type":"float","value":0.1},"NextScene":{"type":"string","value":"GamePlay"},)"
    R"("XP":{"type":"int","value":300}})";

// Turns a failed read into text, so that a comparison with the expected JSON shows the reason in
// the test output.
std::string readAllAsJson(const fs::path& dataDir) {
  auto read = Store::readAll(dataDir);
  return read ? toJson(read.value(), -1) : "error: " + read.error();
}

// A store kept open by another process, as the game is while `busline prefs` runs. (Not in this process: SQLite
// shares a file's shared-memory index between the connections of one process, and a forked child inherits it.)
class StoreRunningElsewhere {
 public:
  // Returns only after the child has reported its commit through the ready pipe, so the files are
  // in place when the test goes on. The release pipe then keeps the child alive until the
  // destructor. If a pipe or the fork fails, running() stays false.
  explicit StoreRunningElsewhere(const fs::path& dataDir) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    child_ = ::fork();
    // The child must close its copy of the release pipe's write end: while it held one, its read
    // below would never see end of file and the destructor would wait forever.
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      auto store = Store::open(dataDir);
      writeSample(*store);
      const char ok = store->commit().ok() ? 'y' : 'n';
      if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
      char ignored;
      // No byte is ever sent: the read blocks until the parent closes its end, then returns 0.
      while (::read(release[0], &ignored, 1) > 0) {
      }
      ::_exit(0);  // the connection ends with the process, as if the game were killed now
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char ok = 'n';
    // If the child dies before reporting, the read returns 0 instead of blocking, because the
    // parent has already closed its own copy of the write end.
    running_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
  }
  // Closing comes first, since it is what lets the child exit; waiting first would deadlock.
  ~StoreRunningElsewhere() {
    ::close(release_);
    // Without a child, child_ is -1, which waitpid would take as "any child".
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  StoreRunningElsewhere(const StoreRunningElsewhere&) = delete;
  StoreRunningElsewhere& operator=(const StoreRunningElsewhere&) = delete;

  bool running() const { return running_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool running_ = false;
};

TEST(ReadAllTest, MissingFileGivesNoEntriesAndCreatesNothing) {
  test::TempDir temp;
  const auto read = Store::readAll(temp.path() / "busline");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_TRUE(read.value().empty());
  EXPECT_FALSE(fs::exists(temp.path() / "busline"));
}

TEST(ReadAllTest, ClosedStoreIsReadWithoutTouchingItsFiles) {
  test::TempDir temp;
  // The temporary store is destroyed at the end of this statement, so its values are saved and the
  // file closed before the snapshot.
  writeSample(*Store::open(temp.path()));
  const auto before = test::snapshot(temp.path());
  ASSERT_EQ(before.size(), 1u) << "a closed store leaves only prefs.db";
  EXPECT_EQ(readAllAsJson(temp.path()), kSampleJson);
  EXPECT_EQ(test::snapshot(temp.path()), before);
}

TEST(ReadAllTest, RunningStoreIsReadWithoutTouchingItsFiles) {
  test::TempDir temp;
  // Declared after temp, so the child has ended before the directory is removed.
  const StoreRunningElsewhere game(temp.path());
  ASSERT_TRUE(game.running());
  const auto before = test::snapshot(temp.path());
  ASSERT_TRUE(before.contains("prefs.db-wal") && before.contains("prefs.db-shm"));
  EXPECT_EQ(readAllAsJson(temp.path()), kSampleJson);
  EXPECT_EQ(test::snapshot(temp.path()), before);
}

TEST(ReadAllTest, WalWithoutItsIndexIsReadWithoutTouchingIt) {
  test::TempDir temp;
  const fs::path copied = temp.path() / "copied";
  // Stays open during the copying: closing the last connection would move the WAL's content into
  // prefs.db and delete the WAL.
  auto running = Store::open(temp.path());
  writeSample(*running);
  ASSERT_TRUE(running->commit().ok());
  fs::create_directory(copied);
  fs::copy_file(temp.path() / "prefs.db", copied / "prefs.db");
  fs::copy_file(temp.path() / "prefs.db-wal", copied / "prefs.db-wal");  // the values are only in the WAL
  const auto before = test::snapshot(copied);
  EXPECT_EQ(readAllAsJson(copied), kSampleJson);
  EXPECT_EQ(test::snapshot(copied), before);
}

TEST(ReadAllTest, JsonKeepsEveryTypeAndEscapesText) {
  const std::vector<Store::Entry> entries = {
      {"Selected Bus", ValueType::Int, -7, 0.0f, ""},
      {"Speed", ValueType::Float, 0, 12.25f, ""},
      {"Quote", ValueType::String, 0, 0.0f, "say \"hi\"\n"},
  };
  // In the raw string the backslashes are literal, so the real quotes and newline of the entry
  // must come out as two-character escapes. 12.25 is exact in binary, so its text has no rounding.
  EXPECT_EQ(toJson(entries, -1), R"({"Selected Bus":{"type":"int","value":-7},"Speed":{"type":"float","value":12.25},)"
                                 R"("Quote":{"type":"string","value":"say \"hi\"\n"}})");
  EXPECT_EQ(toJson({}, -1), "{}");
}

}  // namespace
}  // namespace bl
