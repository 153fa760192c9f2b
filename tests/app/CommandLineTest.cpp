/*
 * Feeds argument lists to parseCommandLine and checks which alternative of the returned Command
 * comes back. Accepted input gives RunGame, PrintPrefs or CheckLevels with its options filled in,
 * while bad input and the help option give ExitNow with an exit code and the usage text. The
 * tables of bad input cover unknown options, missing or unusable values, and options that make no
 * sense without another one. The remaining tests check the values and defaults that accepted
 * options produce.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace bl::app {
namespace {

// Puts a program name in front, as argv[0] would be, so the tests list just the real arguments.
// The vector is taken by value, which leaves the callers' constant case tables unchanged. No null
// pointer follows the last argument, so parsing has to stop at the count.
Command parse(std::vector<const char*> args) {
  args.insert(args.begin(), "busline");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, BadInputExitsTwoWithTheUsageAndHelpExitsZero) {
  struct Case {
    std::vector<const char*> args;
    int exitCode;
  };
  const Case cases[] = {
      {{"--no-such-option"}, 2},
      {{"--frames", "-3"}, 2},
      {{"--frames"}, 2},
      {{"--help"}, 0},
      {{"prefs", "--bogus"}, 2},
      {{"--demo", "nope"}, 2},
      {{"--autoplay", "0:1", "--autoplay-style", "reckless"}, 2},
      {{"--autoplay-style", "cautious"}, 2},                                  // a style for no autopilot
      {{"--shot-level-time", "3"}, 2},                                        // a moment for no screenshot
      {{"--shot-level-time", "3", "--screenshot", "a.png", "--at", "2"}, 2},  // two moments for one
      {{"--shot-level-time", "-1", "--screenshot", "a.png"}, 2},
      {{"--shot-level-time", "nan", "--screenshot", "a.png"}, 2},
      {{"--exit-after-shot"}, 2},  // no screenshot to end at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Command command = parse(c.args);
    // The pointer is null when the parser accepted the input, and the assertion then ends the test
    // before the pointer is used.
    const auto* exitNow = std::get_if<ExitNow>(&command);
    ASSERT_NE(exitNow, nullptr);
    EXPECT_EQ(exitNow->exitCode, c.exitCode);
    EXPECT_NE(exitNow->text.find("--data-dir"), std::string::npos) << "the usage is printed";
  }
}

// Values that parse as numbers but mean nothing, or do not fit, are bad input like any other.
TEST(CommandLineTest, NumbersThatAreNotUsableExitTwoWithTheUsage) {
  // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
  // 64-bit integer holds, and 4294967296 is 2^32, one more than fits in 32 bits. 1e400 is beyond
  // the range of a double, and 87661 is one hour over the ten-year offset that a later test
  // accepts.
  const std::vector<std::vector<const char*>> cases = {
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--frames", "18446744073709551616"},
      {"--frames", "99999999999999999999999"},
      {"--clock-offset-hours", "nan"},
      {"--clock-offset-hours", "inf"},
      {"--clock-offset-hours", "-inf"},
      {"--clock-offset-hours", "1e400"},
      {"--clock-offset-hours", "87661"},
      {"--clock-offset-hours", "-87661"},
      {"--seed", ""},
      {"--seed", "4294967296"},
  };
  for (const auto& args : cases) {
    // Reads two elements without checking the size, so a case added to this table needs both an
    // option and a value.
    SCOPED_TRACE(std::string(args[0]) + " " + args[1]);
    const Command command = parse(args);
    const auto* exitNow = std::get_if<ExitNow>(&command);
    // Records the failure and moves on, so one wrongly accepted value does not hide the results of
    // the cases after it.
    if (exitNow == nullptr) {
      ADD_FAILURE() << "accepted";
      continue;
    }
    EXPECT_EQ(exitNow->exitCode, 2);
    EXPECT_NE(exitNow->text.find("--data-dir"), std::string::npos) << "the usage is printed";
  }
}

TEST(CommandLineTest, TheClockOffsetGoesUpToTenYearsEitherWay) {
  // Ten years of 365.25 days are 10 * 365.25 * 24 = 87660 hours, and the limit itself is accepted
  // in both directions.
  for (const double hours : {87660.0, -87660.0, 25.5}) {
    // The string is named so that the pointer handed to parse stays valid during the call. Six
    // decimals write these values exactly, 25.5 as 25.500000, so the comparison below can be
    // exact.
    const std::string text = std::to_string(hours);
    const Command command = parse({"--clock-offset-hours", text.c_str()});
    ASSERT_TRUE(std::holds_alternative<RunGame>(command)) << text;
    EXPECT_EQ(std::get<RunGame>(command).options.clockOffsetHours, hours);
  }
}

TEST(CommandLineTest, GameOptionsAndThePrefsCommand) {
  const Command run = parse({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--seed", "7", "--demo", "ui"});
  // Refers into run, which must therefore stay a named variable; a reference into a temporary
  // Command would dangle after this statement.
  const auto& options = std::get<RunGame>(run).options;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames.value(), 120u);
  EXPECT_FALSE(options.seconds.has_value());
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.demo, "ui");

  // The first command line gave no style, so this is the default.
  EXPECT_EQ(options.autoplayStyle, content::DrivingStyle::Normal);
  const Command cautious = parse({"--headless", "--autoplay", "0:1-10", "--autoplay-style", "cautious"});
  EXPECT_EQ(std::get<RunGame>(cautious).options.autoplayStyle, content::DrivingStyle::Cautious);
  // Neither the answer to offers nor crashes were mentioned on this command line, so both checks
  // are of defaults.
  EXPECT_EQ(std::get<RunGame>(cautious).options.autoplayOffers, content::OfferAnswer::Decline);
  EXPECT_FALSE(std::get<RunGame>(cautious).options.autoplayCrashes);
  const Command crashes = parse({"--autoplay", "0:4", "--autoplay-offers", "wait", "--autoplay-crashes"});
  EXPECT_EQ(std::get<RunGame>(crashes).options.autoplayOffers, content::OfferAnswer::Wait);
  EXPECT_TRUE(std::get<RunGame>(crashes).options.autoplayCrashes);
  EXPECT_FALSE(std::get<RunGame>(crashes).options.autoplayWater);
  EXPECT_TRUE(std::get<RunGame>(parse({"--autoplay", "1:6", "--autoplay-water"})).options.autoplayWater);

  EXPECT_FALSE(options.screenshotLevelSeconds.has_value());
  const Command shot = parse({"--screenshot", "a.png", "--shot-level-time", "12.5"});
  // Comparing the optional with a number checks presence as well, since an empty optional equals
  // no number.
  EXPECT_EQ(std::get<RunGame>(shot).options.screenshotLevelSeconds, 12.5);
  EXPECT_FALSE(std::get<RunGame>(shot).options.exitAfterShot);
  EXPECT_TRUE(std::get<RunGame>(parse({"--screenshot", "a.png", "--exit-after-shot"})).options.exitAfterShot);

  const Command prefs = parse({"prefs", "--data-dir", "/tmp/d"});
  EXPECT_EQ(std::get<PrintPrefs>(prefs).dataDir, "/tmp/d");
}

TEST(CommandLineTest, TheLevelCheckerTakesAnAssetsFolder) {
  EXPECT_EQ(std::get<CheckLevels>(parse({"levels", "check", "--assets", "/tmp/mod"})).assetsDir, "/tmp/mod");
  EXPECT_TRUE(std::get<CheckLevels>(parse({"levels", "check"})).assetsDir.empty()) << "the game's own";
  // Bad input prints the usage of what was asked for.
  for (const auto& [args, usage] : {std::pair{std::vector<const char*>{"levels"}, "check"},
                                    std::pair{std::vector<const char*>{"levels", "check", "--bogus"}, "--assets"}}) {
    const Command command = parse(args);
    const auto* exitNow = std::get_if<ExitNow>(&command);
    ASSERT_NE(exitNow, nullptr);
    EXPECT_EQ(exitNow->exitCode, 2);
    // The bare levels command must answer with text naming check, the word it lacks, while a bad
    // option after check must bring up text naming --assets.
    EXPECT_NE(exitNow->text.find(usage), std::string::npos) << exitNow->text;
  }
}

}  // namespace
}  // namespace bl::app

namespace bl::app {
namespace {

TEST(CommandLineTest, TheAutopilotAnswersTheConsentQuestionWithNoUnlessToldOtherwise) {
  const struct {
    std::vector<const char*> args;
    std::optional<bool> consent;
  } cases[] = {
      {{"--headless", "--autoplay", "0:1"}, false},
      {{"--headless", "--autoplay", "0:1", "--consent", "yes"}, true},
      {{"--headless"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const Command command = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<RunGame>(command));
    // Compares optionals, so an answer of no and no answer at all are different results: the
    // autopilot yields false, while a plain headless run leaves the value empty.
    EXPECT_EQ(std::get<RunGame>(command).options.consent, c.consent);
  }
}

}  // namespace
}  // namespace bl::app
