#pragma once
// VehicleCameraConfig: how the follow camera frames this vehicle (the level sets distance and height per body
// variant). World units. Put it on the vehicle's root object (the camera's target) or a child of it.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace bl {

struct VehicleCameraConfigSettings {
  float distance = 7.0f;                  // behind the target, chase mode
  float height = 2.5f;                    // above the target, chase mode
  glm::vec3 cabOffset{0.0f, 2.2f, 4.5f};  // the driver's eye, in the vehicle's local space
};

class VehicleCameraConfig : public Component {
 public:
  explicit VehicleCameraConfig(const VehicleCameraConfigSettings& settings = {}) : settings(settings) {}
  float distance() const { return settings.distance; }
  void setDistance(float distance) { settings.distance = distance; }
  float height() const { return settings.height; }
  void setHeight(float height) { settings.height = height; }

  VehicleCameraConfigSettings settings;
};

}  // namespace bl
