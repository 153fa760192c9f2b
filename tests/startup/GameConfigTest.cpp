// The configuration file: the shipped one is clean, and every bad value names the file and the key and keeps a safe
// default while the rest of the file still counts.

#include <gtest/gtest.h>

#include <fstream>

#include "startup/GameConfig.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

// Looks for a part of a message, so tests pin the file, the key or a phrase without fixing the
// whole wording.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const std::string& problem : problems) {
    if (problem.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(GameConfigTest, ShippedConfigurationLoadsWithoutProblems) {
  const GameConfigLoad load = loadGameConfig(std::filesystem::path(BUSLINE_SOURCE_ASSETS) / "config.json");
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(load.problems.empty()) << load.problems.front();
  EXPECT_FALSE(load.config.packageIdentifier.empty());
  EXPECT_FALSE(load.config.privacyPolicyLink.empty());
  EXPECT_FALSE(load.config.termsLink.empty());
  EXPECT_FALSE(load.config.supportEmail.empty());
  EXPECT_EQ(load.config.promotedGames.size(), 3u);
  EXPECT_EQ(load.config.studioGames.size(), 4u);
}

TEST(GameConfigTest, BadValuesNameFileAndKeyAndKeepTheirDefault) {
  // Each case holds one bad value, the start of the message expected for it, and a test that the
  // field kept its default. An empty key marks input that falls back to the default without any
  // message.
  struct Case {
    const char* json;
    const char* key;
    std::function<bool(const GameConfig&)> keptDefault;
  };
  const Case cases[] = {
      {R"({"links": {"privacyPolicy": "file:///etc/passwd"}})", "\"links.privacyPolicy\"",
       [](const GameConfig& c) { return c.privacyPolicyLink.empty(); }},
      {R"({"links": {"terms": "https://x.example/a b"}})", "\"links.terms\"",
       [](const GameConfig& c) { return c.termsLink.empty(); }},
      {R"({"links": {"rate": "--help"}})", "\"links.rate\"", [](const GameConfig& c) { return c.rateLink.empty(); }},
      {R"({"links": {"moreGames": 7}})", "\"links.moreGames\"",
       [](const GameConfig& c) { return c.moreGamesLink.empty(); }},
      {R"({"packageIdentifier": "com.example;rm -rf"})", "\"packageIdentifier\"",
       [](const GameConfig& c) { return c.packageIdentifier.empty(); }},
      {R"({"supportEmail": "a@b.example?cc=c@d.example"})", "\"supportEmail\"",
       [](const GameConfig& c) { return c.supportEmail.empty(); }},
      {R"({"productName": ""})", "", [](const GameConfig& c) { return c.productName == "Busline"; }},
      {R"({"splash": {"krvSplash": "yes"}})", "\"splash.krvSplash\"",
       [](const GameConfig& c) { return !c.splash.krvSplash; }},
      {R"({"splash": true})", "\"splash\"", [](const GameConfig& c) { return !c.splash.ormelSplash; }},
      {R"x({"studioGames": ["https://a.example/1", "javascript:alert(1)", "https://a.example/3"]})x",
       "\"studioGames[1]\"",
       [](const GameConfig& c) {
         // A rejected entry becomes an empty string instead of being removed, so the third link
         // keeps index 2.
         return c.studioGames == std::vector<std::string>{"https://a.example/1", "", "https://a.example/3"};
       }},
      {R"({"promotedGames": [{"name": "Fendrix", "storePage": "http://a.example"}]})", "\"promotedGames[0].storePage\"",
       [](const GameConfig& c) { return c.promotedGames.size() == 1 && c.promotedGames[0].name == "Fendrix"; }},
      {R"({"linsk": {}})", "\"linsk\": unknown key", [](const GameConfig&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const GameConfigLoad load = parseGameConfig(c.json, "mods/config.json");
    EXPECT_TRUE(c.keptDefault(load.config));
    // An empty product name is the one case here that reports nothing: the name simply stays
    // Busline.
    if (*c.key == '\0') {
      EXPECT_TRUE(load.problems.empty());
      continue;
    }
    // Exactly one problem per bad value; a second message would mean that one mistake was reported
    // twice or that a good value was refused.
    ASSERT_EQ(load.problems.size(), 1u);
    // The file name is only a label passed in with the text, and the message has to begin its key
    // part directly after it, as in mods/config.json: "links.rate".
    EXPECT_TRUE(mentions(load.problems, "mods/config.json: " + std::string(c.key))) << load.problems[0];
  }
}

TEST(GameConfigTest, ABadKeyDoesNotCostTheRestOfTheFile) {
  const GameConfigLoad load = parseGameConfig(
      R"({"links": {"rate": "ftp://x", "terms": "https://busline.example/terms"}, "splash": {"merixSplash": true}})",
      "config.json");
  // Only the ftp link is refused. Its neighbour in the same object and the splash flag in a later
  // one are still read.
  EXPECT_EQ(load.problems.size(), 1u);
  EXPECT_EQ(load.config.termsLink, "https://busline.example/terms");
  EXPECT_TRUE(load.config.splash.merixSplash);
}

TEST(GameConfigTest, UnreadableOrBrokenFilesGiveEveryDefault) {
  test::TempDir dir;
  // The directory is still empty here, so this is the case of a missing file, reported with its
  // full path.
  const auto missing = loadGameConfig(dir.path() / "config.json");
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_TRUE(mentions(missing.problems, (dir.path() / "config.json").string()));

  {
    // The inner block closes the stream, which flushes the text to disk before the file is loaded
    // below.
    std::ofstream broken(dir.path() / "config.json");
    broken << R"({"links": {"rate": )";
  }
  const auto bad = loadGameConfig(dir.path() / "config.json");
  ASSERT_EQ(bad.problems.size(), 1u);
  EXPECT_TRUE(mentions(bad.problems, "config.json: not valid JSON"));
  EXPECT_TRUE(bad.config.rateLink.empty());
  EXPECT_EQ(bad.config.productName, "Busline");

  // Valid JSON, but an array at the top level, so it fails on its shape and not on its syntax.
  const auto notObject = parseGameConfig("[1, 2]", "config.json");
  EXPECT_TRUE(mentions(notObject.problems, "must hold a JSON object"));
}

TEST(GameConfigTest, OverflowingNumbersAndDeepNestingGiveEveryDefaultAndNameTheKey) {
  struct Case {
    std::string json;
    std::string problem;
  };
  // The first two numbers lie beyond the range of a double, which ends near 1.8e308, and must be
  // reported as errors with their key. The third nests 100,000 arrays, and its expected text stops
  // after splash[0][0] so that the test does not depend on how the rest of the path is written.
  const Case cases[] = {
      {R"({"links": {"rate": 1e400}})",
       R"(mods/config.json: not valid JSON ("links.rate": number overflow parsing '1e400'))"},
      {R"({"splash": {"krvSplash": true}, "studioGames": [-1e999]})",
       R"(mods/config.json: not valid JSON ("studioGames[0]": number overflow parsing '-1e999'))"},
      {R"({"splash": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}",
       R"(mods/config.json: not valid JSON ("splash[0][0])"},
  };
  for (const Case& c : cases) {
    // The nested case is over 200,000 characters long, so only its beginning goes into the trace.
    SCOPED_TRACE(c.json.substr(0, 60));
    const GameConfigLoad load = parseGameConfig(c.json, "mods/config.json");
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_TRUE(mentions(load.problems, c.problem)) << load.problems[0];
    EXPECT_TRUE(mentions(load.problems, "every default kept"));
    // In the second case krvSplash is true and stands before the bad number, yet it ends up false:
    // a syntax or overflow error discards the whole file, unlike a single value of the wrong kind.
    EXPECT_FALSE(load.config.splash.krvSplash);
    EXPECT_EQ(load.config.productName, "Busline");
  }
}

}  // namespace
}  // namespace bl
