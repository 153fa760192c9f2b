#pragma once
// buildVehicle: a drivable vehicle from boxes and wheels, for scene builders and tests. The hierarchy:
//
//   NAME            Rigidbody (tuning's mass and centre of mass), VehicleController, VehicleCameraConfig
//     Body          BoxCollider (tag shape.bodyTag, group collision_groups::kVehicle)
//     Wheel FL, Wheel FR, Wheel RL, Wheel RR    WheelCollider
//
// The origin is at ground level under the body's centre, the vehicle faces +Z turned by headingDegrees, and the
// wheels are placed so that the vehicle rests on its springs with the origin on the ground. Hooks run when the
// function returns (or with the caller's deferred hooks).

#include <string>

#include <glm/glm.hpp>

#include "platform/physics/CollisionGroups.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"
#include "platform/vehiclekit/VehicleTuning.h"

namespace bl {

class Scene;
class GameObject;

struct VehicleShape {
  glm::vec3 bodySize{2.5f, 2.9f, 11.5f};
  float groundClearance = 0.45f;
  float wheelRadius = 0.5f;
  float wheelBase = 6.2f;   // front to rear axle
  float track = 2.1f;       // between the left and right wheels' centres
  float axleOffset = 0.4f;  // the axles' midpoint ahead of the body's centre
  std::string bodyTag = "Bus";

  static VehicleShape cityBus() { return {}; }
  static VehicleShape car() {
    return {.bodySize = {1.8f, 1.4f, 4.3f},
            .groundClearance = 0.3f,
            .wheelRadius = 0.33f,
            .wheelBase = 2.7f,
            .track = 1.55f,
            .axleOffset = 0.0f,
            .bodyTag = "Car"};
  }
};

struct VehicleBuildSettings {
  std::string name = "Vehicle";
  VehicleTuning tuning = VehicleTuning::cityBus();
  VehicleShape shape = VehicleShape::cityBus();
  glm::vec3 position{0.0f};
  float headingDegrees = 0.0f;
  bool playerControlled = true;
  bool kinematic = false;  // start frozen
  VehicleCameraConfigSettings camera{};
  CollisionFilter bodyFilter{.group = collision_groups::kVehicle,
                             .mask = collision_groups::kAll & ~collision_groups::kCameraOnly};
};

GameObject& buildVehicle(Scene& scene, const VehicleBuildSettings& settings);

}  // namespace bl
