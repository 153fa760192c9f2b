#include "content/levels/LevelData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "platform/core/JsonParse.h"

namespace bl::content {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 12> kAreaKindNames = {"depot",    "station", "airport", "port",
                                                             "barracks", "fuel",    "park",    "village",
                                                             "quarry",   "camp",    "lodge",   "trailhead"};

// A closed interval that a number must lie in, for the message too.
struct Range {
  double lo;
  double hi;
};

std::string numberText(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

// Where the ground lies: the playable square centred on the origin, and how far past it a ribbon (a river running off
// the map) may go. Before the environment's size is known, everything is checked against the largest world.
struct Ground {
  glm::vec2 half{kMaxEnvironmentMetres * 0.5f};
  float outskirts = 0.0f;
};

// Reads fields of one JSON object and remembers the first problem, with the place it was found. Every read checks
// the type and the range, so that no value of a modder's file can make the build do unbounded work.
class FieldReader {
 public:
  FieldReader(const json& object, std::string where, Ground ground = {})
      : object_(object), where_(std::move(where)), ground_(ground) {}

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

  float number(const char* name, float fallback, Range range, bool required = true) {
    const json* value = field(name, required);
    if (value == nullptr) return fallback;
    return numberOf(*value, name, fallback, range);
  }

  float numberOf(const json& value, const std::string& name, float fallback, Range range) {
    if (!value.is_number()) return failWith(name, "must be a number"), fallback;
    const double v = value.get<double>();
    // Beyond a float's range a number would read as infinity.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
      return failWith(name, "must be a finite number"), fallback;
    }
    if (v < range.lo || v > range.hi) {
      return failWith(name, "must be between " + numberText(range.lo) + " and " + numberText(range.hi)), fallback;
    }
    return static_cast<float>(v);
  }

  // A whole number in [lo, hi], e.g. a seed.
  std::int64_t whole(const char* name, std::int64_t fallback, std::int64_t lo, std::int64_t hi, bool required) {
    const json* value = field(name, required);
    if (value == nullptr) return fallback;
    const bool integer = value->is_number_integer() ||
                         (value->is_number_float() && std::floor(value->get<double>()) == value->get<double>());
    if (!integer) return failWith(name, "must be a whole number"), fallback;
    // Compared as doubles first, so that neither a huge unsigned nor a huge float wraps on the way in.
    const double v = value->get<double>();
    if (v < static_cast<double>(lo) || v > static_cast<double>(hi)) {
      return failWith(name, "must be between " + std::to_string(lo) + " and " + std::to_string(hi)), fallback;
    }
    return value->is_number_float() ? static_cast<std::int64_t>(v) : value->get<std::int64_t>();
  }

  // A length that must be positive and at most `most` metres.
  float positive(const char* name, float fallback, float most, bool required) {
    const float v =
        number(name, fallback, {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, required);
    if (ok() && v <= 0.0f) failWith(name, "must be positive");
    if (ok() && v > most) failWith(name, "must be at most " + numberText(most) + " metres");
    return v;
  }

  float yaw(const char* name) { return number(name, 0.0f, {-360.0, 360.0}, false); }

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
      const json& element = value[static_cast<std::size_t>(i)];
      if (!element.is_number() || !std::isfinite(element.template get<double>())) {
        return failWith(name, "must be a list of " + std::to_string(N) + " numbers"), fallback;
      }
      result[i] = element.template get<float>();
      // Beyond a float's range a number would read as infinity.
      if (!std::isfinite(result[i]))
        return failWith(name, "must be a list of " + std::to_string(N) + " numbers"), fallback;
    }
    return result;
  }

  // A place on the ground: (x, z) within the playable square, y within kMaxHeightMetres of it.
  glm::vec3 position(const char* name) {
    const glm::vec3 p = vector<3>(name, glm::vec3(0.0f));
    if (ok() && (!onGround({p.x, p.z}, 0.0f) || std::abs(p.y) > kMaxHeightMetres))
      failWith(name, groundRule(0.0f, true));
    return p;
  }

  // A size (width, length) of something on the ground: positive and at most `most` each way.
  glm::vec2 size(const char* name, glm::vec2 fallback, glm::vec2 most, bool required) {
    const glm::vec2 size = vector<2>(name, fallback, required);
    if (ok() && (size.x <= 0.0f || size.y <= 0.0f)) failWith(name, "must be positive");
    if (ok() && (size.x > most.x || size.y > most.y)) {
      failWith(name, "must be at most " + numberText(most.x) + " by " + numberText(most.y) + " metres");
    }
    return size;
  }

  PoseData pose(const char* name, bool required = true) {
    const json* value = field(name, required);
    if (value == nullptr) return {};
    FieldReader inner(*value, where_ + "\"" + name + "\": ", ground_);
    PoseData pose{inner.position("position"), inner.yaw("yawDegrees")};
    adopt(inner);
    return pose;
  }

