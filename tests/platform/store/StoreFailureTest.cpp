// When the file goes wrong: damaged files are moved aside and kept, failing writes stay in memory and are
// retried, and the game never stops.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/store/Store.h"
#include "tests/platform/store/StoreTestSupport.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

void execSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> apply;
  friend void PrintTo(const Damage& damage, std::ostream* out) {  // NOLINT(readability-identifier-naming)
    *out << damage.name;
  }
};

const Damage kDamages[] = {
    {"garbage bytes",
     [](const fs::path& file) {
       std::string garbage;
       while (garbage.size() < 8192) garbage += "this is not a database, just bytes; ";
       test::writeBytes(file, garbage);
     }},
    {"damaged pages",
     [](const fs::path& file) {
       {
         auto store = Store::open(file.parent_path());
         for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(100, 'x'));
       }
       std::string bytes = test::readBytes(file);
       ASSERT_GT(bytes.size(), 3u * 4096u);
       bytes.replace(4096, 4096, std::string(4096, '\x5a'));  // page 2: the root of the prefs table
       test::writeBytes(file, bytes);
     }},
    {"a zeroed cell count",
     [](const fs::path& file) {
       {
         auto store = Store::open(file.parent_path());
         for (int i = 0; i < 20; ++i) store->setInt("key" + std::to_string(i), i);
       }
       std::string bytes = test::readBytes(file);
       ASSERT_GT(bytes.size(), 4096u + 8u);
       bytes.replace(4096 + 3, 2, std::string(2, '\0'));  // page 2, the prefs table, now says it holds no keys
       test::writeBytes(file, bytes);
     }},
    {"a foreign table", [](const fs::path& file) { execSql(file, "CREATE TABLE prefs (name TEXT, score INTEGER)"); }},
};

class DamagedFileTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideAndKeptAndAFreshStoreStarts) {
  test::TempDir temp;
  const fs::path file = temp.path() / "prefs.db";
  GetParam().apply(file);
  const std::string damagedBytes = test::readBytes(file);

  auto readOnly = Store::readAll(temp.path());
  ASSERT_FALSE(readOnly.ok());
  EXPECT_THAT(readOnly.error(), HasSubstr(file.string()));

  test::RecordedLog log;
  auto store = Store::open(temp.path());
  EXPECT_TRUE(store->isPersistent());
  EXPECT_FALSE(store->hasKey("key0"));
  store->setInt("XP", 300);
  EXPECT_TRUE(store->commit().ok());

