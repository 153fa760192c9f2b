/*
 * Stores named events with a time and an optional level in an SQLite table, and holds them in a
 * memory queue while the file cannot be written. logEvent() queues an event, then flush() writes
 * the queue from the front, with ensureOpen() opening the database when needed and replacing a
 * damaged file with a fresh one. The dependency check runs on a worker thread with its own
 * connection, and readAll() opens the file separately for reading. The queue and the service's
 * connection have no lock, so events must be logged from one thread at a time.
 */
#include "platform/analytics/AnalyticsService.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/Log.h"

// Sections: SQL and helpers · Connection · the service · the dependency check · reading

namespace bl {

std::string_view toString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::MissingDependency: return "missing dependency";
    case DependencyStatus::StorageUnavailable: return "storage unavailable";
  }
  return "?";
}

// ---- SQL and helpers

namespace {

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, name TEXT NOT NULL, time TEXT NOT NULL, level INTEGER)";
// The id is left out, so SQLite assigns it; rows are only ever added here, so ordering by id gives
// the order of writing.
constexpr const char* kInsertSql = "INSERT INTO events (name, time, level) VALUES (?1, ?2, ?3)";
// readAll() reads these columns by position, 0 to 3, so the order here and there must change
// together.
constexpr const char* kSelectSql = "SELECT id, name, time, level FROM events ORDER BY id";
constexpr const char* kCountSql = "SELECT count(*) FROM events";
// The main thread must not stall a frame on a lock; the worker can wait.
constexpr int kMainBusyTimeoutMs = 5;
constexpr int kWorkerBusyTimeoutMs = 2000;

// SQLite leaves the handle null only when it could not allocate one, hence the fixed text.
std::string describe(sqlite3* db) { return db == nullptr ? "out of memory" : sqlite3_errmsg(db); }

// Extended codes carry the primary code in the low byte, so the mask makes every variant of a
// corruption error match.
bool isCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// True when the connection itself is unusable after this failure and must be opened again.
bool needsReopen(int code) {
  // For example, SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR. SQLITE_BUSY is not
  // listed: a lock passes, so the connection is kept and the write is tried again later.
  switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PERM: return true;
    default: return false;
  }
}

std::string formatUtc(std::chrono::system_clock::time_point now, const char* format) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  // strftime returns 0 when the text does not fit, which would give an empty string; a longer
  // format needs a larger buffer.
  const std::size_t length = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, length);
}

std::string utcNow() {
  // Seconds and milliseconds both come from this one reading, so they cannot straddle a second
  // boundary. The fraction is padded to three digits: 42 ms gives ".042Z", which keeps the times
  // sortable as text.
  const auto now = std::chrono::system_clock::now();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
  return formatUtc(now, "%Y-%m-%dT%H:%M:%S") + fraction;
}

// ---- Connection

class Connection {
 public:
  // corrupt tells ensureOpen() that the file itself is unusable and may be renamed; otherwise the
  // file is left in place and opening is tried again later.
  struct Failure {
    bool corrupt = false;
    std::string message;
  };

