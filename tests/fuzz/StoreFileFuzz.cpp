// A prefs.db of any bytes, read as `busline prefs` reads it: Store::readAll gives keys or an error naming the file,
// changes nothing on disk, and toJson renders what it gave as JSON.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

// One folder per process, reused by every input (a file write per input is cheap, a folder per input is not), and
// removed at exit.
struct ScratchDir {
  fs::path path = fs::temp_directory_path() / ("busline-fuzz-store-" + std::to_string(::getpid()));
  ScratchDir() {
    bl::log::setLevel("off");
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using bl::fuzz::fuzzCheck;
  static const ScratchDir scratch;
  const fs::path& dir = scratch.path;
  const fs::path file = dir / "prefs.db";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const auto entries = bl::Store::readAll(dir);
  fuzzCheck(readBytes(file) == bytes, "reading the store leaves its file as it was");
  std::error_code ec;
  fuzzCheck(std::distance(fs::directory_iterator(dir, ec), fs::directory_iterator()) == 1,
            "reading the store creates no file beside it");
  if (!entries) {
    fuzzCheck(entries.error().find(file.string()) != std::string::npos, "a store error names the file");
    return 0;
  }
  const std::string json = bl::toJson(entries.value(), -1);
  fuzzCheck(nlohmann::json::accept(json), "the saved keys render as JSON");
  return 0;
}
