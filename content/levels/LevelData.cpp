#include "content/levels/LevelData.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

namespace bl::content {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 12> kAreaKindNames = {"depot",   "station", "airport", "port",
                                                             "barracks", "fuel",    "park",    "village",
                                                             "quarry",  "camp",    "lodge",   "trailhead"};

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

  PoseData pose(const char* name, bool required = true) {
    const json* value = field(name, required);
    if (value == nullptr) return {};
    FieldReader inner(*value, where_ + "\"" + name + "\": ");
    PoseData pose{inner.vector<3>("position", glm::vec3(0.0f)), inner.number("yawDegrees", 0.0f, false)};
    adopt(inner);
    return pose;
  }

  // A list of ribbons (roads, water), each with points and a width; `label` names an entry ("road 2").
  std::vector<RoadData> ribbons(const char* name, const char* label, float defaultWidth, bool required) {
    std::vector<RoadData> result;
    const json* list = field(name, required);
    if (list == nullptr) return result;
    if (!list->is_array()) return failWith(name, "must be a list"), result;
    for (std::size_t i = 0; ok() && i < list->size(); ++i) {
      FieldReader entry((*list)[i], where_ + label + " " + std::to_string(i + 1) + ": ");
      RoadData data;
      data.points = entry.points("points", 2);
      data.widthMetres = entry.number("width", defaultWidth, false);
      if (entry.ok() && data.widthMetres <= 0.0f) entry.failWith("width", "must be positive");
      adopt(entry);
      result.push_back(std::move(data));
    }
    return result;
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
  const std::string inside = where + "\"environment\": ";
  FieldReader reader(value, inside);
  EnvironmentData environment;
  environment.name = reader.text("name");
  const std::string theme = reader.text("theme", false);
  if (theme == "mountain") {
    environment.theme = Theme::Mountain;
  } else if (!theme.empty() && theme != "city") {
    reader.failWith("theme", "must be \"city\" or \"mountain\"");
  }
  environment.sizeMetres = reader.vector<2>("size", environment.sizeMetres);
  if (reader.ok() && (environment.sizeMetres.x < 50.0f || environment.sizeMetres.y < 50.0f)) {
    reader.failWith("size", "must be at least 50 metres each way");
  }
  environment.seed = static_cast<std::uint32_t>(reader.number("seed", 1.0f, false));
  environment.roads = reader.ribbons("roads", "road", 10.0f, true);
  environment.water = reader.ribbons("water", "water", 20.0f, false);
  if (const json* areas = reader.field("areas", false)) {
    if (!areas->is_array()) reader.failWith("areas", "must be a list");
    for (std::size_t i = 0; reader.ok() && i < areas->size(); ++i) {
      FieldReader area((*areas)[i], inside + "area " + std::to_string(i + 1) + ": ");
      AreaData data;
      const std::string kind = area.text("kind");
      const auto found = std::find(kAreaKindNames.begin(), kAreaKindNames.end(), kind);
      if (area.ok() && found == kAreaKindNames.end()) {
        std::string known;
        for (std::string_view name : kAreaKindNames) known += (known.empty() ? "" : ", ") + std::string(name);
        area.failWith("kind", "must be one of " + known);
      }
      data.kind = static_cast<AreaKind>(found - kAreaKindNames.begin());
      data.pose.position = area.vector<3>("position", glm::vec3(0.0f));
      data.pose.yawDegrees = area.number("yawDegrees", 0.0f, false);
      data.sizeMetres = area.vector<2>("size", data.sizeMetres);
      if (area.ok() && (data.sizeMetres.x <= 0.0f || data.sizeMetres.y <= 0.0f)) area.failWith("size", "must be positive");
      reader.adopt(area);
      environment.areas.push_back(data);
    }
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
  if (reader.field("revive", levelNeedsRevive(number)) != nullptr) level.revive = reader.pose("revive");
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
  const json* number = reader.field("chapter");
  if (number != nullptr && !number->is_number_integer()) reader.failWith("chapter", "must be a whole number");
  if (reader.ok()) chapter.chapter = number->get<int>();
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

namespace {
std::string chapterLabel(int chapter) { return "levels/chapter" + std::to_string(chapter) + ".json"; }
}  // namespace

Result<ChapterData> loadChapter(const std::filesystem::path& assetsDir, int chapter) {
  const std::string label = chapterLabel(chapter);
  std::ifstream in(assetsDir / label);
  if (!in) return fail(label + ": cannot be read from " + assetsDir.string());
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parseChapter(text.str(), label);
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
    if (chapter > 0 && !std::filesystem::exists(assetsDir / chapterLabel(chapter), error)) break;
    auto loaded = loadChapter(assetsDir, chapter);
    if (!loaded) return fail(loaded.error());
    chapters.push_back(std::move(loaded).value());
  }
  return chapters;
}

std::string_view areaKindName(AreaKind kind) { return kAreaKindNames[static_cast<std::size_t>(kind)]; }

}  // namespace bl::content
