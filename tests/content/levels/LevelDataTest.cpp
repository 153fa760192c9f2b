#include <gtest/gtest.h>

#include "content/levels/LevelData.h"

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

}  // namespace
}  // namespace bl::content
