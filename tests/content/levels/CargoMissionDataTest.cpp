// The cargo, troop and vehicle-switch kinds of a level's "missions" list: each kind's fields are read and checked like
// every other field.

#include <gtest/gtest.h>

#include "content/levels/LevelData.h"
#include "content/levels/MissionData.h"

namespace bl::content {
namespace {

// Splices the text in unquoted as the value of "missions", so it must be a complete JSON value.
// The rest of the chapter stays the same for every caller, which leaves the missions as the only
// cause of a different result. The ground is 400 by 400 metres, hence the limit of 200 from the
// centre in the messages, and the single level is why they all speak of level 1.
std::string chapterWithMissions(const std::string& missions) {
  return R"({"chapter": 0, "environment": {"name": "Harbour City", "size": [400, 400],
    "roads": [{"points": [[0, 0], [100, 0]], "width": 10}]}, "levels": [
    {"timeLimit": 180, "objective": "x", "spawn": {"position": [0, 0, 0]},
     "destination": {"position": [100, 0, 20]}, "stops": [{"position": [50, 0, 0]}],
     "route": [[0, 0], [50, 0], [100, 20]], "missions": )" +
         missions + "}]}";
}

// The entries must come out in the order of the list, since each is fetched by index. Asking
// std::get for a kind the entry does not hold throws, so these lines check the kind as well as the
// values. The hurdle's pose gives no yawDegrees and the list still parses, so a pose may leave it
// out.
TEST(CargoMissionDataTest, ReadsEachKindIntoItsEntry) {
  auto chapter = parseChapter(chapterWithMissions(R"([
      {"kind": "cargoLoading", "truck": {"position": [58, 0, 8], "yawDegrees": 90}},
      {"kind": "cargo", "load": "logs"},
      {"kind": "hurdle", "pose": {"position": [20, 0, 6]}, "size": [1.5, 3, 10]},
      {"kind": "troops", "soldiers": 4},
      {"kind": "trailer", "coupling": {"position": [30, 0, -3.5], "yawDegrees": 90}, "load": "supplies"},
      {"kind": "vehicleSwitch", "bay": {"position": [50, 0, 0], "yawDegrees": 90, "size": [6, 18]},
       "parked": {"position": [54, 0, 6], "yawDegrees": 90}, "truck": {"position": [75, 0, 6], "yawDegrees": 90}}])"),
                              "levels/chapter0.json");
  ASSERT_TRUE(chapter.ok()) << chapter.error();
  const auto& entries = chapter.value().levels[0].missionEntries;
  // Stops the test here on a wrong count, because the lines below index up to entry 5.
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(std::get<CargoLoadingMission>(entries[0]).truck.position, glm::vec3(58, 0, 8));
  EXPECT_FLOAT_EQ(std::get<CargoLoadingMission>(entries[0]).truck.yawDegrees, 90.0f);
  EXPECT_EQ(std::get<CargoMission>(entries[1]).load, CargoKind::Logs);
  EXPECT_EQ(std::get<HurdleMission>(entries[2]).size, glm::vec3(1.5f, 3.0f, 10.0f));
  EXPECT_EQ(std::get<TroopBoardingMission>(entries[3]).soldiers, 4);
  EXPECT_EQ(std::get<TrailerMission>(entries[4]).coupling.position, glm::vec3(30, 0, -3.5f));
  EXPECT_FLOAT_EQ(std::get<TrailerMission>(entries[4]).coupling.yawDegrees, 90.0f);
  EXPECT_EQ(std::get<TrailerMission>(entries[4]).load, TrailerLoad::Supplies);
  const auto& change = std::get<VehicleSwitchMission>(entries[5]);
  EXPECT_EQ(change.bay.pose.position, glm::vec3(50, 0, 0));
  EXPECT_EQ(change.bay.size, glm::vec2(6, 18));
  EXPECT_EQ(change.parked.position, glm::vec3(54, 0, 6));
  EXPECT_EQ(change.truck.position, glm::vec3(75, 0, 6));
  EXPECT_FLOAT_EQ(change.truck.yawDegrees, 90.0f);
  // Looks an entry up by its type instead of its index; the result is a pointer, null being the
  // answer this check rules out.
  ASSERT_NE(findMission<CargoMission>(chapter.value().levels[0]), nullptr);
  EXPECT_EQ(findMission<TroopBoardingMission>(chapter.value().levels[0])->soldiers, 4);
}

// Each case has one bad field in otherwise readable JSON, and the error must name the place down
// to the nested field, as in "truck": "position".
TEST(CargoMissionDataTest, BadFieldsNameTheLevelTheEntryAndTheField) {
  struct Case {
    const char* missions;
    const char* message;
  };
  // Entries are numbered from 0: the unknown kind in second place is reported as "missions"[1],
  // which also shows that the valid cargo entry before it was accepted. The limits are crossed by
  // plain numbers: x = 900 and z = 300 lie beyond 200, a yaw of 400 beyond 360, and a parked
  // vehicle at z = 40 is 39 metres from a bay at z = 1, more than the 30 allowed. Where a message
  // itself ends in a parenthesis, the raw string closes with two, the first being part of the
  // text.
  const Case cases[] = {
      {R"([{"load": "drums"}])", R"("missions"[0]: "kind" is missing)"},
      {R"([{"kind": 3}])", R"("missions"[0]: "kind" must be a string)"},
      {R"([{"kind": "cargo", "load": "drums"}, {"kind": "foo"}])", R"("missions"[1]: "kind" "foo" is unknown)"},
      {R"(["cargo"])", R"("missions"[0]: must be an object)"},
      {R"([{"kind": "cargo"}])", R"("missions"[0]: "load" is missing)"},
      {R"([{"kind": "cargo", "load": "sand"}])", R"("missions"[0]: "load" must be "drums" or "logs")"},
      {R"([{"kind": "cargoLoading"}])", R"("missions"[0]: "truck" is missing)"},
      {R"([{"kind": "cargoLoading", "truck": {"position": [900, 0, 0]}}])",
       R"("missions"[0]: "truck": "position" must lie within the ground (x and z within 200 and 200 metres of the centre, y within 100))"},
      {R"([{"kind": "hurdle", "pose": {"position": [1, 0, 1]}, "size": [1, 0, 3]}])",
       R"("missions"[0]: "size" must be positive and at most 100 metres)"},
      {R"([{"kind": "hurdle", "pose": {"position": [1, 0, 1]}, "size": [1, 3]}])",
       R"("missions"[0]: "size" must be a list of 3 numbers)"},
      {R"([{"kind": "troops", "soldiers": 0}])", R"("missions"[0]: "soldiers" must be between 1 and 12)"},
      {R"([{"kind": "troops", "soldiers": 2.5}])", R"("missions"[0]: "soldiers" must be a whole number)"},
      {R"([{"kind": "trailer", "load": "container"}])", R"("missions"[0]: "coupling" is missing)"},
      {R"([{"kind": "trailer", "coupling": {"position": [1, 0, 1]}}])", R"("missions"[0]: "load" is missing)"},
      {R"([{"kind": "trailer", "coupling": {"position": [1, 0, 1]}, "load": "sheep"}])",
       R"("missions"[0]: "load" must be one of "container", "supplies")"},
      {R"([{"kind": "trailer", "coupling": {"position": [0, 0, 300]}, "load": "container"}])",
       R"("missions"[0]: "coupling": "position" must lie within the ground (x and z within 200 and 200 metres of the centre, y within 100))"},
      {R"([{"kind": "trailer", "coupling": {"position": [1, 0, 1], "yawDegrees": 400}, "load": "container"}])",
       R"("missions"[0]: "coupling": "yawDegrees" must be between -360 and 360)"},
      {R"([{"kind": "vehicleSwitch", "parked": {"position": [1, 0, 1]}, "truck": {"position": [9, 0, 1]}}])",
       R"("missions"[0]: "bay" is missing)"},
      {R"([{"kind": "vehicleSwitch", "bay": {"position": [1, 0, 1]}, "parked": {"position": [1, 0, 4]}}])",
       R"("missions"[0]: "truck" is missing)"},
      {R"([{"kind": "vehicleSwitch", "bay": {"position": [1, 0, 1], "size": [6, 0]},
           "parked": {"position": [1, 0, 4]}, "truck": {"position": [9, 0, 1]}}])",
       R"("missions"[0]: "bay": "size" must be positive)"},
      {R"([{"kind": "vehicleSwitch", "bay": {"position": [1, 0, 1]}, "parked": {"position": [1, 0, 4]},
           "truck": {"position": [9, 0, 1], "yawDegrees": "north"}}])",
       R"("missions"[0]: "truck": "yawDegrees" must be a number)"},
      {R"([{"kind": "vehicleSwitch", "bay": {"position": [1, 0, 1]}, "parked": {"position": [1, 0, 40]},
           "truck": {"position": [9, 0, 1]}}])",
       R"("missions"[0]: "parked" must be at most 30 metres from "bay")"},
  };
  for (const Case& c : cases) {
    auto chapter = parseChapter(chapterWithMissions(c.missions), "levels/chapter0.json");
    // A case that parses after all ends the whole test, so the cases after it do not run; error()
    // is read only once the parse is known to have failed.
    ASSERT_FALSE(chapter.ok()) << c.missions;
    // Compares the whole text, not a part of it, so a reworded message or a second error added to
    // it fails too. The prefix is the path given to parseChapter followed by the level, which
    // counts from 1 while the entries count from 0.
    EXPECT_EQ(chapter.error(), std::string("levels/chapter0.json: level 1: ") + c.message) << c.missions;
  }
}

}  // namespace
}  // namespace bl::content
