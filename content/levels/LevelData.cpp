/*
 * Turns the JSON text of a chapter into a ChapterData, either giving up at the first problem or
 * collecting them all. Both ways run through readChapter, which parses the text, reads the
 * environment and then reads each level against the ground the environment defines, so that order
 * matters. Nested objects get their own FieldReader, whose outcome goes back to its parent through
 * adopt, up to the outermost reader whose error readChapter returns. loadChapter adds the file and
 * the check of its number, and loadChapters repeats that until a number has no file.
 */
#include "content/levels/LevelData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "content/levels/FieldReader.h"
#include "content/levels/MissionData.h"
#include "platform/core/JsonParse.h"

namespace bl::content {

namespace {

using nlohmann::json;

// The order must match the AreaKind enum: parseEnvironment casts a position in this table to the
// enum, and areaKindName uses the enum as an index.
constexpr std::array<std::string_view, 12> kAreaKindNames = {"depot",    "station", "airport", "port",
                                                             "barracks", "fuel",    "park",    "village",
                                                             "quarry",   "camp",    "lodge",   "trailhead"};

// The most road segments that touch one square of kRoadCellMetres (the road grid's cell). A place is asked about
// every road segment near it, and every metre of road asks about the places beside it, so roads laid over each other
// again and again would cost the square of their length.
constexpr float kRoadCellMetres = 25.0f;
constexpr int kMaxSegmentsPerCell = 32;

// The first square that too many segments touch, as the centre of that square.
std::optional<glm::vec2> crowdedCell(const std::vector<RoadData>& roads) {
  // Counts the squares touched by each segment's bounding box, widened by half the road's width,
  // so a diagonal segment also counts in squares it does not cross. A segment from (0, 0) to (60,
  // 0) with width 10 spans x -5 to 65 and z -5 to 5, which is columns -1 to 2 and rows -1 to 0, or
  // 8 squares.
  std::unordered_map<std::uint64_t, int> counts;
  // floor, not a plain cast, keeps squares the same size across zero: -5 falls in square -1 and 5
  // in square 0, where truncation would put both in 0.
  const auto cellOf = [](float v) { return static_cast<std::int64_t>(std::floor(v / kRoadCellMetres)); };
  for (const RoadData& road : roads) {
    for (std::size_t i = 1; i < road.points.size(); ++i) {
      const glm::vec2 lo = glm::min(road.points[i - 1], road.points[i]) - glm::vec2(road.widthMetres * 0.5f);
      const glm::vec2 hi = glm::max(road.points[i - 1], road.points[i]) + glm::vec2(road.widthMetres * 0.5f);
      for (std::int64_t x = cellOf(lo.x); x <= cellOf(hi.x); ++x) {
        for (std::int64_t z = cellOf(lo.y); z <= cellOf(hi.y); ++z) {
          // Packs x in the upper half and z in the lower. The cast of z to 32 bits matters: a
          // negative z widened to 64 bits would flip the bits of x.
          const auto key = (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
          // Segments of one road count as well as those of different roads, so 33 short pieces of
          // a single road in one square are refused.
          if (++counts[key] > kMaxSegmentsPerCell) {
            // The half step moves from the square's corner to its middle: square (0, 0) gives
            // (12.5, 12.5).
            return glm::vec2((static_cast<float>(x) + 0.5f) * kRoadCellMetres,
                             (static_cast<float>(z) + 0.5f) * kRoadCellMetres);
          }
        }
      }
    }
  }
  return std::nullopt;
}

// The ground plane's length of every ribbon together.
float totalLength(const std::vector<RoadData>& ribbons) {
  float total = 0.0f;
  for (const RoadData& ribbon : ribbons) {
    for (std::size_t i = 1; i < ribbon.points.size(); ++i)
      total += glm::length(ribbon.points[i] - ribbon.points[i - 1]);
  }
  return total;
}

// Reads in two passes over the same object. The first gets the name, theme, size and seed, which
// need no ground. The second reads everything that has a place, once the size has said how large
// the ground is.
EnvironmentData parseEnvironment(const json& value, const std::string& where, FieldReader& outer) {
  const std::string inside = where + "\"environment\": ";
  FieldReader reader = outer.inner(value, inside, Ground{});
  EnvironmentData environment;
  environment.name = reader.text("name");
  const std::string theme = reader.text("theme", false);
  // A missing or empty theme leaves the default, City. Other unknown names are refused instead of
  // falling back quietly.
  if (theme == "mountain") {
    environment.theme = Theme::Mountain;
  } else if (!theme.empty() && theme != "city") {
    reader.failWith("theme", "must be \"city\" or \"mountain\"");
  }
  environment.sizeMetres = reader.vector<2>("size", environment.sizeMetres);
  if (reader.ok() && (environment.sizeMetres.x < 50.0f || environment.sizeMetres.y < 50.0f)) {
    reader.failWith("size", "must be at least 50 metres each way");
  }
  if (reader.ok() &&
      (environment.sizeMetres.x > kMaxEnvironmentMetres || environment.sizeMetres.y > kMaxEnvironmentMetres)) {
    reader.failWith("size", "must be at most " + numberText(kMaxEnvironmentMetres) + " metres each way");
  }
  // The upper limit is the largest 32-bit value, so the cast loses nothing.
  environment.seed = static_cast<std::uint32_t>(reader.whole("seed", 1, 0, 0xffffffffLL, false));
  // Everything below is placed on this ground.
  const Ground ground{environment.sizeMetres * 0.5f, 0.0f};
  FieldReader placed = reader.inner(value, inside, ground);
  environment.roads = placed.ribbons("roads", "road", 10.0f, kMaxRoadWidthMetres, 0.0f, true);
  // Water alone is given a margin past the ground's edge, so a river can run out of the world
  // instead of ending at its border.
  environment.water = placed.ribbons("water", "water", 20.0f, kMaxWaterWidthMetres, kOutskirtsMetres, false);
  // The limit is on the sum, so it has to wait until both lists are read. The text starts with
  // "and" because the field name is put before it: "water" and "roads" must have at most 64
  // entries together.
  if (placed.ok() && environment.roads.size() + environment.water.size() > kMaxRibbons) {
    placed.failWith("water", "and \"roads\" must have at most " + std::to_string(kMaxRibbons) + " entries together");
  }
  std::size_t allPoints = 0;
  for (const auto* list : {&environment.roads, &environment.water}) {
    for (const RoadData& ribbon : *list) allPoints += ribbon.points.size();
  }
  // Four times kMaxPoints is 1024 points over all ribbons, which is tighter than 64 ribbons of 256
  // points each.
  if (placed.ok() && allPoints > kMaxPoints * 4) {
    placed.failWith("roads", "and \"water\" must have at most " + std::to_string(kMaxPoints * 4) + " points together");
  }
  if (placed.ok() && totalLength(environment.roads) + totalLength(environment.water) > kMaxRibbonLengthMetres) {
    placed.failWith("roads",
                    "and \"water\" must be at most " + numberText(kMaxRibbonLengthMetres) + " metres long together");
  }
  if (placed.ok()) {
    // Only roads are counted; water may cross them without adding to a square's total.
    if (const auto crowded = crowdedCell(environment.roads)) {
      placed.failWith("roads", "must not lay more than " + std::to_string(kMaxSegmentsPerCell) +
                                   " segments over one place (near x " + numberText(crowded->x) + ", z " +
                                   numberText(crowded->y) + ")");
    }
  }
  if (const json* areas = placed.listField("areas", kMaxAreas, false)) {
    for (std::size_t i = 0; placed.ok() && i < areas->size(); ++i) {
      FieldReader area = placed.inner((*areas)[i], inside + "area " + std::to_string(i + 1) + ": ");
      AreaData data;
      const std::string kind = area.text("kind");
      const auto found = std::find(kAreaKindNames.begin(), kAreaKindNames.end(), kind);
      if (area.ok() && found == kAreaKindNames.end()) {
        std::string known;
        for (std::string_view name : kAreaKindNames) known += (known.empty() ? "" : ", ") + std::string(name);
        area.failWith("kind", "must be one of " + known);
      }
      data.kind = area.ok() ? static_cast<AreaKind>(found - kAreaKindNames.begin()) : AreaKind::Park;
      data.pose.position = area.position("position");
      data.pose.yawDegrees = area.yaw("yawDegrees");
      // An area may be at most as large as the ground itself.
      data.sizeMetres = area.size("size", data.sizeMetres, environment.sizeMetres, true);
      // Handing the result back inside the loop lets a failed area end it through placed.ok().
      placed.adopt(area);
      environment.areas.push_back(data);
    }
  }
  environment.signals = placed.points("signals", 0, false);
  if (placed.ok() && environment.signals.size() > kMaxSignals) {
    placed.failWith("signals", "must have at most " + std::to_string(kMaxSignals) + " points");
  }
  // Inner to outer: the second reader's outcome goes into the first, and that one into the
  // caller's. Leaving out either step would lose problems found below it.
  reader.adopt(placed);
  outer.adopt(reader);
  return environment;
}

// The number comes from the level's position in the list, not from a field, and is used both in
// messages and to decide whether "revive" is required.
LevelData parseLevel(const json& value, int number, const std::string& file, Ground ground, FieldReader& outer) {
  const std::string where = file + ": level " + std::to_string(number) + ": ";
  FieldReader reader = outer.inner(value, where, ground);
  LevelData level;
  level.number = number;
  level.timeLimitSeconds = reader.number("timeLimit", 0.0f, {0.0, kMaxTimeLimitSeconds});
  level.objective = reader.text("objective");
  level.spawn = reader.pose("spawn");
  if (const json* destination = reader.field("destination"))
    level.destination = reader.bay(*destination, "\"destination\"");
  if (const json* stops = reader.listField("stops", kMaxStops, false)) {
    for (std::size_t i = 0; reader.ok() && i < stops->size(); ++i) {
      // Stops are named from 1 but missions below by their index from 0. The route checker labels
      // its bays the same way, so both kinds of message point at the same entry.
      level.stops.push_back(reader.bay((*stops)[i], "stop " + std::to_string(i + 1)));
    }
  }
  level.route = reader.points("route", 2);
  // The field is required for levels 3 and 8 and optional elsewhere; where it is absent, revive
  // stays empty.
  if (reader.field("revive", levelNeedsRevive(number)) != nullptr) level.revive = reader.pose("revive");
  if (const json* missions = reader.listField("missions", kMaxMissions, false)) {
    for (std::size_t i = 0; reader.ok() && i < missions->size(); ++i) {
      FieldReader entry = reader.inner((*missions)[i], where + "\"missions\"[" + std::to_string(i) + "]: ");
      level.missionEntries.push_back(parseMissionEntry(entry));
      reader.adopt(entry);
    }
  }
  // Without a "traffic" object both counts stay 0. It holds no places, so its reader gets a
  // default ground.
  if (const json* traffic = reader.field("traffic", false)) {
    FieldReader inner = reader.inner(*traffic, where + "\"traffic\": ", Ground{});
    level.traffic.vehicles = static_cast<int>(inner.whole("vehicles", 0, 0, kMaxTrafficVehicles, false));
    level.traffic.pedestrians = static_cast<int>(inner.whole("pedestrians", 0, 0, kMaxTrafficVehicles, false));
    reader.adopt(inner);
  }
  outer.adopt(reader);
  return level;
}

// A parse failure in the words of the loader's other messages: the file, the level when inside one, the field.
std::string describe(const JsonParseError& error, const std::string& fileLabel) {
  // Works on a copy, because the level part is cut off the path below. A path of "levels", 2,
  // "timeLimit" becomes the prefix "level 3: " followed by the field "timeLimit", counting from 1
  // like the other messages.
  JsonParseError rest = error;
  std::string prefix = fileLabel + ": ";
  if (rest.path.size() >= 2 && rest.path[0] == decltype(rest.path)::value_type(std::string("levels")) &&
      std::holds_alternative<std::size_t>(rest.path[1])) {
    prefix += "level " + std::to_string(std::get<std::size_t>(rest.path[1]) + 1) + ": ";
    rest.path.erase(rest.path.begin(), rest.path.begin() + 2);
  }
  const std::string at = rest.where();
  return prefix + (at.empty() ? "not valid JSON: " : "\"" + at + "\": ") + rest.problem;
}

// Reads what it can of a chapter file into `chapter`. The game's way (`all` null) stops at the first problem; the
// checker's puts every problem in `all`. Returns the first problem, or nothing. `soundLevels` gets the number of
// each level read without a problem, when the environment was too.
std::string readChapter(std::string_view jsonText, const std::string& fileLabel, Problems* all, ChapterData& chapter,
                        std::vector<int>* soundLevels = nullptr) {
  // Records the message for the checker, if there is one, and returns it for the loader, so a
  // parse failure reaches both.
  const auto refuse = [all](std::string message) {
    if (all != nullptr) all->push_back(message);
    return message;
  };
  json document;
  // Text that does not parse ends the read here with this single problem, as there is no document
  // to look at further.
  if (const auto error = parseJson(jsonText, document)) return refuse(describe(*error, fileLabel));
  FieldReader reader(document, fileLabel + ": ", {}, all);
  chapter.chapter = static_cast<int>(reader.whole("chapter", 0, 0, kMaxChapter, true));
  const json* environment = reader.field("environment");
  const json* levels = reader.field("levels");
  // Taken after the top-level fields were looked up, so a bad "chapter" does not make the
  // environment count as unsound.
  const std::size_t before = all != nullptr ? all->size() : 0;
  if (environment != nullptr) chapter.environment = parseEnvironment(*environment, fileLabel + ": ", reader);
  // When collecting, soundness means that no problem was added since the count was taken;
  // otherwise the reader's own failed state tells. A missing environment is never sound.
  const bool environmentSound = environment != nullptr && (all != nullptr ? all->size() == before : !reader.failed());
  // Against a ground that could not be read, places are checked against the largest one.
  const Ground ground = environmentSound ? Ground{chapter.environment.sizeMetres * 0.5f, 0.0f} : Ground{};
  if (levels != nullptr && reader.ok()) {
    if (!levels->is_array() || levels->empty()) {
      reader.failWith("levels", "must be a non-empty list");
    } else if (levels->size() > kMaxLevels) {
      reader.failWith("levels", "must have at most " + std::to_string(kMaxLevels) + " entries");
    }
  }
  // The array test is repeated because a refused "levels" may be of another type, which must not
  // be indexed as a list.
  for (std::size_t i = 0; levels != nullptr && reader.ok() && levels->is_array() && i < levels->size(); ++i) {
    // A fresh count per level keeps one bad level from marking the later ones as unsound.
    const std::size_t problemsBefore = all != nullptr ? all->size() : 0;
    chapter.levels.push_back(parseLevel((*levels)[i], static_cast<int>(i) + 1, fileLabel, ground, reader));
    const bool sound = all != nullptr ? all->size() == problemsBefore : !reader.failed();
    // A level read against an unsound environment is left out even if it had no problem itself,
    // since its roads or ground may be wrong.
    if (soundLevels != nullptr && sound && environmentSound) soundLevels->push_back(static_cast<int>(i) + 1);
  }
  return reader.error();
}

}  // namespace

Result<ChapterData> parseChapter(std::string_view jsonText, const std::string& fileLabel) {
  ChapterData chapter;
  // An empty string means success. On failure the partly filled chapter is dropped and only the
  // message is returned.
  if (std::string error = readChapter(jsonText, fileLabel, nullptr, chapter); !error.empty()) return fail(error);
  return chapter;
}

ChapterCheck checkChapter(std::string_view jsonText, const std::string& fileLabel) {
  ChapterCheck check;
  // The returned first problem is ignored because it is already in check.problems, and the data is
  // kept even when there are problems.
  readChapter(jsonText, fileLabel, &check.problems, check.data, &check.soundLevels);
  return check;
}

namespace {
// Serves as both the path below the assets folder and the name in messages. The checker has its
// own copy, and the two must agree for it to read the files the game loads.
std::string chapterLabel(int chapter) { return "levels/chapter" + std::to_string(chapter) + ".json"; }
}  // namespace

Result<ChapterData> loadChapter(const std::filesystem::path& assetsDir, int chapter) {
  const std::string label = chapterLabel(chapter);
  std::ifstream in(assetsDir / label);
  if (!in) return fail(label + ": cannot be read from " + assetsDir.string());
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parseChapter(text.str(), label);
  // Compared only after a successful parse, so a problem inside the file is reported ahead of a
  // wrong number.
  if (parsed.ok() && parsed.value().chapter != chapter) {
    return fail(label + ": \"chapter\" is " + std::to_string(parsed.value().chapter) + ", expected " +
                std::to_string(chapter));
  }
  return parsed;
}

Result<std::vector<ChapterData>> loadChapters(const std::filesystem::path& assetsDir) {
  std::vector<ChapterData> chapters;
  for (int chapter = 0;; ++chapter) {
    std::error_code error;
    // Chapter 0 skips this test, so a missing first file is an error from loadChapter and not an
    // empty list. With the error code, a failed lookup does not throw but counts as no file and
    // ends the list.
    if (chapter > 0 && !std::filesystem::exists(assetsDir / chapterLabel(chapter), error)) break;
    auto loaded = loadChapter(assetsDir, chapter);
    // One bad chapter fails the whole load, and those already read are discarded.
    if (!loaded) return fail(loaded.error());
    chapters.push_back(std::move(loaded).value());
  }
  return chapters;
}

// The kind must be one of the named enumerators, as the index is not checked.
std::string_view areaKindName(AreaKind kind) { return kAreaKindNames[static_cast<std::size_t>(kind)]; }

}  // namespace bl::content
