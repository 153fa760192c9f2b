// The data directory before a run: the write probe through failing file operations, and the lock that keeps a
// second copy of the game off a save in use.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/Application.h"
#include "app/DataDir.h"
#include "tests/support/TempDir.h"

namespace bl::app {
namespace {

using ::testing::HasSubstr;

// A full disk, as the file system reports it at each step.
ProbeFileOps failingAt(const char* step) {
  ProbeFileOps ops = posixProbeFileOps();
  const std::string_view which = step;
  if (which == "write") ops.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
  if (which == "short write") ops.write = [](int, const void*, std::size_t) -> ssize_t { return 1; };
  if (which == "sync") ops.sync = [](int) { return errno = ENOSPC, -1; };
  if (which == "close") {
    ops.close = [](int fd) {
      posixProbeFileOps().close(fd);
      return errno = ENOSPC, -1;
    };
  }
  return ops;
}

TEST(DataDirTest, TheWriteProbeFailsOnAFullDiskAtWhicheverStepReportsIt) {
  for (const char* step : {"write", "short write", "sync", "close"}) {
    SCOPED_TRACE(step);
    test::TempDir temp;
    const Status probed = checkDataDir(temp.path(), failingAt(step));
    ASSERT_FALSE(probed.ok());
    EXPECT_THAT(probed.error(), HasSubstr(temp.path().string()));
    EXPECT_THAT(probed.error(), HasSubstr("is not writable"));
    EXPECT_TRUE(std::filesystem::is_empty(temp.path())) << "the probe file is removed";
  }
  test::TempDir temp;
  EXPECT_TRUE(checkDataDir(temp.path()).ok());
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

TEST(DataDirTest, OneLockPerDataDirectoryUntilItsHolderLetsGo) {
  test::TempDir temp;
  auto first = DataDirLock::acquire(temp.path());
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_TRUE(first.value().held());
  auto second = DataDirLock::acquire(temp.path());
  ASSERT_FALSE(second.ok());
  EXPECT_THAT(second.error(), HasSubstr(temp.path().string()));
  EXPECT_THAT(second.error(), HasSubstr("in use by another running copy"));

  test::TempDir other;
  EXPECT_TRUE(DataDirLock::acquire(other.path()).ok()) << "another directory is another save";

  first = DataDirLock();
  EXPECT_TRUE(DataDirLock::acquire(temp.path()).ok());
}

// Two copies on one save each wrote their own progress over the other's.
TEST(DataDirTest, ASecondApplicationOnTheSameSaveIsRefusedBeforeItTouchesIt) {
  test::TempDir temp;
  AppOptions options;
  options.headless = true;
  options.dataDir = temp.path();
  options.frames = 2;
  auto first = Application::create(options);
  ASSERT_TRUE(first.ok()) << first.error();
  auto second = Application::create(options);
  ASSERT_FALSE(second.ok());
  EXPECT_THAT(second.error(), HasSubstr("in use by another running copy"));
  EXPECT_EQ(first.value()->run(), 0);
  first.value().reset();
  EXPECT_TRUE(Application::create(options).ok()) << "the lock ends with its run";
}

}  // namespace
}  // namespace bl::app
