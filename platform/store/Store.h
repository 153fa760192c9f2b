#pragma once
// The persistent key-value store: a flat map from text keys to an int, a float or a string, kept in memory and
// saved to `DATA_DIR/prefs.db` (SQLite, WAL, synchronous=NORMAL).
//
// Contract
// - Reads never fail: an absent key gives the caller's default. A key that holds another type than the one read
//   also gives the default, and one log line per key for the whole run.
// - Writes are visible at once. A write replaces the key's value and its type. Writing the value a key already
//   holds changes nothing and costs no disk write.
// - commit() saves the keys written since the last successful commit, in one transaction. The engine calls
//   commitFrame() at the end of every frame and commit() when the app pauses or loses focus and at exit; the
//   destructor commits too. A crash loses at most the writes since the last commit and never corrupts the file.
// - Deferred keys (deferCommits) are for values written every frame ("CarSpeed"): their writes are visible at once
//   like any other, but do not make a frame commit on their own. They are saved with the next commit that has
//   another key to save, and by commit() at pause and exit; a crash may lose the latest of them.
// - A commit that fails (full disk, read-only file, a lock held by another process, no writable directory) keeps
//   the values in memory and pending, logs once per failure streak, and is retried by the next commit.
// - Hot path: getInt / getFloat / hasKey, and setInt / setFloat of a key that already exists, do not allocate.
//
// Thread: main thread only. A Store is not safe to use from two threads, even for reads.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace bl {

enum class ValueType { Int, Float, String };

// "int", "float" or "string": the names used in the file and in `busline prefs`.
std::string_view toString(ValueType type);

class Store {
 public:
  // One saved key as read from a file (see readAll). Only the member for `type` is meaningful.
  struct Entry {
    std::string key;
    ValueType type = ValueType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
  };

  // Opens or creates `dataDir/prefs.db` (creating `dataDir` if needed). Never fails:
  // - a file that is not a usable store (garbage, damaged pages, a foreign table, a FIFO or device) is renamed to
  //   `prefs.db.corrupt-YYYYMMDD-HHMMSS` beside it, kept, logged, and a fresh store starts;
  // - when the file cannot be opened for writing at all (no writable directory, a read-only file, a lock), the
  //   store starts from whatever it can read of the file, runs from memory, logs once, and each commit with
  //   pending writes tries to open the file again. Once it succeeds, every key in memory is written (memory wins
  //   over the file). A read-only file is read without SQLite opening it for writing, so no -wal or -shm is left
  //   behind; a directory in place of the file is left alone and counts as a file that cannot be opened.
  static std::unique_ptr<Store> open(const std::filesystem::path& dataDir);

  // A store that never touches the disk; commit() always succeeds. For tests and tools.
  static std::unique_ptr<Store> inMemory();

  // Every key saved in `dataDir/prefs.db`, sorted by key, for `busline prefs`. Changes nothing on disk (no file
  // is created, written or removed; the shared-memory index of a running store is only read). A missing file
  // gives an empty list; a file that is not a readable store (damaged: quick_check fails; not a regular file,
  // refused before it is opened) gives an error naming it.
  static Result<std::vector<Entry>> readAll(const std::filesystem::path& dataDir);

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int getInt(std::string_view key, int defaultValue) const;
  float getFloat(std::string_view key, float defaultValue) const;
  std::string getString(std::string_view key, std::string_view defaultValue) const;
  bool hasKey(std::string_view key) const;
  // Every key in memory with its value, sorted by key (a replay starts from them).
  std::vector<Entry> entries() const;

  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Writes of this key alone no longer make commitFrame() save (see the contract above). For a key that does not
  // exist yet too; a key stays deferred for the store's life.
  void deferCommits(std::string_view key);

  // Saves pending writes, deferred keys included. Nothing pending: returns at once. A failure is logged by the store
  // (once per streak); the returned error is for callers that want to show or test it.
  Status commit();
  // The end of a frame: commit() when a key that is not deferred is pending, else nothing. Does not allocate when
  // nothing is saved.
  Status commitFrame();

  // True when the store writes to its file; false for inMemory() and while running from memory after a failure
  // to open the file.
  bool isPersistent() const;
  // Keys written since the last successful commit.
  std::size_t pendingCount() const;

 private:
  struct Impl;
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Renders entries as one JSON object: {"CurrentLevel": {"type": "int", "value": 3}, ...}, indented by `indent`
// spaces (-1: one line). Floats print in their shortest form that reads back as the same float.
std::string toJson(const std::vector<Store::Entry>& entries, int indent = 2);

}  // namespace bl
