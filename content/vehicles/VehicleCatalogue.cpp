/*
 * Holds the vehicle table and answers questions about it. makeCatalogue builds the nine entries
 * from small helpers: shapeOf for the body, tuned for a changed copy of the city bus tuning,
 * sharedBus for the three looks of one body. vehicleCatalogue builds the table on first use and
 * keeps it for the whole run, and catalogueVehicle picks from it by vehicle number. statisticsOf
 * stands apart: it turns a tuning into bar lengths and reads nothing else.
 */
#include "content/vehicles/VehicleCatalogue.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Assert.h"

namespace bl::content {

namespace {

// Built field by field: g++ 12 misreads designated initialisers of a struct holding a string inside a braced list.
VehicleShape shapeOf(glm::vec3 body, float clearance, float wheelRadius, float wheelBase, float track,
                     float axleOffset) {
  // The floats arrive by position, so their order in a call matters: ground clearance, wheel
  // radius, wheel base, track, axle offset. Fields not set here keep VehicleShape's defaults.
  VehicleShape shape;
  shape.bodySize = body;
  shape.groundClearance = clearance;
  shape.wheelRadius = wheelRadius;
  shape.wheelBase = wheelBase;
  shape.track = track;
  shape.axleOffset = axleOffset;
  return shape;
}

// Starts from the city bus tuning and lets the caller's function overwrite what differs. A value
// that an entry does not mention is therefore the city bus's, and changing
// VehicleTuning::cityBus() moves those entries too.
template <class Change>
VehicleTuning tuned(Change change) {
  VehicleTuning t = VehicleTuning::cityBus();
  change(t);
  return t;
}

// The empty braces at the end leave the camera at its default settings; name, price and livery are
// what tell these entries apart.
CatalogueVehicle sharedBus(std::string_view name, int price, Livery livery) {
  return {name, price, livery, VehicleShape::cityBus(), VehicleTuning::cityBus(), {}};
}

// The position in this list is the vehicle's number less one: Coach is fourth, so it is vehicle 4.
// Saved choices and the fleet go by number, so a reordered entry would change which vehicle a
// number means. Too many entries do not compile, but a missing one would leave an empty vehicle at
// the end.
std::array<CatalogueVehicle, kVehicleCount> makeCatalogue() {
  return {{
      sharedBus("City Bus", 0, {{0.98f, 0.76f, 0.10f, 1}, {0.15f, 0.16f, 0.20f, 1}}),
      sharedBus("Express Bus", 900, {{0.18f, 0.36f, 0.72f, 1}, {0.95f, 0.95f, 0.95f, 1}}),
      sharedBus("Hybrid Bus", 1500, {{0.30f, 0.70f, 0.45f, 1}, {0.95f, 0.95f, 0.90f, 1}}),
      {"Coach",
       0,
       {{0.96f, 0.96f, 0.95f, 1}, {0.16f, 0.35f, 0.75f, 1}},
       shapeOf({2.55f, 3.3f, 12.6f}, 0.45f, 0.52f, 7.0f, 2.1f, 0.3f),
       tuned([](VehicleTuning& t) {
         t.massKg = 13500.0f;
         t.enginePowerWatts = 260000.0f;
         t.maxDriveForceNewtons = 30000.0f;
         t.topSpeedKmh = 100.0f;
       }),
       {.distance = 8.0f, .height = 3.0f}},
      {"Double-Decker",
       2100,
       {{0.82f, 0.12f, 0.12f, 1}, {0.96f, 0.85f, 0.30f, 1}},
       shapeOf({2.5f, 4.0f, 10.6f}, 0.35f, 0.5f, 5.9f, 2.1f, 0.2f),
       tuned([](VehicleTuning& t) {
         t.massKg = 12500.0f;
         // The tall body gets its own centre of mass and anti-roll stiffness, set together because
         // both decide how far it leans in a bend.
         t.centerOfMass = {0.0f, 0.75f, 0.1f};
         t.antiRollNmPerRad = 400000.0f;
         t.topSpeedKmh = 80.0f;
       }),
       {.distance = 8.0f, .height = 4.0f, .cabOffset = {0.0f, 2.0f, 4.3f}}},
      {"Minibus",
       1200,
       {{0.25f, 0.66f, 0.35f, 1}, {0.95f, 0.95f, 0.95f, 1}},
       shapeOf({2.1f, 2.4f, 7.0f}, 0.35f, 0.4f, 4.1f, 1.8f, 0.3f),
       tuned([](VehicleTuning& t) {
         t.massKg = 5000.0f;
         t.enginePowerWatts = 120000.0f;
         t.maxDriveForceNewtons = 13000.0f;
         t.topSpeedKmh = 100.0f;
         // At 5000 kg the minibus needs its own brakes, springs, dampers and anti-roll bar; the
         // forces inherited from the city bus are meant for a much heavier body.
         t.brakeForceNewtons = 26000.0f;
         t.handbrakeForceNewtons = 18000.0f;
         t.springNPerM = 110000.0f;
         t.damperNsPerM = 10000.0f;
         t.antiRollNmPerRad = 110000.0f;
         t.dragArea = 3.5f;
         t.centerOfMass = {0.0f, 0.6f, 0.1f};
       }),
       {.distance = 5.5f, .height = 2.2f, .cabOffset = {0.0f, 1.8f, 2.6f}}},
      {"Articulated Bus",
       2400,
       {{0.20f, 0.45f, 0.85f, 1}, {0.97f, 0.76f, 0.18f, 1}},
       shapeOf({2.55f, 3.0f, 12.0f}, 0.4f, 0.5f, 6.5f, 2.1f, 0.4f),
       VehicleTuning::cityBus(),
       {.distance = 7.5f, .height = 2.8f}},
      {"Flatbed Truck",
       3000,
       {{0.96f, 0.52f, 0.12f, 1}, {0.20f, 0.20f, 0.22f, 1}},
       shapeOf({2.5f, 2.9f, 9.0f}, 0.5f, 0.55f, 5.2f, 2.0f, 0.3f),
       tuned([](VehicleTuning& t) {
         t.massKg = 9000.0f;
         t.enginePowerWatts = 220000.0f;
         t.maxDriveForceNewtons = 24000.0f;
         t.topSpeedKmh = 95.0f;
         t.centerOfMass = {0.0f, 0.75f, 0.6f};
       }),
       {.distance = 7.5f, .height = 3.0f, .cabOffset = {0.0f, 2.4f, 3.6f}}},
      {"Tanker",
       3600,
       {{0.80f, 0.82f, 0.85f, 1}, {0.85f, 0.18f, 0.15f, 1}},
       shapeOf({2.5f, 3.1f, 10.0f}, 0.5f, 0.55f, 6.0f, 2.0f, 0.2f),
       tuned([](VehicleTuning& t) {
         t.massKg = 14000.0f;
         t.enginePowerWatts = 240000.0f;
         t.maxDriveForceNewtons = 30000.0f;
         t.topSpeedKmh = 85.0f;
       }),
       {.distance = 8.5f, .height = 3.2f, .cabOffset = {0.0f, 2.4f, 4.1f}}},
  }};
}

// The part of a full scale that a value fills, held to 0-1: 100 km/h on a scale of 130 gives about
// 0.77, and a value above the scale gives 1. The scale must not be zero.
float share(float value, float full) { return std::clamp(value / full, 0.0f, 1.0f); }

}  // namespace

const std::array<CatalogueVehicle, kVehicleCount>& vehicleCatalogue() {
  // A function-local static is built once, on the first call, and that is thread-safe in C++.
  // References into the table stay valid until the program ends.
  static const std::array<CatalogueVehicle, kVehicleCount> catalogue = makeCatalogue();
  return catalogue;
}

const CatalogueVehicle& catalogueVehicle(int n) {
  // Numbers start at 1 and the array at 0, hence the n - 1 below: vehicle 9 reads entry 8.
  BL_ASSERT(n >= 1 && n <= kVehicleCount, "vehicles are numbered 1-9");
  return vehicleCatalogue()[static_cast<std::size_t>(n - 1)];
}

// Worked for the minibus (5000 kg, 120000 W, 100 km/h): strength 5000 / 14000 = 0.36, speed 100 /
// 130 = 0.77, acceleration 24 W/kg / 30 = 0.8, and handling is its steering share times 1 - 5000 /
// 20000 = 0.75. The mass must be above zero, as it divides the power.
VehicleStatistics statisticsOf(const VehicleTuning& tuning) {
  // Strength is weight (a 14 t tanker fills it); speed the top speed; acceleration the power to weight; handling
  // the steering lock, less for weight.
  return {.strength = share(tuning.massKg, 14000.0f),
          .speed = share(tuning.topSpeedKmh, 130.0f),
          .handling = share(tuning.steeringLockDegrees, 35.0f) * (1.0f - share(tuning.massKg, 20000.0f)),
          .acceleration = share(tuning.enginePowerWatts / tuning.massKg, 30.0f)};
}

}  // namespace bl::content
