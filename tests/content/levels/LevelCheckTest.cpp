// The level checker: every problem of a chapter file, not only the first, in the loader's words; the route and bay
// checks the loader cannot make one field at a time; the vehicle table; and the shipped data passing them all.

#include <gtest/gtest.h>

#include <fstream>

#include "content/levels/LevelCheck.h"
#include "content/levels/LevelData.h"
#include "tests/support/TempDir.h"

namespace bl::content {
namespace {

// The name is a label for the messages: the text is handed over as a string, and no file of this
// name is opened for it.
constexpr const char* kFile = "levels/chapter0.json";

// A road east from the origin and one north from its end; the level drives east along the first.
constexpr const char* kGoodLevel = R"({"timeLimit": 120, "objective": "Drive east.",
  "spawn": {"position": [10, 0, 0], "yawDegrees": 90},
  "destination": {"position": [150, 0, 0], "yawDegrees": 90, "size": [5, 14]},
  "stops": [{"position": [80, 0, 0], "yawDegrees": 90}],
  "route": [[10, 0], [80, 0], [150, 0]]})";

// Joins the levels with commas, the separator going before each one but the first. Both arguments
// are JSON text and go in unparsed, so a case can pass a broken environment or level as easily as
// a good one.
std::string chapterOf(const std::string& environment, const std::vector<std::string>& levels) {
  std::string text = R"({"chapter": 0, "environment": )" + environment + R"(, "levels": [)";
  for (std::size_t i = 0; i < levels.size(); ++i) text += (i > 0 ? ", " : "") + levels[i];
  return text + "]}";
}
// The two roads form an L: along x from 0 to 200 at z 0, then along z up to 190 at x 200. A width
// of 10 leaves 5 metres of road either side of each line, which the route cases below depend on.
// The ground reaches 200 metres each way from the centre.
const std::string kEnvironment = R"({"name": "Test Town", "size": [400, 400],
  "roads": [{"points": [[0, 0], [200, 0]], "width": 10}, {"points": [[200, 0], [200, 190]], "width": 10}]})";

// kGoodLevel with one field replaced (or added).
std::string levelWith(const std::string& field, const std::string& value) {
  // The value is JSON text as well, so a string needs its own quotes inside the argument, as in
  // R"("long")". Text that is not JSON makes parse throw, which fails the test that asked for it.
  nlohmann::json level = nlohmann::json::parse(kGoodLevel);
  level[field] = nlohmann::json::parse(value);
  return level.dump();
}

// Runs the checker in its two steps. checkChapter reads the fields and lists the levels it found
// sound; checkRoutes then appends to the same list, looking at those levels. That keeps a level
// with a broken field from drawing route problems as well, so the expected lists below hold field
// problems alone.
std::vector<std::string> problemsOf(const std::string& text) {
  ChapterCheck check = checkChapter(text, kFile);
  std::vector<std::string> problems = check.problems;
  checkRoutes(check.data, check.soundLevels, kFile, problems);
  return problems;
}

TEST(LevelCheckTest, AGoodChapterHasNoProblems) {
  const std::string text = chapterOf(kEnvironment, {kGoodLevel, kGoodLevel});
  const ChapterCheck check = checkChapter(text, kFile);
  // The sound levels are listed by their number from 1, as in the messages, not by their index.
  EXPECT_EQ(check.soundLevels, (std::vector<int>{1, 2}));
  EXPECT_TRUE(problemsOf(text).empty());
  EXPECT_TRUE(parseChapter(text, kFile).ok());
}

