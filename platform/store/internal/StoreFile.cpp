#include "platform/store/internal/StoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

// Sections: error classes · configuring and checking · Connection · moving a file aside · reading without writing

namespace bl::storefile {
namespace {

std::string describe(sqlite3* db) { return db == nullptr ? "out of memory" : sqlite3_errmsg(db); }

bool isCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Status exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(describe(db));
  return {};
}

// Runs a one-row PRAGMA and gives its first column.
Result<std::string> pragmaText(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return fail(describe(db));
  std::string text;
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (chars != nullptr) text = chars;
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(describe(db));
  return text;
}

Result<Store::Entry> rowToEntry(sqlite3_stmt* select) {
  Store::Entry entry;
  const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  entry.key.assign(key == nullptr ? "" : key, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
  const auto* typeChars = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
  const std::string_view type = typeChars == nullptr ? std::string_view() : std::string_view(typeChars);
  if (type == "int") {
    entry.type = ValueType::Int;
    const std::int64_t wide = sqlite3_column_int64(select, 2);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
      return fail("\"" + entry.key + "\": " + std::to_string(wide) + " does not fit an int");
    }
    entry.intValue = static_cast<int>(wide);
  } else if (type == "float") {
    entry.type = ValueType::Float;
    entry.floatValue = static_cast<float>(sqlite3_column_double(select, 2));
  } else if (type == "string") {
    entry.type = ValueType::String;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
    if (text != nullptr) entry.stringValue.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
  } else {
    return fail("\"" + entry.key + "\": unknown type \"" + std::string(type) + "\"");
  }
  return entry;
}

// Reads every row of `prefs`. A row that cannot be understood (edited by hand) is skipped with a log line rather
// than costing the player the whole file.
Status readRows(sqlite3* db, const std::string& fileName, std::vector<Store::Entry>& out) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, kSelectSql, -1, &select, nullptr) != SQLITE_OK) return fail(describe(db));
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    auto entry = rowToEntry(select);
    if (entry) {
      out.push_back(std::move(entry).value());
    } else {
      log::warn("store: {}: skipping a saved key: {}", fileName, entry.error());
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return fail(describe(db));
  return {};
}

// Why the file's `prefs` table is not ours (other columns, no key constraint), or "" when it is ours or does not
// exist yet. Preparing a statement changes nothing on disk.
Result<std::string> foreignTable(sqlite3* db) {
  auto tables = pragmaText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
  if (!tables) return fail(tables.error());
  if (tables.value() == "0") return std::string();
  for (const char* sql : {kUpsertSql, kSelectSql}) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string why = rc == SQLITE_OK ? std::string() : describe(db);
    sqlite3_finalize(statement);
    if ((rc & 0xff) == SQLITE_ERROR) return why;
    if (rc != SQLITE_OK) return fail(std::move(why));
  }
  return std::string();
}

// "a FIFO", "a directory", ...: what stands at a path that is not a regular file.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a file";
}

}  // namespace

// ---- configuring and checking

Status configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  auto mode = pragmaText(db, "PRAGMA journal_mode = WAL");
  if (!mode) return fail(mode.error());
  if (mode.value() != "wal") return fail("cannot switch to WAL (journal mode stays " + mode.value() + ")");
  return exec(db, "PRAGMA synchronous = NORMAL");
}

bool needsReopen(int sqliteCode) {
  switch (sqliteCode & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PERM: return true;
    default: return false;
  }
}

// ---- Connection

