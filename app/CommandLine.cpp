/*
 * Turns the program's arguments into one Command: a game run, one of two side jobs, or a text to
 * print with an exit code. Options are declared to CLI11, each bound to a field of AppOptions or
 * to a local variable, and their checks run inside cli.parse, so a value that fails one ends there
 * with exit code 2. After the parse come the steps left to this code: picking the subcommand,
 * refusing to draw headless, and turning the text held in the locals into typed fields.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

#include "content/autopilot/MenuPilot.h"
#include "content/autopilot/MenuTour.h"

namespace bl::app {

// The first usable place wins. With XDG_DATA_HOME=/data the result is /data/busline; with only
// HOME=/root it is /root/.local/share/busline. Only the path is built here; no directory is
// created.
std::filesystem::path defaultDataDir() {
  // A variable set to nothing counts as unset: an empty base would give the relative path
  // "busline", which changes with the directory the game is started from.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "busline";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local/share/busline";
  }
  return std::filesystem::current_path() / "busline-data";
}

namespace {

// "1280x720" (or "1280X720"), each side 16 to 16384.
std::optional<std::pair<int, int>> parseWindowSize(const std::string& text) {
  int width = 0;
  int height = 0;
  char separator = 0;
  char rest = 0;
  // Exactly three conversions are wanted. The last %c is there to catch trailing text: "1280x720p"
  // converts four and is refused, "1280x" converts two. Empty text converts none, so it is refused
  // too; parseCommandLine relies on that when --window-size is absent.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3) return std::nullopt;
  if (separator != 'x' && separator != 'X') return std::nullopt;
  if (width < 16 || height < 16 || width > 16384 || height > 16384) return std::nullopt;
  return std::pair{width, height};
}

// CLI11's own checks let NaN, infinities and integers beyond their type through: these read the text themselves.

// A whole number with no sign, no spaces, that fits std::uint64_t and is at least `least`.
CLI::Validator wholeNumber(std::uint64_t least, std::uint64_t most) {
  // The bounds are captured by value because the validator runs in cli.parse, after this function
  // has returned.
  return CLI::Validator(
      [least, most](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        // For an unsigned type from_chars takes neither a sign nor a leading space, and it reports
        // a number that is too large instead of wrapping it. It stops at the first character it
        // cannot use, so "12a" leaves stop short of end.
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
          return "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most);
        }
        // To CLI11 an empty string from a validator means accepted; other text is the error to
        // show.
        return {};
      },
      "UINT");
}

// A finite decimal number within [least, most]; `above` excludes `least` itself.
CLI::Validator finiteNumber(double least, double most, bool above) {
  return CLI::Validator(
      [least, most, above](std::string& text) -> std::string {
        char* stop = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so a value left by
        // an earlier call would refuse a good number.
        errno = 0;
        const double value = text.empty() ? 0.0 : std::strtod(text.c_str(), &stop);
        // The whole text must be used, so "1.5s" fails. errno catches "1e999", and isfinite
        // catches "inf" and "nan" written out. NaN would pass the range test below, since its
        // comparisons are all false.
        const bool read = !text.empty() && stop == text.c_str() + text.size() && errno == 0 && std::isfinite(value);
        if (!read || value < least || value > most || (above && value == least)) {
          return std::string("expected a finite number ") + (above ? "above " : "from ") + std::to_string(least) +
                 " to " + std::to_string(most);
        }
        return {};
      },
      "NUMBER");
}

}  // namespace

// CLI11 keeps references to the variables given to add_option and add_flag and writes them in
// cli.parse, so each must stay alive until that call is over.
Command parseCommandLine(int argc, const char* const* argv) {
  CLI::App cli{"Busline: drive the city's buses, one mission at a time.", "busline"};
  cli.set_version_flag("--version", "busline 0.1");
  AppOptions options;
  // frames and seconds are parsed into plain numbers and copied to options only when their option
  // was given, so that "no limit" needs no special number.
  std::uint64_t frames = 0;
  double seconds = 0.0;
  cli.add_flag("--headless", options.headless, "Run without a window or sound, as fast as the CPU allows");
  cli.add_option("--data-dir", options.dataDir, "Where the saved game lives (default: ~/.local/share/busline)");
  cli.add_option("--assets", options.assetsDir, "Read level data and configuration from this folder");
  auto* framesOption = cli.add_option("--frames", frames, "Stop after this many frames")
                           ->check(wholeNumber(1, std::numeric_limits<std::uint64_t>::max()));
  // The last argument excludes the lower bound: 0 is refused, 0.5 is accepted.
  auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after this many seconds of running time")
                            ->check(finiteNumber(0.0, std::numeric_limits<double>::max(), true));
  // The upper bound keeps the seed within 32 bits: 4294967295 is accepted, 4294967296 is an error
  // and is not wrapped to 0.
  cli.add_option("--seed", options.seed, "Seed of the random source (default 1)")
      ->check(wholeNumber(0, std::numeric_limits<std::uint32_t>::max()));
  // IsMember compares exactly when it is given no filter, so "UI" is refused. The same goes for
  // the other word lists below, which is why the code after the parse can compare with == and
  // needs no branch for unknown words.
  cli.add_option("--demo", options.demo, "Run a demo scene instead of the game: ui")->check(CLI::IsMember({"ui"}));
  cli.add_option("--log-level", options.logLevel, "debug, info, warn, error or off")
      ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));

  // Stays empty when --consent is absent, and options.consent is then not assigned from it: no
  // answer is kept apart from "no".
  std::string consent;
  std::string analytics = "on";
  cli.add_option("--consent", consent, "Answer the consent question, if it is asked, with yes or no")
      ->check(CLI::IsMember({"yes", "no"}));
  cli.add_flag("--skip-splash", options.skipSplash, "Start without the studio splash");
  cli.add_option("--ads", options.ads, "Test adverts: ready (default), slow (ready after 10 s), none or nofill")
      ->check(CLI::IsMember({"ready", "slow", "none", "nofill"}));
  cli.add_option("--analytics", analytics, "on (default), or off: the analytics check then fails")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--test-advert", options.testAdvert,
                 "Show one test advert as soon as one can show: interstitial, rewarded or banners")
      ->check(CLI::IsMember({"interstitial", "rewarded", "banners"}));

  bool noVsync = false;
  std::string windowSize;
  std::string quality;
  int graphicsMemory = 0;
  cli.add_flag("--offscreen", options.offscreen, "Render without a display (for screenshots)");
  cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
  // The check only tests the text. parseWindowSize is called again after the parse to get the two
  // numbers.
  cli.add_option("--window-size", windowSize, "Window size in points, WIDTHxHEIGHT (default 1280x720)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return parseWindowSize(text) ? std::string() : "expected WIDTHxHEIGHT, each 16 to 16384, e.g. 1280x720";
          },
          "WIDTHxHEIGHT"));
  auto* screenshotOption =
      cli.add_option("--screenshot", options.screenshot, "Save one PNG of the window (with --at), then go on");
  // needs works one way: --at without --screenshot is an error, while --screenshot without --at is
  // not.
  auto* atOption =
      cli.add_option("--at", options.screenshotAtSeconds, "Running time in seconds at which --screenshot is taken")
          ->check(CLI::NonNegativeNumber)
          ->needs(screenshotOption);
  double levelSeconds = 0.0;
  // excludes works both ways, so giving this together with --at is an error in either order.
  // Unlike --seconds, 0 is allowed here: the very start of the level.
  auto* levelTimeOption =
      cli.add_option("--shot-level-time", levelSeconds,
                     "Take --screenshot this many game seconds into the level being played (as the autopilot's "
                     "game_seconds count), instead of --at")
          ->check(finiteNumber(0.0, std::numeric_limits<double>::max(), false))
          ->needs(screenshotOption)
          ->excludes(atOption);
  cli.add_flag("--exit-after-shot", options.exitAfterShot,
               "End the run as soon as --screenshot is saved (an autopilot run cut short there exits 1)")
      ->needs(screenshotOption);
  // The upper bound, 1 << 20, is 1048576 MB, or 1 TiB.
  auto* memoryOption = cli.add_option("--graphics-memory", graphicsMemory,
                                      "Graphics memory in MB to report (default: from the driver, else 1024)")
                           ->check(CLI::Range(1, 1 << 20));
  cli.add_flag("--stats", options.stats,
               "Print the frames' figures (frame time, fps; in a window each pass's draw calls and triangles) as "
               "one JSON line on stderr at exit, and show them in the window (F3)");
  cli.add_option("--quality", quality, "Graphics quality: low, medium or high (default medium)")
      ->check(CLI::IsMember({"low", "medium", "high"}));

  std::string autoplay;
  std::string level;
  // Accepts what content::parseLevelChoice can read, so the check and the conversion after the
  // parse share one grammar.
  const CLI::Validator levelChoice(
      [](std::string& text) -> std::string {
        return content::parseLevelChoice(text) ? std::string() : "expected CHAPTER:LEVEL[:VEHICLE], e.g. 0:1 or 1:2:6";
      },
      "C:L[:V]");
  const CLI::Validator autoplayPlan(
      [](std::string& text) -> std::string {
        return content::parseAutoplayPlan(text)
                   ? std::string()
                   : "expected CHAPTER:LEVEL[:VEHICLE] or CHAPTER:FIRST-LAST[:VEHICLE], e.g. "
                     "0:1, 1:2:6 or 0:1-10";
      },
      "C:L[:V]");
  // The pointer is kept because the options below refer to it: those that shape an autopilot run
  // need it, and those that choose another way into the game exclude it.
  auto* autoplayOption =
      cli.add_option("--autoplay", autoplay,
                     "Play level L of chapter C (or levels A-B, with vehicle V) by itself through the menus, then exit")
          ->check(autoplayPlan);
  std::string autoplayStyle;
  cli.add_option("--autoplay-style", autoplayStyle,
                 "How the autopilot drives: normal (default) or cautious (40 km/h, early brakes, a reaction delay)")
      ->check(CLI::IsMember({"normal", "cautious"}))
      ->needs(autoplayOption);
  std::string autoplayOffers;
  cli.add_option("--autoplay-offers", autoplayOffers,
                 "What the autopilot does with an offer: decline (default, at once) or wait (its countdown runs out)")
      ->check(CLI::IsMember({"decline", "wait"}))
      ->needs(autoplayOption);
  cli.add_flag("--autoplay-crashes", options.autoplayCrashes,
               "The autopilot drives into the level's crash objects, again after each hit, until the health is gone")
      ->needs(autoplayOption);
  cli.add_flag("--autoplay-water", options.autoplayWater,
               "The autopilot leaves the road for the first water it comes near and drives into it (the splash)")
      ->needs(autoplayOption);
  cli.add_option("--level", level, "Open level L of chapter C (with vehicle V) to play")
      ->check(levelChoice)
      ->excludes(autoplayOption);

  auto* replayOption =
      cli.add_option("--replay", options.replay,
                     "Play a recorded run of a level again (DATA_DIR/replays/*.blreplay) and print its summary")
          ->excludes(autoplayOption);
  // The name is looked up at once and CLI11 throws if it is unknown, so --level has to be declared
  // before this line.
  replayOption->excludes("--level");

  // Both ends are included. The limit of 87660 hours is 10 years of 365.25 days of 24 hours.
  cli.add_option("--clock-offset-hours", options.clockOffsetHours,
                 "Run the daily rewards' clock this many hours ahead (for trying out reward days), at most " +
                     std::to_string(kMaxClockOffsetHours) + " (ten years) either way")
      ->check(finiteNumber(-kMaxClockOffsetHours, kMaxClockOffsetHours, false));
  cli.add_flag("--debug-rewards", options.debugRewards, "Show the daily rewards' debug panel");
  cli.add_option("--menu-screen", options.menuScreen,
                 "Open one screen of the main menu through its buttons and stay there (for screenshots): " +
                     std::string(content::MenuTour::kScreens))
      ->excludes(autoplayOption);

  std::filesystem::path prefsDataDir;
  CLI::App* prefs = cli.add_subcommand("prefs", "Print every saved key with its type and value as JSON");
  prefs->add_option("--data-dir", prefsDataDir, "Where the saved game lives");
  // Stays empty when not given and is passed on like that; only the prefs directory gets its
  // default in this function.
  std::filesystem::path checkAssets;
  CLI::App* levels = cli.add_subcommand("levels", "Work with the level files");
  // Makes a bare "busline levels" a parse error, which ends with the help text and exit code 2.
  levels->require_subcommand(1);
  CLI::App* check = levels->add_subcommand(
      "check", "Check every chapter file and the vehicles, print each problem, exit 1 when there is one");
  check->add_option("--assets", checkAssets, "The assets folder to check (default: the game's own)");

  // Help and version requests arrive as exceptions derived from ParseError, so their handlers must
  // stand first. Below the general one they would never run, and "--help" would exit with 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return ExitNow{0, cli.help()};
  } catch (const CLI::CallForVersion&) {
    return ExitNow{0, "busline 0.1\n"};
  } catch (const CLI::ParseError& error) {
    return ExitNow{2, std::string(error.what()) + "\n\n" + cli.help()};
  }

  if (!consent.empty()) options.consent = consent == "yes";
  options.analytics = analytics == "on";
  // The subcommands return before the checks on game options, so those cannot stop them.
  if (prefs->parsed()) return PrintPrefs{prefsDataDir.empty() ? defaultDataDir() : prefsDataDir};
  if (check->parsed()) return CheckLevels{checkAssets};
  // This conflict is tested by hand, after the parse, so that the message can give the reason and
  // what to drop.
  if (options.headless && (options.offscreen || !options.screenshot.empty())) {
    return ExitNow{2, "--headless draws nothing: --offscreen and --screenshot need a window (drop --headless)\n"};
  }
  options.vsync = !noVsync;
  // Without --window-size the text is empty, the parse gives nothing, and the size already in
  // options stands.
  if (const auto size = parseWindowSize(windowSize)) {
    options.windowWidth = size->first;
    options.windowHeight = size->second;
  }
  // count() tells "not given" from a given number; a plain 0 in options would hide that the driver
  // should be asked.
  if (memoryOption->count() > 0) options.graphicsMemoryMB = graphicsMemory;
  if (levelTimeOption->count() > 0) options.screenshotLevelSeconds = levelSeconds;
  // Maps low, medium and high to 0, 1 and 2. The last case needs no test of its own, since the
  // check let no fourth word through.
  if (!quality.empty()) options.qualityLevel = quality == "low" ? 0 : quality == "medium" ? 1 : 2;
  if (const auto plan = content::parseAutoplayPlan(autoplay)) {
    options.autoplay = plan->first;
    options.autoplayLastLevel = plan->lastLevel;
    // Nobody sits at an autopilot run to answer the consent question: unless told otherwise it refuses, the answer
    // that shares nothing.
    if (!options.consent) options.consent = false;
    // The style and the offers both need --autoplay, so they are read only in this branch. When
    // either was not given, value_or supplies the default its help text promises.
    options.autoplayStyle = content::parseDrivingStyle(autoplayStyle).value_or(content::DrivingStyle::Normal);
    options.autoplayOffers = content::parseOfferAnswer(autoplayOffers).value_or(content::OfferAnswer::Decline);
  }
  // The text has already passed levelChoice, which calls this same parser.
  if (!level.empty()) options.level = content::parseLevelChoice(level);
  if (framesOption->count() > 0) options.frames = frames;
  if (secondsOption->count() > 0) options.seconds = seconds;
  // Filled in last, so the environment is consulted only when no directory was given.
  if (options.dataDir.empty()) options.dataDir = defaultDataDir();
  return RunGame{options};
}

}  // namespace bl::app
