// The cost of the store's end-of-frame commit against the bare SQLite work it wraps: one transaction upserting the
// same keys, with the same schema, pragmas and prepared statements, on a file in the same directory.
// Target: store <= 1.5x bare.
//
//   cmake --preset bench -B build/bench-store && cmake --build build/bench-store --target bench_store &&
//   build/bench-store/bench/store/bench_store

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Store.h"
#include "platform/store/internal/StoreFile.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory per benchmark run, removed afterwards. BUSLINE_BENCH_DIR picks the file system to measure on.
class ScratchDir {
 public:
  explicit ScratchDir(const char* name) {
    const char* parent = std::getenv("BUSLINE_BENCH_DIR");
    std::string pattern = ((parent != nullptr ? fs::path(parent) : fs::temp_directory_path()) /
                           (std::string("busline-bench-") + name + "-XXXXXX"))
                              .string();
    // mkdtemp rewrites the six X's inside pattern's own buffer, so pattern holds the real name
    // once it succeeds. On failure path_ stays empty, and the destructor then has nothing to
    // remove.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which matters because an
    // exception leaving a destructor ends the process.
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // Two copies would both delete the same directory, the first one while the other still used it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<std::string> keyNames(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("BenchKey" + std::to_string(i));
  return keys;
}

void storeCommit(benchmark::State& state) {
  const ScratchDir dir("store");
  // Declared after dir, so the store is destroyed before the directory is removed.
  auto store = bl::Store::open(dir.path());
  if (!store->isPersistent()) {
    state.SkipWithError("the store could not open its file");
    return;
  }
  const std::vector<std::string> keys = keyNames(static_cast<int>(state.range(0)));
  float value = 0.0f;
  // This first commit runs untimed, which keeps the cost of starting from an empty store out of
  // the measured loop.
  for (const std::string& key : keys) store->setFloat(key, value);
  if (!store->commit().ok()) state.SkipWithError("first commit failed");
  for (auto _ : state) {
    value += 1.0f;
    for (const std::string& key : keys) store->setFloat(key, value);
    if (!store->commit().ok()) {
      state.SkipWithError("commit failed");
      // SkipWithError does not leave a range-for loop by itself, so the break is needed.
      break;
    }
  }
  // An item is one key: 1000 iterations with 10 keys count as 10000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void bareSqliteUpsert(benchmark::State& state) {
  const ScratchDir dir("bare");
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
  const std::string file = (dir.path() / bl::storefile::kFileName).string();
  // The chain stops at its first failure and leaves the later pointers null. The schema has to run
  // before the upsert is prepared, since SQLite compiles a statement against tables that already
  // exist.
  const bool ready =
      sqlite3_open_v2(file.c_str(), &db, bl::storefile::kOpenFlags, nullptr) == SQLITE_OK &&
      bl::storefile::configure(db).ok() &&
      sqlite3_exec(db, bl::storefile::kSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v3(db, bl::storefile::kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr) == SQLITE_OK;
  if (!ready) {
    state.SkipWithError(sqlite3_errmsg(db));
  } else {
    const std::vector<std::string> keys = keyNames(static_cast<int>(state.range(0)));
    double value = 0.0;
    for (auto _ : state) {
      value += 1.0;
      bool ok = sqlite3_step(begin) == SQLITE_DONE;
      // A statement has to be reset before its bindings can be changed or it can be run afresh on
      // the next pass.
      sqlite3_reset(begin);
      for (const std::string& key : keys) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so keys must
        // outlive the step.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 3, value);
        // The step stands left of && so that it still runs after an earlier failure, while ok
        // remembers that failure.
        ok = sqlite3_step(upsert) == SQLITE_DONE && ok;
        sqlite3_reset(upsert);
      }
      ok = sqlite3_step(commit) == SQLITE_DONE && ok;
      sqlite3_reset(commit);
      if (!ok) {
        state.SkipWithError(sqlite3_errmsg(db));
        break;
      }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }
  // Statements go before the connection, because sqlite3_close refuses with SQLITE_BUSY while any
  // remain. Finalizing a null statement does nothing, so this also serves a setup that stopped
  // halfway.
  sqlite3_finalize(begin);
  sqlite3_finalize(upsert);
  sqlite3_finalize(commit);
  sqlite3_close(db);
}

// Rows read "storeCommit/keys:1", "bareSqliteUpsert/keys:10"; compare rows with the same key count.
BENCHMARK(storeCommit)->ArgName("keys")->Arg(1)->Arg(10);
BENCHMARK(bareSqliteUpsert)->ArgName("keys")->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
