#pragma once
// FieldReader: reads the fields of one JSON object of a level file and remembers the first problem, with the place
// it was found ("levels/chapter0.json: level 2: \"timeLimit\" must be a number"). Every read checks the type and the
// range, so that no value of a modder's file can make the build do unbounded work. Used by the level and mission
// parsers of this folder only.
//
// Two ways to read. The game's: after the first problem nothing more is read, and that problem is the error. The
// level checker's (a Problems list given): every field is read, each field's first problem goes to the list, and
// ok() tells whether the field being read is sound, so that checks which build on it are skipped. Either way,
// failed() and error() say whether and what went wrong first. Readers made by inner() share the list.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/levels/LevelData.h"

namespace bl::content {

using nlohmann::json;

// A closed interval that a number must lie in, for the message too.
struct Range {
  double lo;
  double hi;
};

inline std::string numberText(double v) {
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

// Every problem of a file, in reading order, for the level checker.
using Problems = std::vector<std::string>;

// Reads fields of one JSON object and remembers the first problem, with the place it was found. Every read checks
// the type and the range, so that no value of a modder's file can make the build do unbounded work.
class FieldReader {
 public:
  FieldReader(const json& object, std::string where, Ground ground = {}, Problems* all = nullptr)
      : object_(object), where_(std::move(where)), ground_(ground), all_(all) {}

  // A reader of an object inside this one, reading the same way.
  FieldReader inner(const json& object, std::string where, Ground ground) const {
    return FieldReader(object, std::move(where), ground, all_);
  }
  FieldReader inner(const json& object, std::string where) const { return inner(object, std::move(where), ground_); }

  // The game's way: nothing went wrong yet. The checker's: the field being read is sound so far.
  bool ok() const { return all_ == nullptr ? error_.empty() : !fieldFailed_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  const json* field(const char* name, bool required = true) {
    fieldFailed_ = false;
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

  // A place (x, z) within the playable square.
  glm::vec2 place(const char* name) {
    const glm::vec2 p = vector<2>(name, glm::vec2(0.0f));
    if (ok() && !onGround(p, 0.0f)) failWith(name, groundRule(0.0f, false));
    return p;
  }

  bool flag(const char* name, bool fallback) {
    const json* value = field(name, false);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) return failWith(name, "must be true or false"), fallback;
    return value->get<bool>();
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
    FieldReader in = inner(*value, where_ + "\"" + name + "\": ");
    PoseData pose{in.position("position"), in.yaw("yawDegrees")};
    adopt(in);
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
      FieldReader entry =
          inner((*list)[i], where_ + label + " " + std::to_string(i + 1) + ": ", {ground_.half, outskirts});
      RoadData data;
      data.points = entry.points("points", 2);
      data.widthMetres = entry.positive("width", defaultWidth, maxWidth, false);
      adopt(entry);
      result.push_back(std::move(data));
    }
    return result;
  }

  BayData bay(const json& value, const std::string& label) {
    FieldReader in = inner(value, where_ + label + ": ");
    BayData bay;
    bay.pose.position = in.position("position");
    bay.pose.yawDegrees = in.yaw("yawDegrees");
    bay.size = in.size("size", bay.size, glm::vec2(kMaxBayMetres), false);
    adopt(in);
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

  void failWith(const std::string& name, const std::string& problem) { record(where_ + "\"" + name + "\" " + problem); }
  // The first problem of a reader made by inner() becomes this one's first too (the list has it already).
  void adopt(const FieldReader& inner) {
    if (!failed() && inner.failed()) error_ = inner.error_;
  }

 private:
  std::nullptr_t failWith(const std::string& problem) {
    record(where_ + problem);
    return nullptr;
  }
  // One problem per field: the first.
  void record(std::string message) {
    if (!ok()) return;
    fieldFailed_ = true;
    if (error_.empty()) error_ = message;
    if (all_ != nullptr) all_->push_back(std::move(message));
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
  Problems* all_ = nullptr;
  bool fieldFailed_ = false;
};

}  // namespace bl::content