TEST(LevelCheckTest, EveryProblemOfABrokenFileIsReportedWithItsPlace) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> problems;
  };
  // The problems are expected in the order they are found: the file's own fields, then the
  // environment, then level by level. In the case with a ground of [20, 400] the size itself is
  // refused, so the spawn at z 2500 is measured against 2000 metres, half of the largest ground
  // allowed, instead of half of the bad size.
  const Case cases[] = {
      {"two fields of one level and one of another",
       chapterOf(kEnvironment, {levelWith("timeLimit", R"("long")"),
                                R"({"timeLimit": -3, "objective": 5,
                                  "spawn": {"position": [10, 0, 0]}, "destination": {"position": [150, 0, 0]},
                                  "route": [[10, 0]]})"}),
       {R"(levels/chapter0.json: level 1: "timeLimit" must be a number)",
        R"(levels/chapter0.json: level 2: "timeLimit" must be between 0 and 86400)",
        R"(levels/chapter0.json: level 2: "objective" must be a string)",
        R"(levels/chapter0.json: level 2: "route" must be a list of at least 2 points)"}},
      {"missing fields, a bay's field and a stop's",
       chapterOf(kEnvironment, {R"({"objective": "x", "destination": {"position": [150, 0], "size": [0, 3]},
                                    "stops": [{"position": [80, 0, 0], "yawDegrees": 720}],
                                    "route": [[10, 0], [150, 0]]})"}),
       {R"(levels/chapter0.json: level 1: "timeLimit" is missing)",
        R"(levels/chapter0.json: level 1: "spawn" is missing)",
        R"(levels/chapter0.json: level 1: "destination": "position" must be a list of 3 numbers)",
        R"(levels/chapter0.json: level 1: "destination": "size" must be positive)",
        R"(levels/chapter0.json: level 1: stop 1: "yawDegrees" must be between -360 and 360)"}},
      {"mission entries",
       chapterOf(kEnvironment, {levelWith("missions", R"([{"kind": "rocket"}, {"kind": "typedHint", "text": ""},
                                          {"kind": "crashObject", "pose": {"position": [90, 0, 2]}, "shape": "tree"},
                                          {"kind": "troops", "soldiers": 40}])")}),
       {R"(levels/chapter0.json: level 1: "missions"[0]: "kind" "rocket" is unknown)",
        R"(levels/chapter0.json: level 1: "missions"[1]: "text" must not be empty)",
        R"(levels/chapter0.json: level 1: "missions"[2]: "shape" must be one of "cone", "bollard", "parkedCar", "wall")",
        R"(levels/chapter0.json: level 1: "missions"[3]: "soldiers" must be between 1 and 12)"}},
      {"the environment and a level",
       chapterOf(R"({"name": 3, "size": [20, 400], "roads": [{"points": [[0, 0]]}],
                     "areas": [{"kind": "castle", "position": [0, 0, 0], "size": [10, 10]}]})",
                 {levelWith("spawn", R"({"position": [10, 0, 2500]})")}),
       {R"(levels/chapter0.json: "environment": "name" must be a string)",
        R"(levels/chapter0.json: "environment": "size" must be at least 50 metres each way)",
        R"(levels/chapter0.json: "environment": road 1: "points" must be a list of at least 2 points)",
        R"(levels/chapter0.json: "environment": area 1: "kind" must be one of depot, station, airport, port, )"
        R"(barracks, fuel, park, village, quarry, camp, lodge, trailhead)",
        R"(levels/chapter0.json: level 1: "spawn": "position" must lie within the ground (x and z within 2000 )"
        R"(and 2000 metres of the centre, y within 100))"}},
      {"the file's own fields",
       R"({"chapter": -1, "environment": {"name": "x", "roads": []}, "levels": []})",
       {R"(levels/chapter0.json: "chapter" must be between 0 and 999)",
        R"(levels/chapter0.json: "environment": "size" is missing)",
        R"(levels/chapter0.json: "levels" must be a non-empty list)"}},
      {"not JSON", "chapter 0", {R"(levels/chapter0.json: not valid JSON: )"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> problems = problemsOf(c.text);
    // Comparing the counts first catches an extra or a missing problem, and keeps the loop below
    // from indexing past the expected list.
    ASSERT_EQ(problems.size(), c.problems.size()) << ::testing::PrintToString(problems);
    // Only the start of each problem is compared, because the JSON library's own wording follows
    // "not valid JSON: ".
    for (std::size_t i = 0; i < problems.size(); ++i)
      EXPECT_TRUE(problems[i].starts_with(c.problems[i])) << problems[i];
    // The game still refuses the file, with the first of them.
    const auto parsed = parseChapter(c.text, kFile);
    ASSERT_FALSE(parsed.ok());
    // The loader stops at one error while the checker goes on, so this ties the two together: the
    // same first problem, in exactly the same words. A check added to one of them in another order
    // breaks this line.
    EXPECT_EQ(parsed.error(), problems.front());
  }
}