  // A list of ribbons (roads, water), each with points and a width; `label` names an entry ("road 2"). Ribbons may
  // run `outskirts` metres past the ground's edge.
  std::vector<RoadData> ribbons(const char* name, const char* label, float defaultWidth, float maxWidth,
                                float outskirts, bool required) {
    std::vector<RoadData> result;
    const json* list = listField(name, kMaxRibbons, required);
    if (list == nullptr) return result;
    for (std::size_t i = 0; ok() && i < list->size(); ++i) {
      FieldReader entry((*list)[i], where_ + label + " " + std::to_string(i + 1) + ": ", {ground_.half, outskirts});
      RoadData data;
      data.points = entry.points("points", 2);
      data.widthMetres = entry.positive("width", defaultWidth, maxWidth, false);
      adopt(entry);
      result.push_back(std::move(data));
    }
    return result;
  }

  BayData bay(const json& value, const std::string& label) {
    FieldReader inner(value, where_ + label + ": ", ground_);
    BayData bay;
    bay.pose.position = inner.position("position");
    bay.pose.yawDegrees = inner.yaw("yawDegrees");
    bay.size = inner.size("size", bay.size, glm::vec2(kMaxBayMetres), false);
    adopt(inner);
    return bay;
  }

  // A polyline of (x, z) points on the ground (or its outskirts). Points that repeat the one before (a segment of no
  // length) are dropped: they draw nothing and would only cost work.
  std::vector<glm::vec2> points(const char* name, std::size_t minimum, bool required = true) {
    std::vector<glm::vec2> result;
    const json* value = field(name, required);
    if (value == nullptr) return result;
    if (!value->is_array() || value->size() < minimum) {
      return failWith(name, "must be a list of at least " + std::to_string(minimum) + " points"), result;
    }
    if (value->size() > kMaxPoints)
      return failWith(name, "must have at most " + std::to_string(kMaxPoints) + " points"), result;
    for (std::size_t i = 0; i < value->size() && ok(); ++i) {
      const std::string label = std::string(name) + "[" + std::to_string(i) + "]";
      const glm::vec2 p = vectorOf<2>((*value)[i], label, glm::vec2(0.0f));
      if (ok() && !onGround(p, ground_.outskirts)) failWith(label, groundRule(ground_.outskirts, false));
      if (result.empty() || glm::length(p - result.back()) >= kMinSegmentMetres) result.push_back(p);
    }
    if (ok() && result.size() < minimum) {
      failWith(name, "must have at least " + std::to_string(minimum) + " points apart from each other");
    }
    return result;
  }

  // A list field of at most `most` entries.
  const json* listField(const char* name, std::size_t most, bool required) {
    const json* list = field(name, required);
    if (list == nullptr) return nullptr;
    if (!list->is_array()) return failWith(name, "must be a list"), nullptr;
    if (list->size() > most) return failWith(name, "must have at most " + std::to_string(most) + " entries"), nullptr;
    return list;
  }

  const Ground& ground() const { return ground_; }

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

  bool onGround(glm::vec2 p, float outskirts) const {
    return std::abs(p.x) <= ground_.half.x + outskirts && std::abs(p.y) <= ground_.half.y + outskirts;
  }
  std::string groundRule(float outskirts, bool height) const {
    return "must lie within the ground (x and z within " + numberText(ground_.half.x + outskirts) + " and " +
           numberText(ground_.half.y + outskirts) + " metres of the centre" +
           (height ? ", y within " + numberText(kMaxHeightMetres) : "") + ")";
  }

  const json& object_;
  std::string where_;
  Ground ground_;
  std::string error_;
};

// The most road segments that touch one square of kRoadCellMetres (the road grid's cell). A place is asked about
// every road segment near it, and every metre of road asks about the places beside it, so roads laid over each other
// again and again would cost the square of their length.
constexpr float kRoadCellMetres = 25.0f;
constexpr int kMaxSegmentsPerCell = 32;

