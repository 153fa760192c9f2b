#include "content/levels/LevelData.h"

#include <fstream>
#include <sstream>

namespace bl::content {

namespace {

using nlohmann::json;

// Reads fields of one JSON object and remembers the first problem, with the place it was found.
class FieldReader {
 public:
  FieldReader(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  const json* field(const char* name, bool required = true) {
    if (!ok()) return nullptr;
    if (!object_.is_object()) return failWith(std::string("must be an object"));
    auto it = object_.find(name);
    if (it == object_.end()) {
      if (required) failWith("\"" + std::string(name) + "\" is missing");
      return nullptr;
    }
    return &*it;
  }

  float number(const char* name, float fallback, bool required = true) {
    const json* value = field(name, required);
    if (value == nullptr) return fallback;
    if (!value->is_number()) return failWith(name, "must be a number"), fallback;
    return value->get<float>();
  }

  std::string text(const char* name, bool required = true) {
    const json* value = field(name, required);
    if (value == nullptr) return {};
    if (!value->is_string()) return failWith(name, "must be a string"), std::string();
    return value->get<std::string>();
  }

  template <int N>
  glm::vec<N, float> vector(const char* name, glm::vec<N, float> fallback, bool required = true) {
    const json* value = field(name, required);
    if (value == nullptr) return fallback;
    return vectorOf<N>(*value, name, fallback);
  }

  template <int N>
  glm::vec<N, float> vectorOf(const json& value, const std::string& name, glm::vec<N, float> fallback) {
    if (!value.is_array() || value.size() != N) {
      return failWith(name, "must be a list of " + std::to_string(N) + " numbers"), fallback;
    }
    glm::vec<N, float> result;
    for (int i = 0; i < N; ++i) {
      if (!value[static_cast<std::size_t>(i)].is_number()) {
        return failWith(name, "must be a list of " + std::to_string(N) + " numbers"), fallback;
      }
      result[i] = value[static_cast<std::size_t>(i)].template get<float>();
    }
    return result;
  }

  PoseData pose(const char* name) {
    const json* value = field(name);
    if (value == nullptr) return {};
    FieldReader inner(*value, where_ + "\"" + name + "\": ");
    PoseData pose{inner.vector<3>("position", glm::vec3(0.0f)), inner.number("yawDegrees", 0.0f, false)};
    adopt(inner);
    return pose;
  }

  BayData bay(const json& value, const std::string& label) {
    FieldReader inner(value, where_ + label + ": ");
    BayData bay;
    bay.pose.position = inner.vector<3>("position", glm::vec3(0.0f));
    bay.pose.yawDegrees = inner.number("yawDegrees", 0.0f, false);
    bay.size = inner.vector<2>("size", bay.size, false);
    if (inner.ok() && (bay.size.x <= 0.0f || bay.size.y <= 0.0f)) inner.failWith("size", "must be positive");
    adopt(inner);
    return bay;
  }

  std::vector<glm::vec2> points(const char* name, std::size_t minimum, bool required = true) {
    std::vector<glm::vec2> result;
    const json* value = field(name, required);
    if (value == nullptr) return result;
    if (!value->is_array() || value->size() < minimum) {
      return failWith(name, "must be a list of at least " + std::to_string(minimum) + " points"), result;
    }
    for (std::size_t i = 0; i < value->size() && ok(); ++i) {
      result.push_back(vectorOf<2>((*value)[i], std::string(name) + "[" + std::to_string(i) + "]", glm::vec2(0.0f)));
    }
    return result;
  }

  void failWith(const std::string& name, const std::string& problem) {
    if (ok()) error_ = where_ + "\"" + name + "\" " + problem;
  }
  void adopt(const FieldReader& inner) {
    if (ok() && !inner.ok()) error_ = inner.error_;
  }

 private:
  std::nullptr_t failWith(const std::string& problem) {
    if (ok()) error_ = where_ + problem;
    return nullptr;
  }

  const json& object_;
  std::string where_;
  std::string error_;
};

Result<EnvironmentData> parseEnvironment(const json& value, const std::string& where) {
  FieldReader reader(value, where + "\"environment\": ");
  EnvironmentData environment;
  environment.name = reader.text("name");
  environment.sizeMetres = reader.vector<2>("size", environment.sizeMetres);
  environment.seed = static_cast<std::uint32_t>(reader.number("seed", 1.0f, false));
  const json* roads = reader.field("roads");
  if (roads != nullptr && !roads->is_array()) reader.failWith("roads", "must be a list");
  for (std::size_t i = 0; reader.ok() && roads != nullptr && i < roads->size(); ++i) {
    FieldReader road((*roads)[i], where + "\"environment\": road " + std::to_string(i + 1) + ": ");
    RoadData data;
    data.points = road.points("points", 2);
    data.widthMetres = road.number("width", data.widthMetres, false);
    reader.adopt(road);
    environment.roads.push_back(std::move(data));
  }
  if (!reader.ok()) return fail(reader.error());
  return environment;
}

Result<LevelData> parseLevel(const json& value, int number, const std::string& file) {
  const std::string where = file + ": level " + std::to_string(number) + ": ";
  FieldReader reader(value, where);
  LevelData level;
  level.number = number;
  level.timeLimitSeconds = reader.number("timeLimit", 0.0f);
  if (reader.ok() && level.timeLimitSeconds < 0.0f) reader.failWith("timeLimit", "must not be negative");
  level.objective = reader.text("objective");
  level.spawn = reader.pose("spawn");
  if (const json* destination = reader.field("destination"))
    level.destination = reader.bay(*destination, "\"destination\"");
  if (const json* stops = reader.field("stops", false)) {
    if (!stops->is_array()) reader.failWith("stops", "must be a list");
    for (std::size_t i = 0; reader.ok() && i < stops->size(); ++i) {
      level.stops.push_back(reader.bay((*stops)[i], "stop " + std::to_string(i + 1)));
    }
  }
  level.route = reader.points("route", 2);
  if (const json* missions = reader.field("missions", false)) {
    if (!missions->is_array()) reader.failWith("missions", "must be a list");
    level.missions = *missions;
  }
  if (!reader.ok()) return fail(reader.error());
  return level;
}

}  // namespace

Result<ChapterData> parseChapter(std::string_view jsonText, const std::string& fileLabel) {
  json document = json::parse(jsonText, nullptr, false);
  if (document.is_discarded()) return fail(fileLabel + ": not valid JSON");
  FieldReader reader(document, fileLabel + ": ");
  ChapterData chapter;
  chapter.chapter = static_cast<int>(reader.number("chapter", 0.0f));
  const json* environment = reader.field("environment");
  const json* levels = reader.field("levels");
  if (!reader.ok()) return fail(reader.error());
  auto parsedEnvironment = parseEnvironment(*environment, fileLabel + ": ");
  if (!parsedEnvironment) return fail(parsedEnvironment.error());
  chapter.environment = std::move(parsedEnvironment).value();
  if (!levels->is_array() || levels->empty()) return fail(fileLabel + ": \"levels\" must be a non-empty list");
  for (std::size_t i = 0; i < levels->size(); ++i) {
    auto level = parseLevel((*levels)[i], static_cast<int>(i) + 1, fileLabel);
    if (!level) return fail(level.error());
    chapter.levels.push_back(std::move(level).value());
  }
  return chapter;
}

Result<ChapterData> loadChapter(const std::filesystem::path& assetsDir, int chapter) {
  const std::string label = "levels/chapter" + std::to_string(chapter) + ".json";
  std::ifstream in(assetsDir / label);
  if (!in) return fail(label + ": cannot be read from " + assetsDir.string());
  std::stringstream text;
  text << in.rdbuf();
  return parseChapter(text.str(), label);
}

}  // namespace bl::content
