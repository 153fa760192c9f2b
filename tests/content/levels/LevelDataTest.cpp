/*
 * Checks how chapter files become data: parseChapter on JSON text, and loadChapter and
 * loadChapters on files in a folder. Small helpers build a good chapter as text and change one
 * piece of it, by joining strings or by setting a value in the parsed document, and the result
 * goes through the loader like a real file. The good cases compare the fields read; the bad ones
 * compare the error, which names the file, the level and the field. Most bad cases put the changed
 * level second, behind a good one, so their messages say "level 2". Tests that need files write
 * them to a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/levels/LevelData.h"
#include "content/levels/MissionData.h"
#include "tests/support/TempDir.h"

namespace bl::content {
namespace {

// Helpers below cut off the last character to add a field, so the text has to end with the level's
// closing brace and nothing after it. The destination and the stop leave out their yaw and the
// stop its size, which shows that those are optional.
constexpr const char* kGoodLevel = R"({"timeLimit": 180, "objective": "Park at the bus station.",
  "spawn": {"position": [0, 0, 0], "yawDegrees": 90},
  "destination": {"position": [100, 0, 20], "size": [5, 14]},
  "stops": [{"position": [50, 0, 0]}],
  "route": [[0, 0], [50, 0], [100, 20]]})";

// The good level comes first and the given one second, so an error has to carry the right number,
// 2, and not just that of the first level. Both share a ground of 400 by 400 metres, so places may
// lie up to 200 from the centre along x and z.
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
  // Levels are numbered from 1 by their place in the list: index 1 is level 2.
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
  // The loader reports the first error it meets, in a fixed order of fields. The case with
  // "timeLimit": "long" has no spawn, destination or route either, and still gets just the message
  // for the time limit; the one with a spawn of two numbers also lacks a route, which is not
  // mentioned.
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
  // The name in the message is the one passed in, here chapter1. The rest of the text is the JSON
  // library's own, so only the start is compared.
  EXPECT_TRUE(parseChapter("{", "levels/chapter1.json").error().starts_with("levels/chapter1.json: not valid JSON: "));
  // loadChapter builds the file's name from the number, and names the folder it looked in when the
  // file cannot be read.
  EXPECT_EQ(loadChapter("/nonexistent", 3).error(), "levels/chapter3.json: cannot be read from /nonexistent");
}

// kGoodLevel with a "missions" list.
std::string levelWithMissions(const std::string& missions) {
  // Drops the closing brace, adds the list as one more field and closes the level again. The list
  // is not parsed here, so a case can pass an object or a broken entry in its place.
  const std::string level = kGoodLevel;
  return level.substr(0, level.size() - 1) + R"(, "missions": )" + missions + "}";
}

// Bad cases below look for pieces of this text by exact match, spaces included, so a change of
// layout or numbers here has to be made there too. The pick-up has no size, which the next test
// uses to check the default.
constexpr const char* kPassengers = R"({"kind": "passengers", "pickUp": {"position": [20, 0, 0]},
  "dropOff": {"position": [60, 0, 5], "yawDegrees": 30, "size": [6, 18]}, "police": {"position": [40, 0, 0]},
  "policeRoute": [[40, 0], [100, 20]], "policeSpeedKmh": 30})";

TEST(LevelDataTest, ReadsTypedMissionEntries) {
  const std::string missions = std::string("[") + kPassengers +
                               R"(, {"kind": "arrow", "stop": [20, 0, 0], "destination": [100, 0, 20]},
      {"kind": "typedHint", "text": "Go"}, {"kind": "hintImage", "text": "Look"}])";
  auto chapter = parseChapter(chapterWith(levelWithMissions(missions)), "levels/chapter0.json");
  ASSERT_TRUE(chapter.ok()) << chapter.error();
  // Index 1 is the level with the missions; index 0 is the plain good level from chapterWith.
  const LevelData& level = chapter.value().levels[1];
  ASSERT_EQ(level.missionEntries.size(), 4u);
  const auto* passengers = findMission<PassengerStopMission>(level);
  // findMission gives a pointer, so it is checked for null before the fields are read through it.
  ASSERT_NE(passengers, nullptr);
  EXPECT_EQ(passengers->pickUp.pose.position, glm::vec3(20, 0, 0));
  // Compared with a fresh BayData and not with numbers, so the default size can change without
  // touching this test.
  EXPECT_EQ(passengers->pickUp.size, BayData{}.size);
  EXPECT_FLOAT_EQ(passengers->dropOff.pose.yawDegrees, 30.0f);
  EXPECT_EQ(passengers->dropOff.size, glm::vec2(6, 18));
  EXPECT_EQ(passengers->police.position, glm::vec3(40, 0, 0));
  EXPECT_EQ(passengers->policeRoute.size(), 2u);
  EXPECT_FLOAT_EQ(passengers->policeSpeedKmh, 30.0f);
  EXPECT_EQ(findMission<GuidanceArrowMission>(level)->destination, glm::vec3(100, 0, 20));
  EXPECT_EQ(findMission<TypedHintMission>(level)->text, "Go");
  EXPECT_EQ(findMission<HintImageMission>(level)->text, "Look");
  // A level without a "missions" field gets an empty list, and nothing leaks over from the level
  // beside it.
  EXPECT_TRUE(chapter.value().levels[0].missionEntries.empty());
}

TEST(LevelDataTest, BadMissionEntriesNameTheEntryAndTheField) {
  struct Case {
    std::string missions;
    std::string message;
  };
  const std::string at = R"(levels/chapter0.json: level 2: "missions"[0]: )";
  const std::string passengers = kPassengers;
  // Swaps one piece of the good passenger entry for another and puts the result in a list of one.
  // An empty replacement removes the field, and then the piece must include its comma to keep the
  // JSON valid, as the "pickUp" case does. If the piece is not found, replace throws
  // std::out_of_range, so a case that no longer matches kPassengers fails instead of testing the
  // good entry.
  const auto without = [&passengers](const std::string& field, const std::string& replacement) {
    std::string text = passengers;
    text.replace(text.find(field), field.size(), replacement);
    return "[" + text + "]";
  };
  // The prefix fits entry 0; the case whose "missions" is no list has no index to name, and the
  // last case spells out [1], as its first entry is good. The long hint has kMaxHintLetters + 1
  // letters, one more than allowed, while the message holds the number 200, so changing the
  // constant means changing the text here.
  const Case cases[] = {
      {R"([{"kind": "foo"}])", at + R"("kind" "foo" is unknown)"},
      {R"([{"text": "Go"}])", at + R"("kind" is missing)"},
      {R"([{"kind": 3}])", at + R"("kind" must be a string)"},
      {R"(["arrow"])", at + "must be an object"},
      {R"({"kind": "arrow"})", R"(levels/chapter0.json: level 2: "missions" must be a list)"},
      {R"([{"kind": "arrow", "stop": [20, 0, 0]}])", at + R"("destination" is missing)"},
      {R"([{"kind": "arrow", "stop": [20, 0], "destination": [1, 0, 1]}])",
       at + R"("stop" must be a list of 3 numbers)"},
      {R"([{"kind": "arrow", "stop": [900, 0, 0], "destination": [1, 0, 1]}])",
       at + R"("stop" must lie within the ground (x and z within 200 and 200 metres of the centre, y within 100))"},
      {without(R"("pickUp": {"position": [20, 0, 0]},)", ""), at + R"("pickUp" is missing)"},
      {without(R"("size": [6, 18])", R"("size": [6, 0])"), at + R"("dropOff": "size" must be positive)"},
      {without(R"("police": {"position": [40, 0, 0]})", R"("police": {"position": [40, 0, 0], "yawDegrees": 400})"),
       at + R"("police": "yawDegrees" must be between -360 and 360)"},
      {without(R"([[40, 0], [100, 20]])", "[[40, 0]]"), at + R"("policeRoute" must be a list of at least 2 points)"},
      {without(R"("policeSpeedKmh": 30)", R"("policeSpeedKmh": 0)"),
       at + R"("policeSpeedKmh" must be between 1 and 150)"},
      {R"([{"kind": "typedHint", "text": ""}])", at + R"("text" must not be empty)"},
      {R"([{"kind": "hintImage", "text": 5}])", at + R"("text" must be a string)"},
      {R"([{"kind": "typedHint", "text": ")" + std::string(kMaxHintLetters + 1, 'a') + R"("}])",
       at + R"("text" must be at most 200 characters)"},
      {R"([{"kind": "typedHint", "text": "Go"}, {"kind": "bar"}])",
       R"(levels/chapter0.json: level 2: "missions"[1]: "kind" "bar" is unknown)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missions);
    auto chapter = parseChapter(chapterWith(levelWithMissions(c.missions)), "levels/chapter0.json");
    ASSERT_FALSE(chapter.ok()) << c.message;
    EXPECT_EQ(chapter.error(), c.message);
  }
}

TEST(LevelDataTest, ReadsTheEnvironmentsLandmarksWaterAndRevivePoints) {
  // Adds a "revive" to the good level in the same way as levelWithMissions. The chapter below has
  // three such levels because the third has to have one, as the next test shows.
  const std::string level = std::string(kGoodLevel).substr(0, std::string(kGoodLevel).size() - 1) +
                            R"(, "revive": {"position": [5, 0, 6], "yawDegrees": 180}})";
  // The road has no "width" and is accepted, so the field has a default; the water gives its own,
  // which is checked below. The ground of 900 by 900 leaves room for an area of 80 by 70.
  const std::string text = R"({"chapter": 1, "environment": {"name": "Pass", "theme": "mountain", "size": [900, 900],
    "roads": [{"points": [[0, 0], [100, 0]]}], "water": [{"points": [[0, 50], [100, 50]], "width": 30}],
    "areas": [{"kind": "quarry", "position": [10, 0, 20], "yawDegrees": 90, "size": [80, 70]}]},
    "levels": [)" + level + "," +
                           level + "," + level + "]}";
  auto chapter = parseChapter(text, "levels/chapter1.json");
  ASSERT_TRUE(chapter.ok()) << chapter.error();
  const EnvironmentData& e = chapter.value().environment;
  EXPECT_EQ(e.theme, Theme::Mountain);
  ASSERT_EQ(e.water.size(), 1u);
  EXPECT_FLOAT_EQ(e.water[0].widthMetres, 30.0f);
  ASSERT_EQ(e.areas.size(), 1u);
  EXPECT_EQ(e.areas[0].kind, AreaKind::Quarry);
  // Turns the kind back into the word used in the file, so the enum and its names are checked in
  // both directions.
  EXPECT_EQ(areaKindName(e.areas[0].kind), "quarry");
  // The optional is asserted before it is read: reading an empty one is undefined behaviour.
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
  // Each text is put together from the shared road and levels, with the environment's closing
  // brace written in the case, so that a bad field can go in before or after the roads. In the
  // last case three good levels without "revive" give an error for level 3 alone: the first two
  // may go without one.
  const Case cases[] = {
      {R"({"chapter": 0, "environment": {"name": "A", "theme": "moon", "size": [400, 400], )" + road + "}, " + levels +
           "}",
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
      {R"({"chapter": 0, "environment": {"name": "A", "size": [400, 400], )" + road + R"(}, "levels": [)" + kGoodLevel +
           "," + kGoodLevel + "," + kGoodLevel + "]}",
       R"(levels/chapter0.json: level 3: "revive" is missing)"},
  };
  for (const Case& c : cases) {
    auto chapter = parseChapter(c.text, "levels/chapter0.json");
    ASSERT_FALSE(chapter.ok()) << c.message;
    EXPECT_EQ(chapter.error(), c.message);
  }
}

// A good chapter as a document, for cases that change one value of it.
nlohmann::json goodChapter() { return nlohmann::json::parse(chapterWith(std::string(kGoodLevel))); }

// Sets one value by its JSON pointer and gives back the text. Missing keys such as "seed" or
// "traffic" are created on the way, so a case can add a field as well as replace one. Pointers
// count from 0 and messages from 1: "/levels/1/timeLimit" is the time limit of "level 2", and
// "/environment/roads/0" is "road 1".
std::string withValue(const std::string& pointer, const nlohmann::json& value) {
  nlohmann::json chapter = goodChapter();
  chapter[nlohmann::json::json_pointer(pointer)] = value;
  return chapter.dump();
}

// A list within a list, depth times over: nested(3) is "[[[]]]". The strings are built by count,
// not by recursion, so a depth of a million costs no stack here.
std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(LevelDataTest, NumbersOutOfRangeAreErrorsThatNameTheField) {
  using nlohmann::json;
  // Left open at the end because the two kinds of place finish differently: points on the ground
  // add ")" and positions with a height add ", y within 100)".
  const std::string ground = "must lie within the ground (x and z within 200 and 200 metres of the centre";
  struct Case {
    std::string text;
    std::string message;
  };
  // Two sorts of large number are told apart. 1e39 fits a double but not a float, whose largest
  // value is about 3.4e38, so it is refused as not finite, or, inside a list, as not a list of
  // numbers. 1e30 and 3e38 do fit a float and get as far as the range check. The chapter
  // 4294967296 is 2 to the power 32, which cut to 32 bits would be 0, a valid chapter. Water may
  // reach 1000 metres from the centre where roads stop at 200.
  const Case cases[] = {
      {withValue("/environment/size", {1e7, 1e7}),
       R"(levels/chapter0.json: "environment": "size" must be at most 4000 metres each way)"},
      {withValue("/environment/size", {1e39, 400}),
       R"(levels/chapter0.json: "environment": "size" must be a list of 2 numbers)"},
      {withValue("/environment/seed", 1e20),
       R"(levels/chapter0.json: "environment": "seed" must be between 0 and 4294967295)"},
      {withValue("/environment/seed", -1),
       R"(levels/chapter0.json: "environment": "seed" must be between 0 and 4294967295)"},
      {withValue("/chapter", 4294967296u), R"(levels/chapter0.json: "chapter" must be between 0 and 999)"},
      {withValue("/environment/roads/0/points/1", {1e308, 0}),
       R"(levels/chapter0.json: "environment": road 1: "points[1]" must be a list of 2 numbers)"},
      {withValue("/environment/roads/0/points/1", {1e30, 0}),
       R"(levels/chapter0.json: "environment": road 1: "points[1]" )" + ground + ")"},
      {withValue("/environment/roads/0/width", 1e39),
       R"(levels/chapter0.json: "environment": road 1: "width" must be a finite number)"},
      {withValue("/environment/roads/0/width", 1e7),
       R"(levels/chapter0.json: "environment": road 1: "width" must be at most 60 metres)"},
      {withValue("/environment/water", json::array({{{"points", {{0, 0}, {1e38, 0}}}}})),
       R"(levels/chapter0.json: "environment": water 1: "points[1]" must lie within the ground (x and z within 1000 and 1000 metres of the centre))"},
      {withValue("/environment/areas",
                 json::array({{{"kind", "park"}, {"position", {1e7, 0, 0}}, {"size", {10, 10}}}})),
       R"(levels/chapter0.json: "environment": area 1: "position" )" + ground + ", y within 100)"},
      {withValue("/environment/areas", json::array({{{"kind", "park"}, {"position", {0, 0, 0}}, {"size", {10, 1e9}}}})),
       R"(levels/chapter0.json: "environment": area 1: "size" must be at most 400 by 400 metres)"},
      {withValue("/levels/1/timeLimit", 1e39), R"(levels/chapter0.json: level 2: "timeLimit" must be a finite number)"},
      {withValue("/levels/1/timeLimit", 1e7),
       R"(levels/chapter0.json: level 2: "timeLimit" must be between 0 and 86400)"},
      {withValue("/levels/1/spawn/position", {1e38, 0, 0}),
       R"(levels/chapter0.json: level 2: "spawn": "position" )" + ground + ", y within 100)"},
      {withValue("/levels/1/spawn/position", {0, -1e6, 0}),
       R"(levels/chapter0.json: level 2: "spawn": "position" )" + ground + ", y within 100)"},
      {withValue("/levels/1/spawn/yawDegrees", 1e39),
       R"(levels/chapter0.json: level 2: "spawn": "yawDegrees" must be a finite number)"},
      {withValue("/levels/1/destination/size", {5, 1e6}),
       R"(levels/chapter0.json: level 2: "destination": "size" must be at most 100 by 100 metres)"},
      {withValue("/levels/1/stops/0/position", {0, 0, -1e10}),
       R"(levels/chapter0.json: level 2: stop 1: "position" )" + ground + ", y within 100)"},
      {withValue("/levels/1/route/1", {3e38, 3e38}), R"(levels/chapter0.json: level 2: "route[1]" )" + ground + ")"},
      {withValue("/levels/1/stops", json(std::vector<json>(33, {{"position", {0, 0, 0}}}))),
       R"(levels/chapter0.json: level 2: "stops" must have at most 32 entries)"},
      {withValue("/levels/1/traffic", {{"vehicles", 101}}),
       R"(levels/chapter0.json: level 2: "traffic": "vehicles" must be between 0 and 100)"},
      {withValue("/levels/1/traffic", {{"pedestrians", 2.5}}),
       R"(levels/chapter0.json: level 2: "traffic": "pedestrians" must be a whole number)"},
      {withValue("/levels/1/traffic", 12), R"(levels/chapter0.json: level 2: "traffic": must be an object)"},
      {withValue("/environment/signals", {{0, 0}, {5000, 0}}),
       R"(levels/chapter0.json: "environment": "signals[1]" )" + ground + ")"},
      {withValue("/environment/signals",
                 [] {
                   json points = json::array();
                   // The 33 points run from x 0 to 32, apart from each other and well within the
                   // ground, so their number, one over the limit of 32, is all that can be
                   // refused.
                   for (int i = 0; i < 33; ++i) points.push_back({i, 0});
                   return points;
                 }()),
       R"(levels/chapter0.json: "environment": "signals" must have at most 32 points)"},
  };
  for (const Case& c : cases) {
    auto chapter = parseChapter(c.text, "levels/chapter0.json");
    ASSERT_FALSE(chapter.ok()) << c.message;
    EXPECT_EQ(chapter.error(), c.message);
  }
  // The upper limit is itself allowed: 86400 passes, where the larger value above did not.
  ASSERT_TRUE(parseChapter(withValue("/levels/1/timeLimit", 86400), "levels/chapter0.json").ok());
}

TEST(LevelDataTest, RepeatedPointsAreDroppedAndLongRoadsRefused) {
  using nlohmann::json;
  // A repeated point draws nothing: it is dropped, and a road of one place is no road.
  auto repeats =
      parseChapter(withValue("/environment/roads/0/points", {{0, 0}, {0, 0}, {0, 0.0001}, {100, 0}, {100, 0}}),
                   "levels/chapter0.json");
  // The third point is 0.0001 metres from the first, so points that nearly coincide count as
  // repeats too. Of the five points two are left, the first of each group.
  ASSERT_TRUE(repeats.ok()) << repeats.error();
  EXPECT_EQ(repeats.value().environment.roads[0].points, (std::vector<glm::vec2>{{0, 0}, {100, 0}}));
  struct Case {
    std::string text;
    std::string message;
  };
  // 256 points, as many as a road may have, going to and fro between x -190 and 190. Each of the
  // 255 segments is 380 metres long, 96,900 in all, so the road breaks the limit of 50000 metres
  // and not the one on points.
  json zigzag = json::array();
  for (int i = 0; i < 256; ++i) zigzag.push_back({i % 2 == 0 ? -190 : 190, 0});
  json manyRoads = json::array();
  for (int i = 0; i < 5; ++i) manyRoads.push_back({{"points", json(std::vector<json>(256, {i, i}))}});
  manyRoads[0]["points"] = zigzag;
  // 41 points make 40 segments of 200 metres: 8000 metres in all, well under the length limit, but
  // more than the 32 segments allowed over one place.
  json overlaid = json::array();
  for (int i = 0; i < 41; ++i) overlaid.push_back({i % 2 == 0 ? -100 : 100, 20});
  // Some cases break more than one rule and so pin the order of the checks. 1000 equal points are
  // refused for their number before repeats are dropped, or the message would ask for 2 points
  // apart. The zigzag also lies over itself more than 32 times, but its length is reported first.
  // The 65 equal roads are refused by count, not for covering one place.
  const Case cases[] = {
      {withValue("/environment/roads/0/points", json(std::vector<json>(1000, {5, 5}))),
       R"(levels/chapter0.json: "environment": road 1: "points" must have at most 256 points)"},
      {withValue("/environment/roads/0/points", {{5, 5}, {5, 5}, {5, 5.0005}}),
       R"(levels/chapter0.json: "environment": road 1: "points" must have at least 2 points apart from each other)"},
      {withValue("/levels/1/route", {{5, 5}, {5, 5}}),
       R"(levels/chapter0.json: level 2: "route" must have at least 2 points apart from each other)"},
      {withValue("/environment/roads/0/points", zigzag),
       R"(levels/chapter0.json: "environment": "roads" and "water" must be at most 50000 metres long together)"},
      // Laid over itself 40 times: every place beside it would ask about all 40.
      {withValue("/environment/roads/0/points", overlaid),
       R"(levels/chapter0.json: "environment": "roads" must not lay more than 32 segments over one place (near x -112.5, z 12.5))"},
      {withValue("/environment/roads", json(std::vector<json>(65, {{"points", {{0, 0}, {1, 1}}}}))),
       R"(levels/chapter0.json: "environment": "roads" must have at most 64 entries)"},
  };
  for (const Case& c : cases) {
    auto chapter = parseChapter(c.text, "levels/chapter0.json");
    ASSERT_FALSE(chapter.ok()) << c.message;
    EXPECT_EQ(chapter.error(), c.message);
  }
}

TEST(LevelDataTest, DeepNestingAndOverflowingNumbersStopTheParse) {
  // Copying such a "missions" value would recurse once per level and overflow the stack.
  for (const int depth : {10'000, 1'000'000}) {
    // The nested lists stand where the "missions" list should be, and the brace cut from the good
    // level is put back after them.
    std::string text = chapterWith(std::string(kGoodLevel).substr(0, std::string(kGoodLevel).size() - 1) +
                                   R"(, "missions": )" + nested(depth) + "}");
    auto chapter = parseChapter(text, "levels/chapter0.json");
    ASSERT_FALSE(chapter.ok());
    // The path in the message shows where the nesting was met, so its start and end are checked
    // and not its whole length.
    EXPECT_TRUE(chapter.error().starts_with(R"(levels/chapter0.json: level 2: "missions[0][0])"))
        << chapter.error().substr(0, 80);
    EXPECT_TRUE(chapter.error().ends_with("nests deeper than 32 levels"));
  }
  std::string overflow = chapterWith(kGoodLevel);
  // The text itself is edited because no double can hold 1e400, so withValue could not carry it.
  // rfind takes the last "180", the time limit of the second level, which is why the message says
  // level 2. Unlike 1e39 above, the number already fails while the JSON is read, and the error
  // still names its field.
  overflow.replace(overflow.rfind("180"), 3, "1e400");
  EXPECT_EQ(parseChapter(overflow, "levels/chapter0.json").error(),
            R"(levels/chapter0.json: level 2: "timeLimit": number overflow parsing '1e400')");
}

TEST(LevelDataTest, LoadsChaptersInOrderUntilTheFirstMissingFile) {
  test::TempDir assets;
  std::filesystem::create_directories(assets.path() / "levels");
  // Takes the number in the file's name and the one in its text apart, so that they can disagree.
  // The stream is closed at the end of the statement, and opening it again for the same file
  // replaces the old text.
  auto write = [&](int file, int number) {
    std::ofstream(assets.path() / ("levels/chapter" + std::to_string(file) + ".json"))
        << R"({"chapter": )" << number << R"(, "environment": {"name": "A", "size": [400, 400],
              "roads": [{"points": [[0, 0], [100, 0]]}]}, "levels": [)"
        << kGoodLevel << "]}";
  };
  // With no chapter 0 there is nothing to play, so this is an error; a later missing file just
  // ends the list.
  EXPECT_EQ(loadChapters(assets.path()).error(), "levels/chapter0.json: cannot be read from " + assets.path().string());
  write(0, 0);
  write(1, 1);
  write(3, 3);  // after a gap: not a chapter of the game
  auto chapters = loadChapters(assets.path());
  ASSERT_TRUE(chapters.ok()) << chapters.error();
  EXPECT_EQ(chapters.value().size(), 2u);
  // Replaces the good chapter 1 with one that calls itself 4. The mismatch fails the whole load,
  // even though chapter 0 is still good.
  write(1, 4);
  EXPECT_EQ(loadChapters(assets.path()).error(), R"(levels/chapter1.json: "chapter" is 4, expected 1)");
}

}  // namespace
}  // namespace bl::content
