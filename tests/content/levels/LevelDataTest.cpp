#include <gtest/gtest.h>

#include <fstream>

#include "content/levels/LevelData.h"
#include "tests/support/TempDir.h"

namespace bl::content {
namespace {

constexpr const char* kGoodLevel = R"({"timeLimit": 180, "objective": "Park at the bus station.",
  "spawn": {"position": [0, 0, 0], "yawDegrees": 90},
  "destination": {"position": [100, 0, 20], "size": [5, 14]},
  "stops": [{"position": [50, 0, 0]}],
  "route": [[0, 0], [50, 0], [100, 20]]})";

std::string chapterWith(const std::string& level) {
  return R"({"chapter": 0, "environment": {"name": "Harbour City", "size": [400, 400],
    "roads": [{"points": [[0, 0], [100, 0]], "width": 10}]}, "levels": [)" +
         std::string(kGoodLevel) + "," + level + "]}";
}

TEST(LevelDataTest, ReadsAChapter) {
  auto chapter = parseChapter(chapterWith(kGoodLevel), "levels/chapter0.json");
  ASSERT_TRUE(chapter.ok()) << chapter.error();
  const ChapterData& c = chapter.value();
  EXPECT_EQ(c.environment.name, "Harbour City");
  ASSERT_EQ(c.levels.size(), 2u);
  EXPECT_EQ(c.levels[1].number, 2);
  EXPECT_FLOAT_EQ(c.levels[0].timeLimitSeconds, 180.0f);
  EXPECT_FLOAT_EQ(c.levels[0].spawn.yawDegrees, 90.0f);
  EXPECT_EQ(c.levels[0].destination.pose.position, glm::vec3(100, 0, 20));
  EXPECT_EQ(c.levels[0].stops.size(), 1u);
  EXPECT_EQ(c.levels[0].route.size(), 3u);
}

TEST(LevelDataTest, BadDataNamesTheFileTheLevelAndTheField) {
  struct Case {
    std::string level;
    std::string message;
  };
  const Case cases[] = {
      {R"({"objective": "x", "spawn": {"position": [0,0,0]}, "destination": {"position": [1,0,1]}, "route": [[0,0],[1,1]]})",
       R"(levels/chapter0.json: level 2: "timeLimit" is missing)"},
      {R"({"timeLimit": "long", "objective": "x"})", R"(levels/chapter0.json: level 2: "timeLimit" must be a number)"},
      {R"({"timeLimit": 60, "objective": "x", "spawn": {"position": [0,0,0]}, "route": [[0,0],[1,1]]})",
       R"(levels/chapter0.json: level 2: "destination" is missing)"},
      {R"({"timeLimit": 60, "objective": "x", "spawn": {"position": [0,0]}, "destination": {"position": [1,0,1]}})",
       R"(levels/chapter0.json: level 2: "spawn": "position" must be a list of 3 numbers)"},
      {R"({"timeLimit": 60, "objective": "x", "spawn": {"position": [0,0,0]}, "destination": {"position": [1,0,1], "size": [0, 3]}, "route": [[0,0],[1,1]]})",
       R"(levels/chapter0.json: level 2: "destination": "size" must be positive)"},
      {R"({"timeLimit": 60, "objective": "x", "spawn": {"position": [0,0,0]}, "destination": {"position": [1,0,1]}, "route": [[0,0]]})",
       R"(levels/chapter0.json: level 2: "route" must be a list of at least 2 points)"},
  };
  for (const Case& c : cases) {
    auto chapter = parseChapter(chapterWith(c.level), "levels/chapter0.json");
    ASSERT_FALSE(chapter.ok()) << c.message;
    EXPECT_EQ(chapter.error(), c.message);
  }
  EXPECT_EQ(parseChapter("{", "levels/chapter1.json").error(), "levels/chapter1.json: not valid JSON");
  EXPECT_EQ(loadChapter("/nonexistent", 3).error(), "levels/chapter3.json: cannot be read from /nonexistent");
}