TEST(LevelCheckTest, RoutesMustStayOnTheRoadsAndReachTheirBays) {
  struct Case {
    const char* name;
    std::string level;
    std::vector<std::string> problems;
  };
  const std::string at = "levels/chapter0.json: level 1: ";
  // Distances are in metres on the ground. A route from x 40 starts 30 from the spawn at x 10. The
  // route over [50, 40] is 5.6 from the road's middle at x 15.6, just past the half width of 5,
  // and its second leg passes the stop at x 80 at 2800 / 107.7 = 26. The drop-off at [200, 100] is
  // on the second road, so it is refused just for its distance from the route's end at [150, 0]:
  // the root of 50² + 100², or 111.8.
  const Case cases[] = {
      {"starts away from the spawn",
       levelWith("route", "[[40, 0], [80, 0], [150, 0]]"),
       {at + R"("route" must start at the spawn (it starts 30 metres from it))"}},
      {"ends short of the destination",
       levelWith("route", "[[10, 0], [80, 0], [120, 0]]"),
       {at + R"("route" must end in the destination bay (it ends 30 metres from its centre))"}},
      {"cuts across the grass and misses the stop",
       levelWith("route", "[[10, 0], [50, 40], [150, 0]]"),
       {at + R"("route" leaves the roads between points 0 and 1 (near x 15.6, z 5.6))",
        at + R"("route" leaves the roads between points 1 and 2 (near x 50, z 40))",
        at + R"(stop 1: the "route" must pass over the bay (it passes 26 metres from its centre))"}},
      {"a passenger bay the route does not pass",
       levelWith("missions", R"([{"kind": "passengers", "pickUp": {"position": [40, 0, 0]},
                                  "dropOff": {"position": [200, 0, 100], "yawDegrees": 0},
                                  "police": {"position": [30, 0, 0]}, "policeRoute": [[30, 0], [60, 0]]}])"),
       {at +
        R"("missions"[0]: "dropOff": the "route" must pass over the bay (it passes 111.8 metres from its centre))"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> problems = problemsOf(chapterOf(kEnvironment, {c.level}));
    // The whole lists are compared, so a case also fails if the route draws a problem it does not
    // name.
    EXPECT_EQ(problems, c.problems);
  }
}

