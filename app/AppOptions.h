#pragma once
// Everything the command line can set. Defaults are what `busline` with no arguments does.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bl::app {

struct AppOptions {
  bool headless = false;
  std::filesystem::path dataDir;        // empty: $XDG_DATA_HOME/busline or ~/.local/share/busline
  std::filesystem::path assetsDir;      // empty: the source tree's assets/
  std::optional<std::uint64_t> frames;  // stop after this many frames
  std::optional<double> seconds;        // stop after this many seconds of running time (unscaled)
  std::uint32_t seed = 1;
  std::string logLevel = "info";
};

}  // namespace bl::app