  // Returns null with failure filled in, or a connection whose table exists and whose insert is
  // prepared. With NOMUTEX, SQLite does not serialise calls on the handle, so two threads must not
  // use one connection at the same time.
  static std::unique_ptr<Connection> open(const std::filesystem::path& file, int busyTimeoutMs, Failure& failure) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      failure = {false, file.string() + ": cannot open: " + describe(db)};
      // A failed open can still hand back a handle that has to be closed; closing a null one does
      // nothing.
      sqlite3_close(db);
      return nullptr;
    }
    // From here on the handle has an owner, so each early return closes it. That matters to
    // ensureOpen(), which may rename the file straight after a failure.
    std::unique_ptr<Connection> connection(new Connection(db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    const auto failed = [&](const std::string& why) {
      failure = {isCorruption(sqlite3_errcode(db)), file.string() + ": " + why};
      return nullptr;
    };
    // The first statement reads the header: garbage shows here, before anything is changed.
    if (sqlite3_exec(db, "PRAGMA quick_check(1)", nullptr, nullptr, nullptr) != SQLITE_OK) return failed(describe(db));
    // Write-ahead logging lets the worker's connection read while the main one writes. With
    // synchronous NORMAL a commit does not usually wait for the disk, at the price that a power
    // cut may lose the latest events without damaging the database.
    if (sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      return failed(describe(db));
    }
    if (sqlite3_prepare_v3(db, kInsertSql, -1, SQLITE_PREPARE_PERSISTENT, &connection->insert_, nullptr) != SQLITE_OK) {
      // A table called `events` with other columns: not our file.
      const bool foreign = (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR;
      // CREATE TABLE IF NOT EXISTS leaves an existing table with other columns untouched, so the
      // mismatch first shows when the insert is prepared. Reporting it as corrupt gets that file
      // renamed, not altered.
      failure = {foreign || isCorruption(sqlite3_errcode(db)), file.string() + ": " + describe(db)};
      return nullptr;
    }
    return connection;
  }

  ~Connection() {
    // The statement goes first: sqlite3_close refuses to close a handle that still has unfinalized
    // statements.
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* db() const { return db_; }

  // An SQLite result code; SQLITE_OK when the row is in.
  int insert(const std::string& name, const std::string& time, std::optional<int> level) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so both strings must stay alive
    // until the bindings are cleared below.
    sqlite3_bind_text(insert_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert_, 2, time.data(), static_cast<int>(time.size()), SQLITE_STATIC);
    if (level) {
      sqlite3_bind_int(insert_, 3, *level);
    } else {
      sqlite3_bind_null(insert_, 3);
    }
    const int rc = sqlite3_step(insert_);
    // Resetting readies the statement for the next event after success and failure alike; the code
    // from the step is kept for the caller.
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  sqlite3_stmt* insert_ = nullptr;
};

// Renames `file` to `file.corrupt-YYYYMMDD-HHMMSS` (-2, -3… when taken) with its -wal; drops its -shm.
Result<std::filesystem::path> moveAside(const std::filesystem::path& file) {
  const std::string stem = file.string() + ".corrupt-" + formatUtc(std::chrono::system_clock::now(), "%Y%m%d-%H%M%S");
  std::filesystem::path target = stem;
  std::error_code error;
  // The name is exact to the second, so a second damaged file within that second gets "-2", the
  // next "-3".
  for (int n = 2; std::filesystem::exists(target, error); ++n) target = stem + "-" + std::to_string(n);
  std::filesystem::rename(file, target, error);
  if (error) return fail(file.string() + ": cannot be moved aside: " + error.message());
  // The -wal file can hold committed rows not yet in the main file, so it goes along under the
  // matching name; left behind, it would sit beside the new database. It is often absent, so an
  // error here is not reported. The -shm file is only an index that SQLite can rebuild.
  std::filesystem::rename(file.string() + "-wal", target.string() + "-wal", error);
  std::filesystem::remove(file.string() + "-shm", error);
  return target;
}

struct PendingEvent {
  std::string name;
  std::string time;
  std::optional<int> level;
};

}  // namespace

// ---- the service

struct AnalyticsService::Impl {
  std::filesystem::path file;
  std::unique_ptr<Connection> connection;
  std::deque<PendingEvent> pending;
  bool failing = false;  // a failure streak is under way; it was logged when it began
  std::string lastError;
  std::thread worker;

  void failed(std::string why) {
    // Only the first failure of a streak is logged, so an unwritable disk does not add a warning
    // per event; lastError still follows the newest one.
    if (!failing) log::warn("analytics: {}; events wait in memory", why);
    failing = true;
    lastError = std::move(why);
  }

  bool ensureOpen() {
    if (connection) return true;
    Connection::Failure failure;
    connection = Connection::open(file, kMainBusyTimeoutMs, failure);
    // One rename and one more attempt per call, so a place where even a fresh file fails cannot
    // cause a loop. The second open() overwrites failure, and failed() then reports the later
    // cause.
    if (!connection && failure.corrupt) {
      auto moved = moveAside(file);
      if (moved) {
        log::warn("analytics: {}; moved aside to {}", failure.message, moved.value().string());
        connection = Connection::open(file, kMainBusyTimeoutMs, failure);
      } else {
        failure.message = moved.error();
      }
    }
    if (!connection) failed(failure.message);
    return connection != nullptr;
  }

  // Writes until the queue is empty or an insert fails. An event leaves the queue only once its
  // row is in, so a failure keeps it and all later ones in order for the next call.
  Status flush() {
    if (pending.empty()) return {};
    if (!ensureOpen()) return fail(lastError);
    while (!pending.empty()) {
      const PendingEvent& event = pending.front();
      const int rc = connection->insert(event.name, event.time, event.level);
      if (rc != SQLITE_OK) {
        // The message is read before the connection may be dropped on the next line, since it
        // belongs to the database handle.
        failed(file.string() + ": cannot write an event: " + describe(connection->db()));
        if (needsReopen(rc)) connection.reset();
        return fail(lastError);
      }
      pending.pop_front();
    }
    if (failing) log::info("analytics: writing again; every waiting event is saved");
    failing = false;
    return {};
  }
};

AnalyticsService::AnalyticsService(AnalyticsSettings settings, std::unique_ptr<Impl> impl)
    : settings_(settings), impl_(std::move(impl)) {}

std::unique_ptr<AnalyticsService> AnalyticsService::open(const std::filesystem::path& dataDir,
                                                         AnalyticsSettings settings) {
  auto impl = std::make_unique<Impl>();
  std::error_code error;
  // The error is not checked here: if the directory is missing, opening the database fails and
  // reports it. The caller gets a service either way.
  std::filesystem::create_directories(dataDir, error);
  impl->file = dataDir / kFileName;
  (void)impl->ensureOpen();  // a failure is logged and retried by the next event
  return std::unique_ptr<AnalyticsService>(new AnalyticsService(settings, std::move(impl)));
}

AnalyticsService::~AnalyticsService() {
  // Destroying a std::thread that is still joinable ends the program, so this waits for a running
  // check and its completion.
  if (impl_->worker.joinable()) impl_->worker.join();
}

std::size_t AnalyticsService::pendingCount() const { return impl_->pending.size(); }

// A failed status means the event is still waiting in memory, not lost. Callers should not log it
// again, or it would be stored twice.
Status AnalyticsService::logEvent(std::string_view name, std::optional<int> level) {
  // Room is made before the push, so the queue never grows past kMaxPendingEvents.
  if (impl_->pending.size() >= kMaxPendingEvents) {
    log::warn("analytics: more than {} events wait; dropping the oldest, \"{}\"", kMaxPendingEvents,
              impl_->pending.front().name);
    impl_->pending.pop_front();
  }
  // The time is taken here, so an event written much later still carries the moment it was logged.
  impl_->pending.push_back({std::string(name), utcNow(), level});
  return impl_->flush();
}

// ---- the dependency check

namespace {

DependencyStatus runCheck(const std::filesystem::path& file, bool enabled) {
  if (!enabled) return DependencyStatus::MissingDependency;
  // Its own connection: the main thread's is never touched from here.
  Connection::Failure failure;
  // Opening also creates the table if needed, so the count below works on a new file. A corrupt
  // file is only reported here; renaming it is left to ensureOpen().
  auto connection = Connection::open(file, kWorkerBusyTimeoutMs, failure);
  if (!connection) {
    log::warn("analytics: dependency check: {}", failure.message);
    return DependencyStatus::StorageUnavailable;
  }
  sqlite3_stmt* count = nullptr;
  int rc = sqlite3_prepare_v2(connection->db(), kCountSql, -1, &count, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(count);
  sqlite3_finalize(count);
  // count(*) yields one row even for an empty table, so anything but SQLITE_ROW is a failure,
  // including a failed prepare, whose code is still in rc.
  if (rc != SQLITE_ROW) {
    log::warn("analytics: dependency check: {}: {}", file.string(), describe(connection->db()));
    return DependencyStatus::StorageUnavailable;
  }
  return DependencyStatus::Available;
}

}  // namespace

void AnalyticsService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
  // Assigning to a thread that is still joinable would end the program. The caller therefore waits
  // for the previous check, and the completion must not start another one, as it would be joining
  // its own thread.
  if (impl_->worker.joinable()) impl_->worker.join();
  // The lambda takes copies, not the service, and calls the completion on the worker thread.
  // Standard exceptions are caught there because one escaping a thread ends the program.
  impl_->worker = std::thread([file = impl_->file, enabled = settings_.enabled, done = std::move(onComplete)] {
    const DependencyStatus status = runCheck(file, enabled);
    try {
      if (done) done(status);
    } catch (const std::exception& error) {
      log::error("analytics: the dependency check's completion failed: {}", error.what());
    }
  });
}

// ---- reading

Result<std::vector<AnalyticsEvent>> AnalyticsService::readAll(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kFileName;
  std::vector<AnalyticsEvent> events;
  std::error_code error;
  // No file yet means no events, which is an empty list and not an error.
  if (!std::filesystem::exists(file, error)) return events;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::string why = describe(db);
    sqlite3_close(db);
    return fail(file.string() + ": cannot open: " + why);
  }
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, kSelectSql, -1, &select, nullptr) != SQLITE_OK) {
    std::string why = describe(db);
    sqlite3_close(db);
    return fail(file.string() + ": " + why);
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    AnalyticsEvent event;
    event.id = sqlite3_column_int64(select, 0);
    const auto text = [&](int column) {
      // The text is fetched before its byte count, since the fetch may convert the value and
      // change its length. Using the count also keeps any zero bytes inside the text.
      const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
      return chars == nullptr ? std::string()
                              : std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
    };
    event.name = text(1);
    event.time = text(2);
    // sqlite3_column_int gives 0 for NULL, so the type check is what tells an event without a
    // level from one with level 0.
    if (sqlite3_column_type(select, 3) != SQLITE_NULL) event.level = sqlite3_column_int(select, 3);
    events.push_back(std::move(event));
  }
  // The message is copied before the handle it belongs to is closed. If reading stops on an error,
  // the rows read so far are discarded and only the error is returned.
  std::string why = rc == SQLITE_DONE ? std::string() : describe(db);
  sqlite3_finalize(select);
  sqlite3_close(db);
  if (!why.empty()) return fail(file.string() + ": " + why);
  return events;
}

}  // namespace bl
