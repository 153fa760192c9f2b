#pragma once
// WaypointPath: an ordered list of points, open or closed (a closed path runs from its last point back to its
// first). Points are in the path object's local space, so moving the object moves the path. A path needs at least
// one point; followers treat a path without points as no path.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace bl {

struct WaypointPathSettings {
  std::vector<glm::vec3> points;
  bool closed = false;
};

class WaypointPath : public Component {
 public:
  explicit WaypointPath(WaypointPathSettings settings = {}) : settings_(std::move(settings)) {}

  const std::vector<glm::vec3>& points() const { return settings_.points; }
  void setPoints(std::vector<glm::vec3> points) { settings_.points = std::move(points); }
  bool closed() const { return settings_.closed; }
  void setClosed(bool closed) { settings_.closed = closed; }

  std::size_t pointCount() const { return settings_.points.size(); }
  glm::vec3 worldPoint(std::size_t index) const;
  // Segments: pointCount − 1 for an open path, pointCount for a closed one (of two points or more).
  std::size_t segmentCount() const;
  float length() const;

 private:
  WaypointPathSettings settings_;
};

}  // namespace bl