  const auto aside = test::filesStartingWith(temp.path(), "prefs.db.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(test::readBytes(aside[0]) == damagedBytes) << "the file moved aside keeps its bytes";
  EXPECT_EQ(log.count(aside[0].string()), 1u);
  store.reset();
  EXPECT_EQ(Store::open(temp.path())->getInt("XP", 0), 300);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest, ::testing::ValuesIn(kDamages), [](const auto& info) {
  std::string name = info.param.name;
  std::erase(name, ' ');
  return name;
});

// Works for every user, root included: a data directory below a regular file can never be created.
TEST(StoreFailureTest, NoWritableDirectoryRunsFromMemoryAndRetriesUntilItCan) {
  test::TempDir temp;
  const fs::path blocker = temp.path() / "blocker";
  test::writeBytes(blocker, "a file where the directory should be");
  const fs::path dataDir = blocker / "busline";

  test::RecordedLog log;
  auto store = Store::open(dataDir);
  EXPECT_FALSE(store->isPersistent());
  store->setInt("XP", 300);
  EXPECT_EQ(store->getInt("XP", 0), 300);
  for (int frame = 0; frame < 10; ++frame) {
    const Status committed = store->commit();
    ASSERT_FALSE(committed.ok());
    EXPECT_THAT(committed.error(), HasSubstr(blocker.string()));
  }
  EXPECT_EQ(log.size(), 1u) << "one line for the whole failure streak";
  EXPECT_EQ(store->pendingCount(), 1u);

  fs::remove(blocker);
  fs::create_directory(blocker);
  EXPECT_TRUE(store->commit().ok());
  EXPECT_TRUE(store->isPersistent());
  EXPECT_EQ(store->pendingCount(), 0u);
  EXPECT_EQ(log.count("saved again"), 1u);
  store.reset();
  EXPECT_EQ(Store::open(dataDir)->getInt("XP", 0), 300);
}

// Another writer holds the file's write lock (a second copy of the game, a support tool): commits fail without
// losing anything and succeed once the lock is gone. A real failing write on an open store, for every user.
TEST(StoreFailureTest, CommitBlockedByAnotherWriterKeepsValuesAndRetries) {
  test::TempDir temp;
  auto store = Store::open(temp.path());
  store->setInt("XP", 100);
  ASSERT_TRUE(store->commit().ok());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((temp.path() / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  test::RecordedLog log;
  store->setInt("XP", 400);
  EXPECT_FALSE(store->commit().ok());
  EXPECT_FALSE(store->commit().ok());
  EXPECT_EQ(store->getInt("XP", 0), 400);
  EXPECT_EQ(store->pendingCount(), 1u);
  EXPECT_EQ(log.count("store:"), 1u);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store->commit().ok());
  EXPECT_EQ(store->pendingCount(), 0u);
  store.reset();
  EXPECT_EQ(Store::open(temp.path())->getInt("XP", 0), 400);
}

// Root writes through permission bits: for root the test runs as nobody (the effective user only, so that it can
// switch back), in a folder handed to nobody.
class AsUnprivilegedUser {
 public:
  explicit AsUnprivilegedUser(const fs::path& dir) {
    if (::geteuid() != 0) return;
    constexpr uid_t kNobody = 65534;
    if (::chown(dir.c_str(), kNobody, kNobody) != 0 || ::setegid(kNobody) != 0) return;
    switched_ = ::seteuid(kNobody) == 0;
  }
  ~AsUnprivilegedUser() {
    if (!switched_) return;
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
  }
  AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
  AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
  bool ok() const { return switched_ || ::geteuid() != 0; }

 private:
  bool switched_ = false;
};

// A read-only save shows the progress it holds, leaves nothing beside it (SQLite's read-only open used to leave a
// read-only -shm that kept every later save read-only), and is written once it is writable again.
TEST(StoreFailureTest, ReadOnlyFileStillShowsProgressAndIsWrittenOnceWritable) {
  for (const bool folderReadOnly : {false, true}) {
    SCOPED_TRACE(folderReadOnly ? "the file and its folder read-only" : "the file read-only in a writable folder");
    test::TempDir temp;
    const AsUnprivilegedUser nobody(temp.path());
    ASSERT_TRUE(nobody.ok());
    const fs::path file = temp.path() / "prefs.db";
    Store::open(temp.path())->setInt("XP", 100);
    fs::permissions(file, fs::perms::owner_read);
    if (folderReadOnly) fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::owner_exec);

    auto store = Store::open(temp.path());
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getInt("XP", 0), 100);
    store->setInt("XP", 400);
    EXPECT_FALSE(store->commit().ok());
    EXPECT_FALSE(store->commit().ok());
    EXPECT_EQ(store->getInt("XP", 0), 400);
    EXPECT_EQ(test::filesStartingWith(temp.path(), "prefs.db").size(), 1u) << "no -wal or -shm beside the file";
    EXPECT_TRUE(Store::readAll(temp.path()).ok());

    fs::permissions(temp.path(), fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(store->commit().ok());
    store.reset();
    auto later = Store::open(temp.path());
    EXPECT_EQ(later->getInt("XP", 0), 400);
    later->setInt("XP", 500);
    EXPECT_TRUE(later->commit().ok()) << "a later run saves";
  }
}

// SQLite would block for good opening a FIFO; one in place of the save is moved aside like a damaged file, and a
// directory (which may hold anything) is left alone while the store runs from memory.
TEST(StoreFailureTest, AFifoInPlaceOfTheFileIsMovedAsideAndADirectoryIsLeftAlone) {
  test::TempDir temp;
  const fs::path file = temp.path() / "prefs.db";
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  auto readOnly = Store::readAll(temp.path());
  ASSERT_FALSE(readOnly.ok());
  EXPECT_THAT(readOnly.error(), HasSubstr("not a regular file"));
  {
    test::RecordedLog log;
    auto store = Store::open(temp.path());
    EXPECT_TRUE(store->isPersistent());
    store->setInt("XP", 300);
    EXPECT_TRUE(store->commit().ok());
    const auto aside = test::filesStartingWith(temp.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_fifo(aside[0]));
    EXPECT_EQ(log.count("FIFO"), 1u);
  }

  test::TempDir other;
  fs::create_directory(other.path() / "prefs.db");
  auto readDir = Store::readAll(other.path());
  ASSERT_FALSE(readDir.ok());
  EXPECT_THAT(readDir.error(), HasSubstr("not a regular file"));
  auto store = Store::open(other.path());
  EXPECT_FALSE(store->isPersistent());
  store->setInt("XP", 300);
  EXPECT_FALSE(store->commit().ok());
  EXPECT_TRUE(fs::is_directory(other.path() / "prefs.db"));
}

}  // namespace
}  // namespace bl
