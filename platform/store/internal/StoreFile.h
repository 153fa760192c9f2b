#pragma once
// Inside the store: the SQLite file. Store.cpp keeps the map and decides when to write; this file knows SQL.
// Tests and the store benchmark may include it; nothing else should.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/store/Store.h"

namespace bl::storefile {

inline constexpr std::string_view kFileName = "prefs.db";

// `type` is "int", "float" or "string"; rows with another type are skipped (and logged) when read. No CHECK
// constraint: it makes SQLite open a statement journal for every upsert, which more than doubles a commit.
// No declared type on `value`: the column then has no affinity, so text that looks like a number stays text.
inline constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
inline constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
inline constexpr const char* kSelectSql = "SELECT key, type, value FROM prefs ORDER BY key";
inline constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
// Long enough to ride out another process's commit (tens of microseconds), short enough that a lock held for
// long (a second copy of the game mid-checkpoint, a sqlite3 shell) costs a frame a few milliseconds at most.
inline constexpr int kBusyTimeoutMs = 5;

// WAL and synchronous=NORMAL: a commit is a write() to the WAL without fsync; a process crash loses nothing
// committed, a power cut may lose the last commits, neither corrupts the file.
Status configure(sqlite3* db);

// An open, checked file with its statements prepared once.
class Connection {
 public:
  struct OpenFailure {
    bool corrupt = false;  // the file is not a usable store: move it aside
    std::string message;
  };

  // Opens `file` read-write, checks it (PRAGMA quick_check, schema) and prepares the statements.
  // On failure returns null and says why.
  static std::unique_ptr<Connection> open(const std::filesystem::path& file, OpenFailure& failure);

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Status readAll(std::vector<Store::Entry>& out);

  // One transaction: begin(), any number of upsert...(), end(). After a failure, abandon() rolls back.
  int begin();
  int upsertInt(std::string_view key, int value);
  int upsertFloat(std::string_view key, float value);
  int upsertString(std::string_view key, std::string_view value);
  int end();
  void abandon();

  // The last error of the connection, e.g. "database or disk is full".
  std::string errorMessage() const;

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  int upsert(std::string_view key, const char* type);
  int step(sqlite3_stmt* statement);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

// True when a failed write means the connection itself is unusable (the file went read-only, vanished, or was
// damaged) and must be opened again; false for conditions that pass (full disk, a lock held elsewhere).
bool needsReopen(int sqliteCode);

// Renames `file` to `file.corrupt-YYYYMMDD-HHMMSS` (a suffix -2, -3… when taken), with its -wal; drops its -shm.
Result<std::filesystem::path> moveAside(const std::filesystem::path& file);

// Reads `file` without changing anything on disk. A missing file gives an empty list.
Result<std::vector<Store::Entry>> readWithoutWriting(const std::filesystem::path& file);

}  // namespace bl::storefile
