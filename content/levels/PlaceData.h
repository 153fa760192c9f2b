#pragma once
// Places on a level's ground, shared by the level data and its mission entries. Coordinates are metres: x east,
// z north, y up; a yaw of 0 faces +z (north) and positive yaw turns towards +x (east).

#include <glm/glm.hpp>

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

}  // namespace bl::content
