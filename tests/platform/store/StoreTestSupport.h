/*
 * Lets a test check what a store did from the outside: which lines it logged and which files it
 * changed. RecordedLog hooks a sink into the shared game log, so it sees only lines logged after
 * its construction. For files, a test takes a snapshot() before and after an action and compares
 * the two maps; readBytes() supplies their contents.
 */
#pragma once
// Helpers shared by the store tests: a log recorder and file snapshots.

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace bl::test {

// Records the game log's lines while it lives.
class RecordedLog {
 public:
  // The logger's sink list is changed without a lock, so create and destroy a recorder while no
  // other thread is logging.
  RecordedLog() : sink_(std::make_shared<Sink>()) { log::get().sinks().push_back(sink_); }
  // Removes just this recorder's sink, comparing by pointer; other sinks stay attached.
  ~RecordedLog() { std::erase(log::get().sinks(), sink_); }
  RecordedLog(const RecordedLog&) = delete;
  RecordedLog& operator=(const RecordedLog&) = delete;

  // Lines that contain `needle`.
  std::size_t count(std::string_view needle) const {
    // Counts lines, not occurrences: a line that holds the needle twice adds one.
    return static_cast<std::size_t>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [needle](const auto& line) {
      return line.find(needle) != std::string::npos;
    }));
  }
  std::size_t size() const { return sink_->lines.size(); }

 private:
  // base_sink holds its mutex while it calls sink_it_, so concurrent log calls append one at a
  // time. The readers above do not take that mutex.
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    void sink_it_(const spdlog::details::log_msg& message) override {
      // The payload is a view that need not outlive the call, so it is copied. It is the bare
      // message, without the time and level a formatter would add.
      lines.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> sink_;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file of a directory with its bytes and modification time; equal snapshots mean nothing was touched.
struct FileState {
  std::string bytes;
  std::filesystem::file_time_type modified;
  // Compares both fields, so rewriting a file with identical bytes still shows up through its
  // modification time.
  bool operator==(const FileState&) const = default;
  // GoogleTest finds this by argument-dependent lookup and prints a short summary in place of raw
  // database bytes.
  friend void PrintTo(const FileState& state, std::ostream* out) {  // NOLINT(readability-identifier-naming)
    *out << state.bytes.size() << " bytes (hash " << std::hash<std::string>{}(state.bytes) << "), modified at "
         << state.modified.time_since_epoch().count();
  }
};
// Keyed by file name, so a file that appears or vanishes also makes two snapshots differ.
// Subdirectories are not descended into.
inline std::map<std::string, FileState> snapshot(const std::filesystem::path& dir) {
  std::map<std::string, FileState> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files[entry.path().filename().string()] = {readBytes(entry.path()), entry.last_write_time()};
  }
  return files;
}

// Files of `dir` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir, std::string_view prefix) {
  // Directory order is unspecified, so check the size before relying on an index. The prefix
  // "prefs.db" also matches "prefs.db-wal".
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

}  // namespace bl::test
