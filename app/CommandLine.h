#pragma once
// Parses the command line. `busline [options]` runs the game; `busline prefs [--data-dir DIR]` prints the saved
// state as JSON and changes nothing; `busline levels check [--assets DIR]` checks the level files and the vehicles.

#include <string>
#include <variant>

#include "app/AppOptions.h"

namespace bl::app {

// `--clock-offset-hours` goes at most ten years either way, so the daily rewards' dates stay ones they can read.
inline constexpr int kMaxClockOffsetHours = 87660;

struct RunGame {
  AppOptions options;
};
struct PrintPrefs {
  std::filesystem::path dataDir;
};
struct CheckLevels {
  std::filesystem::path assetsDir;  // empty: the source tree's assets/
};
// Help was asked for, or the input was bad: print `text` and exit with `exitCode` (0 for help, 2 for bad input).
struct ExitNow {
  int exitCode;
  std::string text;
};

using Command = std::variant<RunGame, PrintPrefs, CheckLevels, ExitNow>;

Command parseCommandLine(int argc, const char* const* argv);

// The data directory to use when none is given.
std::filesystem::path defaultDataDir();

}  // namespace bl::app
