#pragma once
// Level data: what assets/levels/chapterN.json says about a chapter's world and its levels.
//
// Loading checks every field it reads (its type, that a number is finite and in range, that a place lies on the
// environment's ground); the first problem stops the load with a message that names the file, the level and the
// field, e.g. `levels/chapter0.json: level 2: "timeLimit" must be a number`. The text is parsed with a bounded depth
// (kMaxJsonDepth). A level's "missions" entries are typed by their "kind" (MissionData.h).
//
// Coordinates are metres on the ground plane: x east, z north, y up; a yaw of 0 faces +z (north) and positive yaw
// turns towards +x (east). Routes and bays lie in the right-hand lane.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/levels/MissionData.h"
#include "content/levels/PlaceData.h"
#include "platform/core/Result.h"

namespace bl::content {

// What a level file may ask for. Beyond these a value is an error, not work: each bounds what the build of a world
// costs (a road's every metre is built, a world's every square metre is planted).
inline constexpr float kMaxEnvironmentMetres = 4000.0f;  // the ground's size each way
inline constexpr float kMaxHeightMetres = 100.0f;        // above or below the ground
inline constexpr float kOutskirtsMetres = 800.0f;        // how far past the ground's edge water may run
inline constexpr float kMaxRoadWidthMetres = 60.0f;
inline constexpr float kMaxWaterWidthMetres = 400.0f;
inline constexpr float kMaxBayMetres = 100.0f;
inline constexpr float kMaxTimeLimitSeconds = 86400.0f;
inline constexpr float kMaxRibbonLengthMetres = 50000.0f;  // every road and river together
inline constexpr float kMinSegmentMetres = 0.001f;         // closer points repeat the one before and are dropped
inline constexpr std::size_t kMaxPoints = 256;             // per road, river or route; four times that together
inline constexpr std::size_t kMaxRibbons = 64;             // roads and rivers together
inline constexpr std::size_t kMaxAreas = 64;
inline constexpr std::size_t kMaxLevels = 100;
inline constexpr std::size_t kMaxStops = 32;
inline constexpr std::size_t kMaxMissions = 256;
inline constexpr std::int64_t kMaxChapter = 999;
inline constexpr std::size_t kMaxSignals = 32;
inline constexpr std::int64_t kMaxTrafficVehicles = 100;  // per level, and as many pedestrians

// A road: a polyline on the ground (x, z) with a width in metres. Water (a river, a harbour basin) is given the
// same way: a ribbon of that width along the points.
struct RoadData {
  std::vector<glm::vec2> points;
  float widthMetres = 10.0f;
};

// The look of a chapter's world: streets of pastel blocks, or a valley with pines and mountains around.
enum class Theme { City, Mountain };

// A landmark with its own buildings in place of the generic blocks: `size` = (width along x, depth along z) before
// the yaw turns it.
enum class AreaKind { Depot, Station, Airport, Port, Barracks, Fuel, Park, Village, Quarry, Camp, Lodge, Trailhead };

struct AreaData {
  AreaKind kind = AreaKind::Park;
  PoseData pose;
  glm::vec2 sizeMetres{60.0f, 60.0f};
};

struct EnvironmentData {
  std::string name;
  Theme theme = Theme::City;
  glm::vec2 sizeMetres{400.0f, 400.0f};  // the playable ground, centred on the origin
  std::uint32_t seed = 1;                // placement of buildings, trees and lamps along the roads
  std::vector<RoadData> roads;
  std::vector<RoadData> water;
  std::vector<AreaData> areas;
  // Traffic lights: at the junction nearest each point, or across the road there when no junction is near.
  std::vector<glm::vec2> signals;
};

// How busy a level's roads are: traffic vehicles on the lanes and pedestrians on the pavements (towns only).
struct TrafficData {
  int vehicles = 0;
  int pedestrians = 0;
};

struct LevelData {
  int number = 0;
  float timeLimitSeconds = 0.0f;
  std::string objective;
  PoseData spawn;
  BayData destination;
  std::vector<BayData> stops;    // intermediate bays, tagged "point", in driving order
  std::vector<glm::vec2> route;  // the autopilot's way points (x, z), from the spawn to the destination
  // Where a lost cargo load is brought back (the cargo levels 3 and 8 must have one).
  std::optional<PoseData> revive;
  // The "missions" list, typed and checked (MissionData.h); placed by the mission builders.
  std::vector<MissionEntry> missionEntries;
  TrafficData traffic;
};

// The first mission entry of kind T in a level, or null.
template <class T>
const T* findMission(const LevelData& level) {
  for (const MissionEntry& entry : level.missionEntries) {
    if (const T* found = std::get_if<T>(&entry)) return found;
  }
  return nullptr;
}

// Levels whose cargo can be revived, and so need a "revive" pose.
inline constexpr bool levelNeedsRevive(int level) { return level == 3 || level == 8; }

struct ChapterData {
  int chapter = 0;
  EnvironmentData environment;
  std::vector<LevelData> levels;  // levels[i].number == i + 1
};

// fileLabel names the file in messages (the path relative to the assets folder). Any text at all may be given: it
// never throws or crashes (a fuzzer drives this).
Result<ChapterData> parseChapter(std::string_view jsonText, const std::string& fileLabel);

// The level checker's reading of a chapter file: every problem in the loader's words and in file order (one per
// field; parseChapter's error is the first of them), what could be read despite them, and the numbers of the levels
// read without a problem in a sound environment (the ones whose routes can be checked).
struct ChapterCheck {
  ChapterData data;
  std::vector<std::string> problems;
  std::vector<int> soundLevels;
};
ChapterCheck checkChapter(std::string_view jsonText, const std::string& fileLabel);
// Reads assetsDir / "levels" / ("chapter" + N + ".json"); the file's "chapter" must be N.
Result<ChapterData> loadChapter(const std::filesystem::path& assetsDir, int chapter);
// Every chapter file from chapter0.json up to the first number that has none. At least chapter 0 must exist.
Result<std::vector<ChapterData>> loadChapters(const std::filesystem::path& assetsDir);

std::string_view areaKindName(AreaKind kind);

}  // namespace bl::content
