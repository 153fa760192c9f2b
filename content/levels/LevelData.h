#pragma once
// Level data: what assets/levels/chapterN.json says about a chapter's world and its levels.
//
// Loading checks every field it reads; the first problem stops the load with a message that names the file, the
// level and the field, e.g. `levels/chapter0.json: level 2: "timeLimit" must be a number`. Mission objects of a
// level are kept as raw JSON for the builders that place them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace bl::content {

struct PoseData {
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;
};

// A parking bay: a pad on the ground, centred on its pose, `size` = (width, length) in metres.
struct BayData {
  PoseData pose;
  glm::vec2 size{5.0f, 14.0f};
};

// A road: a polyline on the ground (x, z) with a width in metres.
struct RoadData {
  std::vector<glm::vec2> points;
  float widthMetres = 10.0f;
};

struct EnvironmentData {
  std::string name;
  glm::vec2 sizeMetres{400.0f, 400.0f};  // the playable ground, centred on the origin
  std::uint32_t seed = 1;                // placement of buildings, trees and lamps along the roads
  std::vector<RoadData> roads;
};

struct LevelData {
  int number = 0;
  float timeLimitSeconds = 0.0f;
  std::string objective;
  PoseData spawn;
  BayData destination;
  std::vector<BayData> stops;    // intermediate bays, tagged "point", in driving order
  std::vector<glm::vec2> route;  // the autopilot's way points (x, z), from the spawn to the destination
  nlohmann::json missions = nlohmann::json::array();  // mission objects, placed by their builders
};

struct ChapterData {
  int chapter = 0;
  EnvironmentData environment;
  std::vector<LevelData> levels;  // levels[i].number == i + 1
};

// fileLabel names the file in messages (the path relative to the assets folder).
Result<ChapterData> parseChapter(std::string_view jsonText, const std::string& fileLabel);
// Reads assetsDir / "levels" / ("chapter" + N + ".json").
Result<ChapterData> loadChapter(const std::filesystem::path& assetsDir, int chapter);

}  // namespace bl::content
