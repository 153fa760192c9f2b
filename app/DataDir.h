#pragma once
// The data directory before a run: the write probe, and the lock that keeps a second copy of the game off a save
// that one copy is using (two copies would each overwrite the other's progress).

#include <sys/types.h>

#include <cstddef>
#include <filesystem>

#include "platform/core/Result.h"

namespace bl::app {

// The file operations the probe uses; tests substitute failing ones (a full disk fails at the close or the sync
// as often as at the write). Each returns -1 and sets errno on failure, as POSIX does.
struct ProbeFileOps {
  int (*create)(const char* path);  // opens for writing, creating or truncating; a descriptor
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*sync)(int fd);
  int (*close)(int fd);
};
// open(O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC), write, fsync, close.
const ProbeFileOps& posixProbeFileOps();

// Creates `dir` if needed and checks that a file in it can be written, synced and closed (then removes it). The
// error names the directory and the step that failed.
Status checkDataDir(const std::filesystem::path& dir, const ProbeFileOps& ops = posixProbeFileOps());

// An exclusive, non-blocking flock on `DIR/busline.lock`, held while the object lives and released by the kernel
// if the process dies. The file stays behind: removing it would let a third copy lock a new file beside a held one.
class DataDirLock {
 public:
  static constexpr const char* kFileName = "busline.lock";

  // Fails, naming the directory, when another process holds the lock or the lock file cannot be opened. A file
  // system that does not support locks gives a lock that holds nothing (logged), rather than no game.
  static Result<DataDirLock> acquire(const std::filesystem::path& dir);

  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace bl::app