// The first square that too many segments touch, as the centre of that square.
std::optional<glm::vec2> crowdedCell(const std::vector<RoadData>& roads) {
  std::unordered_map<std::uint64_t, int> counts;
  const auto cellOf = [](float v) { return static_cast<std::int64_t>(std::floor(v / kRoadCellMetres)); };
  for (const RoadData& road : roads) {
    for (std::size_t i = 1; i < road.points.size(); ++i) {
      const glm::vec2 lo = glm::min(road.points[i - 1], road.points[i]) - glm::vec2(road.widthMetres * 0.5f);
      const glm::vec2 hi = glm::max(road.points[i - 1], road.points[i]) + glm::vec2(road.widthMetres * 0.5f);
      for (std::int64_t x = cellOf(lo.x); x <= cellOf(hi.x); ++x) {
        for (std::int64_t z = cellOf(lo.y); z <= cellOf(hi.y); ++z) {
          const auto key = (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
          if (++counts[key] > kMaxSegmentsPerCell) {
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
  if (reader.ok() &&
      (environment.sizeMetres.x > kMaxEnvironmentMetres || environment.sizeMetres.y > kMaxEnvironmentMetres)) {
    reader.failWith("size", "must be at most " + numberText(kMaxEnvironmentMetres) + " metres each way");
  }
  environment.seed = static_cast<std::uint32_t>(reader.whole("seed", 1, 0, 0xffffffffLL, false));
  // Everything below is placed on this ground.
  const Ground ground{environment.sizeMetres * 0.5f, 0.0f};
  FieldReader placed(value, inside, ground);
  environment.roads = placed.ribbons("roads", "road", 10.0f, kMaxRoadWidthMetres, 0.0f, true);
  environment.water = placed.ribbons("water", "water", 20.0f, kMaxWaterWidthMetres, kOutskirtsMetres, false);
  if (placed.ok() && environment.roads.size() + environment.water.size() > kMaxRibbons) {
    placed.failWith("water", "and \"roads\" must have at most " + std::to_string(kMaxRibbons) + " entries together");
  }
  std::size_t allPoints = 0;
  for (const auto* list : {&environment.roads, &environment.water}) {
    for (const RoadData& ribbon : *list) allPoints += ribbon.points.size();
  }
  if (placed.ok() && allPoints > kMaxPoints * 4) {
    placed.failWith("roads", "and \"water\" must have at most " + std::to_string(kMaxPoints * 4) + " points together");
  }
  if (placed.ok() && totalLength(environment.roads) + totalLength(environment.water) > kMaxRibbonLengthMetres) {
    placed.failWith("roads",
                    "and \"water\" must be at most " + numberText(kMaxRibbonLengthMetres) + " metres long together");
  }
  if (placed.ok()) {
    if (const auto crowded = crowdedCell(environment.roads)) {
      placed.failWith("roads", "must not lay more than " + std::to_string(kMaxSegmentsPerCell) +
                                   " segments over one place (near x " + numberText(crowded->x) + ", z " +
                                   numberText(crowded->y) + ")");
    }
  }
  if (const json* areas = placed.listField("areas", kMaxAreas, false)) {
    for (std::size_t i = 0; placed.ok() && i < areas->size(); ++i) {
      FieldReader area((*areas)[i], inside + "area " + std::to_string(i + 1) + ": ", ground);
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
      data.sizeMetres = area.size("size", data.sizeMetres, environment.sizeMetres, true);
      placed.adopt(area);
      environment.areas.push_back(data);
    }
  }
  reader.adopt(placed);
  if (!reader.ok()) return fail(reader.error());
  return environment;
}

Result<LevelData> parseLevel(const json& value, int number, const std::string& file,
                             const EnvironmentData& environment) {
  const std::string where = file + ": level " + std::to_string(number) + ": ";
  FieldReader reader(value, where, {environment.sizeMetres * 0.5f, 0.0f});
  LevelData level;
  level.number = number;
  level.timeLimitSeconds = reader.number("timeLimit", 0.0f, {0.0, kMaxTimeLimitSeconds});
  level.objective = reader.text("objective");
  level.spawn = reader.pose("spawn");
  if (const json* destination = reader.field("destination"))
    level.destination = reader.bay(*destination, "\"destination\"");
  if (const json* stops = reader.listField("stops", kMaxStops, false)) {
    for (std::size_t i = 0; reader.ok() && i < stops->size(); ++i) {
      level.stops.push_back(reader.bay((*stops)[i], "stop " + std::to_string(i + 1)));
    }
  }
  level.route = reader.points("route", 2);
  if (reader.field("revive", levelNeedsRevive(number)) != nullptr) level.revive = reader.pose("revive");
  // The parse has bounded their depth already; the builders that place them check their fields.
  if (const json* missions = reader.listField("missions", kMaxMissions, false)) level.missions = *missions;
  if (!reader.ok()) return fail(reader.error());
  return level;
}

// A parse failure in the words of the loader's other messages: the file, the level when inside one, the field.
std::string describe(const JsonParseError& error, const std::string& fileLabel) {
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

}  // namespace

Result<ChapterData> parseChapter(std::string_view jsonText, const std::string& fileLabel) {
  json document;
  if (const auto error = parseJson(jsonText, document)) return fail(describe(*error, fileLabel));
  FieldReader reader(document, fileLabel + ": ");
  ChapterData chapter;
  chapter.chapter = static_cast<int>(reader.whole("chapter", 0, 0, kMaxChapter, true));
  const json* environment = reader.field("environment");
  const json* levels = reader.field("levels");
  if (!reader.ok()) return fail(reader.error());
  auto parsedEnvironment = parseEnvironment(*environment, fileLabel + ": ");
  if (!parsedEnvironment) return fail(parsedEnvironment.error());
  chapter.environment = std::move(parsedEnvironment).value();
  if (!levels->is_array() || levels->empty()) return fail(fileLabel + ": \"levels\" must be a non-empty list");
  if (levels->size() > kMaxLevels) {
    return fail(fileLabel + ": \"levels\" must have at most " + std::to_string(kMaxLevels) + " entries");
  }
  for (std::size_t i = 0; i < levels->size(); ++i) {
    auto level = parseLevel((*levels)[i], static_cast<int>(i) + 1, fileLabel, chapter.environment);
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