// A trailer turns the start rule round: the route begins at the coupling, not at the spawn, and
// the spawn has to lie somewhere along it. With the coupling at x 0 and the route from x 0, the
// spawn at x 10 is passed and nothing is wrong. With both at x 20 the route starts well, but it
// leaves the spawn 10 metres behind.
TEST(LevelCheckTest, ATrailerLevelsRouteStartsAtTheCouplingAndPassesTheSpawn) {
  struct Case {
    float coupling;  // x of the trailer's coupling on the road; the tractor spawns at x 10
    const char* route;
    std::vector<std::string> problems;
  };
  const std::string at = "levels/chapter0.json: level 1: ";
  const Case cases[] = {
      {0.0f, "[[0, 0], [80, 0], [150, 0]]", {}},  // backs onto the trailer, then drives on past the spawn
      {0.0f,
       "[[10, 0], [80, 0], [150, 0]]",
       {at + R"("route" must start at the trailer's coupling (it starts 10 metres from it))"}},
      {20.0f,
       "[[20, 0], [80, 0], [150, 0]]",
       {at + R"("spawn" must lie on the "route" of a trailer level (it is 10 metres from it))"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    nlohmann::json level = nlohmann::json::parse(kGoodLevel);
    level["route"] = nlohmann::json::parse(c.route);
    // The JSON library turns a braced list into an object when each item is a pair that begins
    // with a string, and into an array otherwise. The outermost braces therefore make a list of
    // one entry, and those inside them the entry itself; dropping a pair would change the type.
    level["missions"] = {{{"kind", "trailer"},
                          {"load", "container"},
                          {"coupling", {{"position", {c.coupling, 0, 0}}, {"yawDegrees", 90}}}}};
    EXPECT_EQ(problemsOf(chapterOf(kEnvironment, {level.dump()})), c.problems);
  }
}

// Each move breaks two rules. The spawn at z 20 is off the road and 20 metres from the route's
// first point [10, 0]; the stop at z 30 is off the road and 30 metres from the route beside it.
// The spawn and the route's start are reported before the stops.
TEST(LevelCheckTest, BaysAndTheSpawnMustLieOnARoad) {
  nlohmann::json level = nlohmann::json::parse(kGoodLevel);
  level["spawn"]["position"] = {10, 0, 20};
  level["stops"][0]["position"] = {80, 0, 30};
  const std::string at = "levels/chapter0.json: level 1: ";
  EXPECT_EQ(problemsOf(chapterOf(kEnvironment, {level.dump()})),
            (std::vector<std::string>{
                at + R"("spawn" must lie on a road (it is near x 10, z 20))",
                at + R"("route" must start at the spawn (it starts 20 metres from it))",
                at + R"(stop 1: the bay must lie on a road (near x 80, z 30))",
                at + R"(stop 1: the "route" must pass over the bay (it passes 30 metres from its centre))",
            }));
}

TEST(LevelCheckTest, TheVehicleTableIsCheckedToo) {
  EXPECT_TRUE(checkVehicles(vehicleCatalogue()).empty());
  // A copy of the table, so the edits stay in this test. The indices count from 0 and the messages
  // from 1: broken[4] is vehicle 5. The oversized "wheelBase" gives two problems, as the axles
  // then also lie beyond the body's end, so four edits make five lines.
  auto broken = vehicleCatalogue();
  broken[1].name = broken[0].name;
  broken[4].tuning.massKg = 0.0f;
  broken[5].shape.wheelBase = 40.0f;
  broken[8].price = -5;
  EXPECT_EQ(checkVehicles(broken),
            (std::vector<std::string>{
                R"(vehicles: vehicle 2 (City Bus): "name" is used by an earlier vehicle too)",
                R"(vehicles: vehicle 5 (Double-Decker): "massKg" must be positive (it is 0))",
                R"(vehicles: vehicle 6 (Minibus): "wheelBase" must fit in the body's length)",
                R"(vehicles: vehicle 6 (Minibus): "axleOffset" puts an axle beyond the body's end)",
                R"(vehicles: vehicle 9 (Tanker): "price" must not be negative)",
            }));
}

TEST(LevelCheckTest, AFolderIsCheckedChapterByChapter) {
  test::TempDir assets;
  std::filesystem::create_directories(assets.path() / "levels");
  // The folder exists but is empty. A missing first chapter is a problem in itself, so an empty
  // folder does not pass as having nothing wrong.
  EXPECT_EQ(checkLevels(assets.path()).problems,
            (std::vector<std::string>{"levels/chapter0.json: cannot be read from " + assets.path().string()}));

  const auto write = [&](const char* name, const std::string& text) {
    // The stream is a temporary: it is closed, and its text written out, by the end of the
    // statement, before checkLevels reads the file.
    std::ofstream(assets.path() / "levels" / name) << text;
  };
  write("chapter0.json", chapterOf(kEnvironment, {kGoodLevel, levelWith("timeLimit", "-1")}));
  std::string second = chapterOf(kEnvironment, {kGoodLevel});
  // The 12 is the length of "chapter": 0 with its quotes, colon and space; the replacement puts a
  // 4 where the file's name asks for a 1.
  second.replace(second.find("\"chapter\": 0"), 12, "\"chapter\": 4");
  write("chapter1.json", second);
  write("chapter3.json", chapterOf(kEnvironment, {kGoodLevel}));
  const LevelCheckReport report = checkLevels(assets.path());
  // Chapters with problems still count: chapter 0 gives two levels and chapter 1 one. Chapter 3
  // adds to neither total, because the gap at 2 means it is not loaded; it is reported instead.
  EXPECT_EQ(report.chapters, 2);
  EXPECT_EQ(report.levels, 3);
  EXPECT_EQ(report.problems, (std::vector<std::string>{
                                 R"(levels/chapter0.json: level 2: "timeLimit" must be between 0 and 86400)",
                                 R"(levels/chapter1.json: "chapter" is 4, expected 1)",
                                 R"(levels/chapter3.json: is never loaded: there is no levels/chapter2.json)",
                             }));
}

TEST(LevelCheckTest, TheShippedLevelsAndVehiclesPass) {
  const LevelCheckReport report = checkLevels(BUSLINE_SOURCE_ASSETS);
  EXPECT_TRUE(report.problems.empty()) << ::testing::PrintToString(report.problems);
  // The totals are pinned so that a chapter or level that drops out of the shipped data is
  // noticed. Adding one to the assets means changing these numbers too.
  EXPECT_EQ(report.chapters, 2);
  EXPECT_EQ(report.levels, 20);
}

}  // namespace
}  // namespace bl::content