namespace {

// Why `file` must not be handed to SQLite, or nullopt when it may be.
std::optional<Connection::OpenFailure> refuseBeforeOpening(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    // Missing (or a dangling link): SQLite creates it, or says why it cannot.
    if (errno == ENOENT) return std::nullopt;
    return Connection::OpenFailure{.corrupt = false, .message = file.string() + ": " + std::strerror(errno)};
  }
  if (!S_ISREG(status.st_mode)) {
    // A directory may hold anything of the player's: it stays. Anything else holds no store and is moved aside.
    return Connection::OpenFailure{.corrupt = !S_ISDIR(status.st_mode),
                                   .message = file.string() + ": " + kindOf(status.st_mode) + ", not a regular file"};
  }
  const int fd = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int cause = errno;
    if (cause == EACCES || cause == EPERM || cause == EROFS) {
      return Connection::OpenFailure{.corrupt = false, .message = file.string() + ": the file is read-only"};
    }
    return Connection::OpenFailure{.corrupt = false,
                                   .message = file.string() + ": cannot open: " + std::strerror(cause)};
  }
  ::close(fd);
  return std::nullopt;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& file, OpenFailure& failure) {
  // SQLite would block in open() on a FIFO, and on a file it cannot write it falls back to a read-only connection
  // whose -wal and -shm (made with the file's read-only mode) outlive it and keep every later open read-only.
  if (auto refused = refuseBeforeOpening(file)) {
    failure = std::move(*refused);
    return nullptr;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, kOpenFlags, nullptr) != SQLITE_OK) {
    failure = {.corrupt = false, .message = file.string() + ": cannot open: " + describe(db)};
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<Connection> connection(new Connection(db));
  const auto failed = [&](bool corrupt, const std::string& why) {
    failure = {.corrupt = corrupt, .message = file.string() + ": " + why};
    return nullptr;
  };
  // Check before changing anything, so that a file moved aside keeps its bytes. sqlite3_open_v2 only opens the
  // descriptor; the first statement reads the header, so garbage shows here.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  auto check = pragmaText(db, "PRAGMA quick_check(1)");
  if (!check) return failed(isCorruption(sqlite3_errcode(db)), check.error());
  if (check.value() != "ok") {
    std::string report = check.value();
    std::replace(report.begin(), report.end(), '\n', ' ');
    return failed(true, "damaged (quick_check: " + report + ")");
  }
  auto foreign = foreignTable(db);
  if (!foreign) return failed(isCorruption(sqlite3_errcode(db)), foreign.error());
  if (!foreign.value().empty()) return failed(true, "not a Busline store: " + foreign.value());
  if (sqlite3_db_readonly(db, "main") == 1) return failed(false, "the file is read-only");
  if (auto configured = configure(db); !configured) {
    return failed(isCorruption(sqlite3_errcode(db)), configured.error());
  }
  if (auto created = exec(db, kSchemaSql); !created) return failed(isCorruption(sqlite3_errcode(db)), created.error());

  const std::pair<const char*, sqlite3_stmt**> statements[] = {{"BEGIN IMMEDIATE", &connection->begin_},
                                                               {kUpsertSql, &connection->upsert_},
                                                               {"COMMIT", &connection->commit_},
                                                               {"ROLLBACK", &connection->rollback_}};
  for (const auto& [sql, statement] : statements) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      return failed(isCorruption(sqlite3_errcode(db)), describe(db));
    }
  }
  return connection;
}

