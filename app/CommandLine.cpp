#include "app/CommandLine.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

namespace bl::app {

std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "busline";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local/share/busline";
  }
  return std::filesystem::current_path() / "busline-data";
}

Command parseCommandLine(int argc, const char* const* argv) {
  CLI::App cli{"Busline: drive the city's buses, one mission at a time.", "busline"};
  cli.set_version_flag("--version", "busline 0.1");
  AppOptions options;
  std::uint64_t frames = 0;
  double seconds = 0.0;
  cli.add_flag("--headless", options.headless, "Run without a window or sound, as fast as the CPU allows");
  cli.add_option("--data-dir", options.dataDir, "Where the saved game lives (default: ~/.local/share/busline)");
  cli.add_option("--assets", options.assetsDir, "Read level data and configuration from this folder");
  auto* framesOption = cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  auto* secondsOption =
      cli.add_option("--seconds", seconds, "Stop after this many seconds of running time")->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "Seed of the random source (default 1)");
  cli.add_option("--log-level", options.logLevel, "debug, info, warn, error or off")
      ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));

  std::filesystem::path prefsDataDir;
  CLI::App* prefs = cli.add_subcommand("prefs", "Print every saved key with its type and value as JSON");
  prefs->add_option("--data-dir", prefsDataDir, "Where the saved game lives");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return ExitNow{0, cli.help()};
  } catch (const CLI::CallForVersion&) {
    return ExitNow{0, "busline 0.1\n"};
  } catch (const CLI::ParseError& error) {
    return ExitNow{2, std::string(error.what()) + "\n\n" + cli.help()};
  }

  if (prefs->parsed()) return PrintPrefs{prefsDataDir.empty() ? defaultDataDir() : prefsDataDir};
  if (framesOption->count() > 0) options.frames = frames;
  if (secondsOption->count() > 0) options.seconds = seconds;
  if (options.dataDir.empty()) options.dataDir = defaultDataDir();
  return RunGame{options};
}

}  // namespace bl::app