TEST(LevelDataTest, ReadsTheEnvironmentsLandmarksWaterAndRevivePoints) {
  const std::string level = std::string(kGoodLevel).substr(0, std::string(kGoodLevel).size() - 1) +
                            R"(, "revive": {"position": [5, 0, 6], "yawDegrees": 180}})";
  const std::string text = R"({"chapter": 1, "environment": {"name": "Pass", "theme": "mountain", "size": [900, 900],
    "roads": [{"points": [[0, 0], [100, 0]]}], "water": [{"points": [[0, 50], [100, 50]], "width": 30}],
    "areas": [{"kind": "quarry", "position": [10, 0, 20], "yawDegrees": 90, "size": [80, 70]}]},
    "levels": [)" + level + "," + level + "," + level + "]}";
  auto chapter = parseChapter(text, "levels/chapter1.json");
  ASSERT_TRUE(chapter.ok()) << chapter.error();
  const EnvironmentData& e = chapter.value().environment;
  EXPECT_EQ(e.theme, Theme::Mountain);
  ASSERT_EQ(e.water.size(), 1u);
  EXPECT_FLOAT_EQ(e.water[0].widthMetres, 30.0f);
  ASSERT_EQ(e.areas.size(), 1u);
  EXPECT_EQ(e.areas[0].kind, AreaKind::Quarry);
  EXPECT_EQ(areaKindName(e.areas[0].kind), "quarry");
  ASSERT_TRUE(chapter.value().levels[2].revive.has_value());
  EXPECT_FLOAT_EQ(chapter.value().levels[2].revive->yawDegrees, 180.0f);
}

TEST(LevelDataTest, BadEnvironmentsAndMissingRevivePointsAreNamed) {
  const std::string road = R"("roads": [{"points": [[0, 0], [100, 0]]}])";
  const std::string levels = std::string(R"("levels": [)") + kGoodLevel + "]";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {R"({"chapter": 0, "environment": {"name": "A", "theme": "moon", "size": [400, 400], )" + road + "}, " + levels + "}",
       R"(levels/chapter0.json: "environment": "theme" must be "city" or "mountain")"},
      {R"({"chapter": 0, "environment": {"name": "A", "size": [20, 400], )" + road + "}, " + levels + "}",
       R"(levels/chapter0.json: "environment": "size" must be at least 50 metres each way)"},
      {R"({"chapter": 0, "environment": {"name": "A", "size": [400, 400], )" + road +
           R"(, "areas": [{"kind": "castle", "position": [0, 0, 0], "size": [10, 10]}]}, )" + levels + "}",
       R"(levels/chapter0.json: "environment": area 1: "kind" must be one of depot, station, airport, port, barracks, fuel, park, village, quarry, camp, lodge, trailhead)"},
      {R"({"chapter": 0, "environment": {"name": "A", "size": [400, 400], )" + road +
           R"(, "water": [{"points": [[0, 0], [1, 1]], "width": -3}]}, )" + levels + "}",
       R"(levels/chapter0.json: "environment": water 1: "width" must be positive)"},
      {R"({"chapter": 0.5, "environment": {"name": "A", "size": [400, 400], )" + road + "}, " + levels + "}",
       R"(levels/chapter0.json: "chapter" must be a whole number)"},
      {R"({"chapter": 0, "environment": {"name": "A", "size": [400, 400], )" + road + R"(}, "levels": [)" + kGoodLevel + "," +
           kGoodLevel + "," + kGoodLevel + "]}",
       R"(levels/chapter0.json: level 3: "revive" is missing)"},
  };
  for (const Case& c : cases) {
    auto chapter = parseChapter(c.text, "levels/chapter0.json");
    ASSERT_FALSE(chapter.ok()) << c.message;
    EXPECT_EQ(chapter.error(), c.message);
  }
}

TEST(LevelDataTest, LoadsChaptersInOrderUntilTheFirstMissingFile) {
  test::TempDir assets;
  std::filesystem::create_directories(assets.path() / "levels");
  auto write = [&](int file, int number) {
    std::ofstream(assets.path() / ("levels/chapter" + std::to_string(file) + ".json"))
        << R"({"chapter": )" << number << R"(, "environment": {"name": "A", "size": [400, 400],
              "roads": [{"points": [[0, 0], [100, 0]]}]}, "levels": [)" << kGoodLevel << "]}";
  };
  EXPECT_EQ(loadChapters(assets.path()).error(), "levels/chapter0.json: cannot be read from " + assets.path().string());
  write(0, 0);
  write(1, 1);
  write(3, 3);  // after a gap: not a chapter of the game
  auto chapters = loadChapters(assets.path());
  ASSERT_TRUE(chapters.ok()) << chapters.error();
  EXPECT_EQ(chapters.value().size(), 2u);
  write(1, 4);
  EXPECT_EQ(loadChapters(assets.path()).error(), R"(levels/chapter1.json: "chapter" is 4, expected 1)");
}

}  // namespace
}  // namespace bl::content
