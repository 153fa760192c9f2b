/*
 * Prepares the save's directory for a run in two independent steps. checkDataDir creates the
 * directory and puts a small file through create, write, sync and close, using a table of
 * functions that a caller can replace. DataDirLock::acquire then takes a lock on a file in that
 * directory and hands the descriptor to an object that closes it when destroyed. acquire does not
 * create the directory, so the check belongs first.
 */
#include "app/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace bl::app {

namespace {

// Reads the current errno, so call it before anything else can change that.
std::string errnoText() { return std::strerror(errno); }

}  // namespace

// The table is static, so the returned reference stays valid for the whole run.
const ProbeFileOps& posixProbeFileOps() {
  static constexpr ProbeFileOps kPosixOps{
      .create = [](const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); },
      .write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
      .sync = [](int fd) { return ::fsync(fd); },
      .close = [](int fd) { return ::close(fd); },
  };
  return kPosixOps;
}

Status checkDataDir(const std::filesystem::path& dir, const ProbeFileOps& ops) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return fail("data directory " + dir.string() + " cannot be created: " + error.message());
  const std::filesystem::path probe = dir / ".write-test";
  const auto notWritable = [&](const char* step) {
    // Taken before the clean-up, because remove can change errno.
    const std::string why = errnoText();
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return fail("data directory " + dir.string() + " is not writable (" + step + ": " + why + ")");
  };
  const int fd = ops.create(probe.c_str());
  if (fd < 0) return notWritable("create");
  static constexpr char kBytes[] = "ok";
  // sizeof counts the terminating zero, so 3 - 1 = 2 bytes are written.
  const ssize_t written = ops.write(fd, kBytes, sizeof kBytes - 1);
  if (written != static_cast<ssize_t>(sizeof kBytes - 1)) {
    // A short write, say 1 byte of 2, is no error to POSIX and sets no errno, so a full disk is
    // given as the cause.
    if (written >= 0) errno = ENOSPC;
    (void)ops.close(fd);
    return notWritable("write");
  }
  if (ops.sync(fd) != 0) {
    (void)ops.close(fd);
    return notWritable("sync");
  }
  // A file system that delays its writes reports a full disk only here.
  if (ops.close(fd) != 0) return notWritable("close");
  std::filesystem::remove(probe, error);
  return {};
}

Result<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kFileName;
  // O_CLOEXEC: a link opened in the browser must not keep the save locked after the game has gone.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // O_NOFOLLOW makes a symbolic link at the lock file's path fail here too.
  if (fd < 0) return fail("data directory " + dir.string() + ": cannot open " + file.string() + ": " + errnoText());
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since close and the logging may overwrite errno.
    const int cause = errno;
    if (cause == EWOULDBLOCK) {
      ::close(fd);
      return fail("the save in " + dir.string() + " is in use by another running copy of the game");
    }
    log::warn("data directory {}: cannot lock {} ({}); running without the lock", dir.string(), file.string(),
              std::strerror(cause));
  }
  return DataDirLock(fd);
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor this object now
// owns.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

}  // namespace bl::app
