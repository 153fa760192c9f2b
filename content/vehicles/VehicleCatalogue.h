#pragma once
// The nine vehicles, described once: name, livery, driven body shape, tuning, chase camera and price. The gameplay
// fleet (content/gameplay/VehiclePrefabs), the garage's showroom models and its statistic bars all read this table.
// Vehicles 1-3 are three looks of one shared bus body, so they share its shape, tuning and camera.
//
// Prices are balanced against 300 cash per completed level and the daily rewards (600, 1500 and 3000 cash, and
// vehicles 2 and 5, over five days): the first vehicle to buy costs three levels, the dearest twelve, so a player
// who plays and claims can buy a new one every few levels. Vehicles 1 and 4 are always owned.

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/vehiclekit/VehicleBuilder.h"
#include "platform/vehiclekit/VehicleCameraConfig.h"
#include "platform/vehiclekit/VehicleTuning.h"

namespace bl::content {

struct Livery {
  glm::vec4 body;    // the paint of the driven body and of the showroom model
  glm::vec4 stripe;  // the showroom's stripe and the garage picture's
};

struct CatalogueVehicle {
  std::string_view name;
  int price = 0;
  Livery livery;
  VehicleShape shape;
  VehicleTuning tuning;
  VehicleCameraConfigSettings camera;
};

// The garage's bars, each 0-1, on fixed scales so that one vehicle's figures never move another's bars.
struct VehicleStatistics {
  float strength, speed, handling, acceleration;
};

inline constexpr int kVehicleCount = 9;

const std::array<CatalogueVehicle, kVehicleCount>& vehicleCatalogue();
// Vehicle n (1-9); asserts on another n.
const CatalogueVehicle& catalogueVehicle(int n);
VehicleStatistics statisticsOf(const VehicleTuning& tuning);

}  // namespace bl::content