Connection::~Connection() {
  sqlite3_finalize(begin_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(commit_);
  sqlite3_finalize(rollback_);
  // The last connection to close checkpoints the WAL into the file and removes the -wal and -shm files.
  sqlite3_close(db_);
}

Status Connection::readAll(std::vector<Store::Entry>& out) {
  return readRows(db_, sqlite3_db_filename(db_, "main"), out);
}

int Connection::step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Connection::begin() { return step(begin_); }

int Connection::upsert(std::string_view key, const char* type) {
  // SQLITE_STATIC: the key and the value outlive the step; nothing is copied.
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
  const int rc = step(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc;
}

int Connection::upsertInt(std::string_view key, int value) {
  sqlite3_bind_int(upsert_, 3, value);
  return upsert(key, "int");
}

int Connection::upsertFloat(std::string_view key, float value) {
  sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
  return upsert(key, "float");
}

int Connection::upsertString(std::string_view key, std::string_view value) {
  sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  return upsert(key, "string");
}

int Connection::end() { return step(commit_); }

void Connection::abandon() {
  // A failed COMMIT may already have rolled back (SQLITE_FULL does); ROLLBACK outside a transaction is an error.
  if (sqlite3_get_autocommit(db_) == 0) (void)step(rollback_);
}

std::string Connection::errorMessage() const { return describe(db_); }

// ---- moving a file aside

Result<std::filesystem::path> moveAside(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  std::error_code ec;
  const std::string base = file.string() + ".corrupt-" + stamp;
  std::filesystem::path aside = base;
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  std::filesystem::rename(file, aside, ec);
  if (ec) return fail(file.string() + ": cannot move it aside to " + aside.string() + ": " + ec.message());

  // A journal belongs to the file it was written for; left behind, a fresh file would try to apply it.
  for (const char* suffix : {"-wal", "-journal"}) {
    std::filesystem::path companion = file;
    companion += suffix;
    std::filesystem::path companionAside = aside;
    companionAside += suffix;
    if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, companionAside, ec);
  }
  std::filesystem::path shm = file;
  shm += "-shm";
  std::filesystem::remove(shm, ec);
  return aside;
}

// ---- reading without writing

namespace {

std::string uriFor(const std::filesystem::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

Result<std::vector<Store::Entry>> readThroughUri(const std::filesystem::path& shownAs, const std::string& uri,
                                                 int flags) {
  sqlite3* db = nullptr;
  const auto failed = [&](const std::string& why) -> Result<std::vector<Store::Entry>> {
    const std::string message = shownAs.string() + ": not a readable store: " + why;
    sqlite3_close(db);
    return fail(message);
  };
  if (sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) return failed(describe(db));
  // As the game checks before it trusts a file: damaged pages can read as no keys at all.
  auto check = pragmaText(db, "PRAGMA quick_check(1)");
  if (!check) return failed(check.error());
  if (check.value() != "ok") {
    std::string report = check.value();
    std::replace(report.begin(), report.end(), '\n', ' ');
    return failed("damaged (quick_check: " + report + ")");
  }
  auto hasTable = pragmaText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
  if (!hasTable) return failed(hasTable.error());
  std::vector<Store::Entry> entries;
  if (hasTable.value() != "0") {
    if (auto read = readRows(db, shownAs.string(), entries); !read) return failed(read.error());
  }
  sqlite3_close(db);
  return entries;
}

// A private copy of the file and its WAL, for the one state that SQLite cannot read in place without writing.
class ScratchCopy {
 public:
  explicit ScratchCopy(const std::filesystem::path& file) {
    std::string pattern = (std::filesystem::temp_directory_path() / "busline-prefs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    copy_ = dir_ / kFileName;
    std::error_code ec;
    std::filesystem::path wal = file;
    wal += "-wal";
    std::filesystem::path walCopy = copy_;
    walCopy += "-wal";
    if (!std::filesystem::copy_file(file, copy_, ec) || !std::filesystem::copy_file(wal, walCopy, ec)) copy_.clear();
  }
  ~ScratchCopy() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  ScratchCopy(const ScratchCopy&) = delete;
  ScratchCopy& operator=(const ScratchCopy&) = delete;

  const std::filesystem::path& file() const { return copy_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path copy_;
};

}  // namespace

Result<std::vector<Store::Entry>> readWithoutWriting(const std::filesystem::path& file) {
  std::error_code ec;
  const auto exists = [&ec](std::filesystem::path path, const char* suffix) {
    path += suffix;
    return std::filesystem::exists(path, ec);
  };
  if (!exists(file, "")) {
    if (ec) return fail(file.string() + ": " + ec.message());
    return std::vector<Store::Entry>{};
  }
  // Opening a FIFO for reading would wait for a writer for good.
  if (struct stat status{}; ::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    return fail(file.string() + ": " + kindOf(status.st_mode) + ", not a regular file: not a readable store");
  }
  // A plain read-only open of a WAL file creates -wal and -shm beside it. So: no WAL means everything is in the
  // file (immutable: no locks, no side files); a WAL with its index means a store is running or crashed, and
  // readonly_shm reads the index without writing it; a WAL without its index needs a private copy.
  if (!exists(file, "-wal")) return readThroughUri(file, uriFor(file, "mode=ro&immutable=1"), SQLITE_OPEN_READONLY);
  if (exists(file, "-shm")) return readThroughUri(file, uriFor(file, "mode=ro&readonly_shm=1"), SQLITE_OPEN_READONLY);
  const ScratchCopy copy(file);
  if (copy.file().empty()) return fail(file.string() + ": cannot copy it and its WAL to read them");
  return readThroughUri(file, uriFor(copy.file(), "mode=rw"), SQLITE_OPEN_READWRITE);
}

}  // namespace bl::storefile
