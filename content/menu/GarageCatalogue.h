#pragma once
// The garage's scene data: each vehicle's name, price and statistics (bar fills 0-1), and its livery for the
// showroom. Prices are balanced against 300 cash per completed level and the daily rewards (600, 1500 and 3000
// cash, and vehicles 2 and 5, over five days): the first vehicle to buy costs three levels, the dearest twelve, so a
// player who plays and claims can buy a new one every few levels. Vehicles 1 and 4 are always owned.

#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace bl::content::menu {

struct GarageVehicle {
  std::string_view name;
  int price;
  float strength, speed, handling, acceleration;
  glm::vec4 body, stripe;
};

inline constexpr std::array<GarageVehicle, 9> kGarageVehicles{{
    {"City Bus", 0, 0.55f, 0.50f, 0.60f, 0.50f, {0.97f, 0.76f, 0.18f, 1}, {0.15f, 0.16f, 0.20f, 1}},
    {"Express Bus", 900, 0.55f, 0.68f, 0.55f, 0.58f, {0.20f, 0.42f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}},
    {"Hybrid Bus", 1500, 0.50f, 0.55f, 0.68f, 0.72f, {0.30f, 0.68f, 0.36f, 1}, {0.95f, 0.95f, 0.90f, 1}},
    {"Coach", 0, 0.65f, 0.72f, 0.45f, 0.45f, {0.96f, 0.96f, 0.95f, 1}, {0.16f, 0.35f, 0.75f, 1}},
    {"Double-Decker", 2100, 0.78f, 0.45f, 0.38f, 0.40f, {0.82f, 0.12f, 0.12f, 1}, {0.96f, 0.85f, 0.30f, 1}},
    {"Minibus", 1200, 0.35f, 0.70f, 0.86f, 0.82f, {0.18f, 0.58f, 0.40f, 1}, {0.95f, 0.95f, 0.95f, 1}},
    {"Articulated Bus", 2400, 0.72f, 0.55f, 0.32f, 0.44f, {0.22f, 0.50f, 0.86f, 1}, {0.97f, 0.76f, 0.18f, 1}},
    {"Flatbed Truck", 3000, 0.90f, 0.48f, 0.42f, 0.52f, {0.96f, 0.52f, 0.14f, 1}, {0.20f, 0.20f, 0.22f, 1}},
    {"Tanker", 3600, 1.00f, 0.40f, 0.30f, 0.36f, {0.80f, 0.82f, 0.85f, 1}, {0.85f, 0.20f, 0.18f, 1}},
}};

// Vehicle n (1-9).
constexpr const GarageVehicle& garageVehicle(int n) { return kGarageVehicles[static_cast<std::size_t>(n - 1)]; }

}  // namespace bl::content::menu
