// A level's "missions" list: typed entries for the fuel, crash, barrier and checkpoint kinds, and messages that name
// the entry and the field.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "content/levels/LevelData.h"

namespace bl::content {
namespace {

// Parses small chapter texts through parseChapter and checks what becomes of a level's missions.
// The function below puts the caller's array into an otherwise complete chapter, so what varies
// from case to case is the list itself. The argument goes in as raw text and must be a whole JSON
// array. The world is 400 by 400 metres and holds one level, and the expected messages count on
// both: they speak of level 1 and of ground reaching 200 metres from the centre.
std::string chapterWithMissions(const std::string& missions) {
  return R"({"chapter": 0, "environment": {"name": "Harbour City", "size": [400, 400],
    "roads": [{"points": [[0, 0], [100, 0]], "width": 10}]}, "levels": [{"timeLimit": 180, "objective": "x",
    "spawn": {"position": [0, 0, 0]}, "destination": {"position": [100, 0, 20]}, "route": [[0, 0], [100, 20]],
    "missions": )" +
         missions + "}]}";
}

TEST(MissionDataTest, ReadsEachKindIntoItsEntry) {
  auto chapter = parseChapter(chapterWithMissions(R"([
      {"kind": "fuelStation", "pose": {"position": [10, 0, 20], "yawDegrees": 90}},
      {"kind": "crashObject", "shape": "parkedCar", "pose": {"position": [5, 0, 5]}},
      {"kind": "barrier", "style": "lever", "width": 12, "pose": {"position": [40, 0, 0]}},
      {"kind": "barrier", "pose": {"position": [60, 0, 0]}},
      {"kind": "checkpointMarker", "pose": {"position": [70, 0, 0]}}])"),
                              "levels/chapter0.json");
  ASSERT_TRUE(chapter.ok()) << chapter.error();
  const auto& entries = chapter.value().levels[0].missionEntries;
  ASSERT_EQ(entries.size(), 5u);
  // std::get throws when the variant holds another alternative, so each of these reads also checks
  // the entry's type. The indexes check that entries keep the order of the file.
  EXPECT_EQ(std::get<FuelStationMission>(entries[0]).pose.position, glm::vec3(10, 0, 20));
  EXPECT_FLOAT_EQ(std::get<FuelStationMission>(entries[0]).pose.yawDegrees, 90.0f);
  EXPECT_EQ(std::get<CrashObjectMission>(entries[1]).shape, CrashShape::ParkedCar);
  EXPECT_EQ(std::get<BarrierMission>(entries[2]).style, BarrierStyle::Lever);
  EXPECT_FLOAT_EQ(std::get<BarrierMission>(entries[2]).widthMetres, 12.0f);
  // This entry gives neither a style nor a width; the style is the default looked at here.
  EXPECT_EQ(std::get<BarrierMission>(entries[3]).style, BarrierStyle::Gate) << "the default";
  EXPECT_TRUE(std::holds_alternative<CheckpointMarkerMission>(entries[4]));
}

TEST(MissionDataTest, BadEntriesNameTheLevelTheEntryAndTheField) {
  struct Case {
    const char* missions;
    const char* message;
  };
  // Entries count from 0, while the level in the message counts from 1. The case with two entries
  // starts with a good one, so the message must carry the index of the faulty entry, 1. Its x of
  // 900 lies outside the ground, which ends at 400 / 2 = 200.
  const Case cases[] = {
      {R"([{"kind": "foo"}])", R"("missions"[0]: "kind" "foo" is unknown)"},
      {R"([{"pose": {"position": [0, 0, 0]}}])", R"("missions"[0]: "kind" is missing)"},
      {R"([{"kind": 3}])", R"("missions"[0]: "kind" must be a string)"},
      {R"(["fuelStation"])", R"("missions"[0]: must be an object)"},
      {R"([{"kind": "fuelStation"}])", R"("missions"[0]: "pose" is missing)"},
      {R"([{"kind": "checkpointMarker", "pose": {"position": [0, 0, 0]}}, {"kind": "fuelStation", "pose": {"position": [900, 0, 0]}}])",
       R"("missions"[1]: "pose": "position" must lie within the ground (x and z within 200 and 200 metres of the centre, y within 100))"},
      {R"([{"kind": "crashObject", "pose": {"position": [0, 0, 0]}}])", R"("missions"[0]: "shape" is missing)"},
      {R"([{"kind": "crashObject", "shape": "tree", "pose": {"position": [0, 0, 0]}}])",
       R"("missions"[0]: "shape" must be one of "cone", "bollard", "parkedCar", "wall")"},
      {R"([{"kind": "barrier", "width": 0, "pose": {"position": [0, 0, 0]}}])",
       R"("missions"[0]: "width" must be positive)"},
      {R"([{"kind": "barrier", "width": 80, "pose": {"position": [0, 0, 0]}}])",
       R"("missions"[0]: "width" must be at most 40 metres)"},
      {R"([{"kind": "barrier", "style": "swing", "pose": {"position": [0, 0, 0]}}])",
       R"("missions"[0]: "style" must be one of "gate", "lever")"},
      {R"([{"kind": "checkpointMarker", "pose": {"position": [0, 0, 0], "yawDegrees": 720}}])",
       R"("missions"[0]: "pose": "yawDegrees" must be between -360 and 360)"},
  };
  for (const Case& c : cases) {
    auto chapter = parseChapter(chapterWithMissions(c.missions), "levels/chapter0.json");
    ASSERT_FALSE(chapter.ok()) << c.missions;
    // The whole text is compared, from the path handed to parseChapter to the last word, so
    // rewording a parser message means changing its case above as well.
    EXPECT_EQ(chapter.error(), std::string("levels/chapter0.json: level 1: ") + c.message);
  }
}

}  // namespace
}  // namespace bl::content
