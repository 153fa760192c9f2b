// The hazard kinds of a level's "missions" list: read into their structs, and every bad field named.

#include <gtest/gtest.h>

#include "content/levels/LevelData.h"

namespace bl::content {
namespace {

// Wraps a "missions" list in a chapter of one level. The text goes in as it is, so a case can hold
// entries of the wrong type, but it must bring its own square brackets; the tail then closes the
// level, the list of levels and the chapter. The 400 by 400 ground is where the 200 metres each
// side of the centre in the messages below come from.
std::string chapterWithMissions(const std::string& missions) {
  return R"({"chapter": 1, "environment": {"name": "Pass", "size": [400, 400],
    "roads": [{"points": [[0, 0], [100, 0]], "width": 10}]}, "levels": [
    {"timeLimit": 60, "objective": "x", "spawn": {"position": [0, 0, 0]}, "destination": {"position": [90, 0, 0]},
     "route": [[0, 0], [90, 0]], "missions": )" +
         missions + "}]}";
}

TEST(HazardMissionDataTest, ReadsEveryHazardKind) {
  auto chapter = parseChapter(chapterWithMissions(R"([
      {"kind": "landslide", "trigger": [10, 0], "yawDegrees": 90, "rocks": [20, 5], "warning": [15, 6],
       "clear": [60, 0]},
      {"kind": "stoneFall", "trigger": [30, 0], "stones": [32, 2]},
      {"kind": "water", "position": [50, 30], "size": [20, 8], "yawDegrees": 10},
      {"kind": "pedestrian", "from": [70, -8], "to": [70, 8], "animated": true},
      {"kind": "pedestrian", "from": [80, -8], "to": [80, 8]}])"),
                              "levels/chapter1.json");
  ASSERT_TRUE(chapter.ok()) << chapter.error();
  const auto& entries = chapter.value().levels[0].missionEntries;
  // The size is asserted before any entry is indexed, so a short list ends the test here instead
  // of reading past its end.
  ASSERT_EQ(entries.size(), 5u);
  // std::get throws if the entry holds another struct, so these lines also check that each "kind"
  // became its own type and that the entries kept their order in the file.
  const auto& slide = std::get<LandslideMission>(entries[0]);
  EXPECT_EQ(slide.trigger, glm::vec2(10, 0));
  EXPECT_FLOAT_EQ(slide.yawDegrees, 90.0f);
  EXPECT_EQ(slide.rocks, glm::vec2(20, 5));
  EXPECT_EQ(slide.warning, glm::vec2(15, 6));
  EXPECT_EQ(slide.clear, glm::vec2(60, 0));
  EXPECT_EQ(std::get<StoneFallMission>(entries[1]).stones, glm::vec2(32, 2));
  EXPECT_EQ(std::get<WaterMission>(entries[2]).size, glm::vec2(20, 8));
  EXPECT_TRUE(std::get<PedestrianMission>(entries[3]).animated);
  // The fifth entry leaves "animated" out, so this pins the default of false.
  EXPECT_FALSE(std::get<PedestrianMission>(entries[4]).animated);
}

TEST(HazardMissionDataTest, BadHazardFieldsNameTheFileTheLevelTheEntryAndTheField) {
  struct Case {
    const char* missions;
    const char* message;
  };
  // Entries count from 0: the water entry before {"kind": 3} is good, so the message says [1]. A
  // pedestrian from [1, 1] to [1, 1.5] walks 0.5 metres, under the least of 1; the next one walks
  // 8 metres, passes that check and is refused for "animated". The landslide without "clear" has
  // no "yawDegrees" either and gets no message for it, as the yaw is optional.
  const Case cases[] = {
      {R"([{"kind": "quicksand"}])", R"("missions"[0]: "kind" "quicksand" is unknown)"},
      {R"([{"trigger": [1, 1]}])", R"("missions"[0]: "kind" is missing)"},
      {R"([7])", R"("missions"[0]: must be an object)"},
      {R"([{"kind": "water", "position": [1, 1], "size": [20, 8]}, {"kind": 3}])",
       R"("missions"[1]: "kind" must be a string)"},
      {R"([{"kind": "landslide", "trigger": [10, 0], "rocks": [20, 5], "warning": [15, 6]}])",
       R"("missions"[0]: "clear" is missing)"},
      {R"([{"kind": "landslide", "trigger": [10], "rocks": [20, 5], "warning": [15, 6], "clear": [1, 1]}])",
       R"("missions"[0]: "trigger" must be a list of 2 numbers)"},
      {R"([{"kind": "landslide", "trigger": [10, 0], "yawDegrees": 400, "rocks": [1, 1], "warning": [1, 1],
            "clear": [1, 1]}])",
       R"("missions"[0]: "yawDegrees" must be between -360 and 360)"},
      {R"([{"kind": "stoneFall", "trigger": [10, 0], "stones": [900, 0]}])",
       R"("missions"[0]: "stones" must lie within the ground (x and z within 200 and 200 metres of the centre))"},
      {R"([{"kind": "water", "position": [1, 1]}])", R"("missions"[0]: "size" is missing)"},
      {R"([{"kind": "water", "position": [1, 1], "size": [0, 8]}])", R"("missions"[0]: "size" must be positive)"},
      {R"([{"kind": "pedestrian", "from": [1, 1], "to": [1, 1.5]}])",
       R"("missions"[0]: "to" must be 1 to 60 metres from "from")"},
      {R"([{"kind": "pedestrian", "from": [1, 1], "to": [1, 9], "animated": "yes"}])",
       R"("missions"[0]: "animated" must be true or false)"},
  };
  for (const Case& c : cases) {
    auto chapter = parseChapter(chapterWithMissions(c.missions), "levels/chapter1.json");
    ASSERT_FALSE(chapter.ok()) << c.message;
    // The whole text is compared, so rewording a message in the loader means changing it here too.
    EXPECT_EQ(chapter.error(), std::string("levels/chapter1.json: level 1: ") + c.message);
  }
}

}  // namespace
}  // namespace bl::content
