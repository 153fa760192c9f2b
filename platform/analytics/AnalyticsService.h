#pragma once
// AnalyticsService: the local analytics log. Events are appended to the table `events` (id, name, time, level) of
// `DATA_DIR/analytics.db`, beside the store's file; nothing leaves the machine.
//
// Contract
// - logEvent() appends one row at once (SQLite, WAL, synchronous=NORMAL: a crash loses nothing logged). Names are
//   stored as given; `time` is UTC, ISO 8601 with milliseconds; `level` is NULL when the event has none.
// - A write that fails (full disk, read-only file) keeps the event in memory (up to kMaxPendingEvents, oldest
//   dropped first), logs once per failure streak, returns the error, and is retried by the next logEvent().
// - A file that is not a usable database is moved aside to `analytics.db.corrupt-YYYYMMDD-HHMMSS` and a fresh one
//   starts. If none can be opened, events wait in memory and every logEvent() tries to open the file again.
// - checkAndFixDependenciesAsync() runs on a worker thread: it makes sure the file holds the events table (creating
//   it if needed) over its own connection and reports a DependencyStatus to onComplete, on that worker thread. With
//   `enabled` false (`--analytics off`) it reports MissingDependency. The destructor waits for a check under way.
// Thread: everything except the completion callback runs on the main thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace bl {

enum class DependencyStatus { Available, MissingDependency, StorageUnavailable };

// "available", "missing dependency", "storage unavailable".
std::string_view toString(DependencyStatus status);

struct AnalyticsSettings {
  // False: the dependency check reports a missing dependency (events are then never logged by the game).
  bool enabled = true;
};

struct AnalyticsEvent {
  std::int64_t id = 0;
  std::string name;
  std::string time;
  std::optional<int> level;
};

class AnalyticsService {
 public:
  static constexpr std::string_view kFileName = "analytics.db";
  static constexpr std::size_t kMaxPendingEvents = 1000;

  // Opens or creates `dataDir/analytics.db` (creating dataDir if needed). Never fails; see the contract above.
  static std::unique_ptr<AnalyticsService> open(const std::filesystem::path& dataDir, AnalyticsSettings settings = {});

  // Every event saved in `dataDir/analytics.db`, oldest first; changes nothing on disk. A missing file gives an
  // empty list.
  static Result<std::vector<AnalyticsEvent>> readAll(const std::filesystem::path& dataDir);

  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  const AnalyticsSettings& settings() const { return settings_; }

  // Starts the dependency check on a worker thread. onComplete is called once, on that thread, and may only touch
  // thread-safe state (atomics, the log). A call while a check runs waits for it first.
  void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);

  Status logEvent(std::string_view name, std::optional<int> level = std::nullopt);

  // Events not yet written (after failures).
  std::size_t pendingCount() const;

 private:
  struct Impl;
  AnalyticsService(AnalyticsSettings settings, std::unique_ptr<Impl> impl);

  AnalyticsSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bl
