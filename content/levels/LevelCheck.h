#pragma once
// The level checker for modders (`busline levels check`): reads every chapter file of an assets folder the way the
// game does, but reports every problem instead of the first, then checks what the loader cannot see in one field:
// that each level's route starts at its spawn (or, on a trailer level, at the trailer's coupling, passing the spawn
// ahead of it), stays on the roads, passes over its stops and passenger bays and ends
// in its destination bay, and that the bays and the spawn lie on a road. It checks the vehicle catalogue too.
//
// Problems read like the loader's: `levels/chapter0.json: level 2: "timeLimit" must be a number`,
// `levels/chapter0.json: level 4: "route" leaves the roads between points 3 and 4 (near x 12, z -40)`.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "content/levels/LevelData.h"
#include "content/vehicles/VehicleCatalogue.h"

namespace bl::content {

// How near the route must start to the spawn, metres.
inline constexpr float kRouteStartMetres = 3.0f;
// Route segments are looked at every this many metres for leaving the roads.
inline constexpr float kRouteSampleMetres = 1.0f;

struct LevelCheckReport {
  std::vector<std::string> problems;
  int chapters = 0;  // chapter files read
  int levels = 0;    // levels in them
};

// Every chapter file from chapter0.json on (as the game loads them), and the vehicle catalogue.
LevelCheckReport checkLevels(const std::filesystem::path& assetsDir);

// The route and placement checks of the given levels of a chapter read without problems; appends to `problems`.
void checkRoutes(const ChapterData& chapter, const std::vector<int>& levels, const std::string& fileLabel,
                 std::vector<std::string>& problems);

// Problems of a vehicle table: names, prices, body and wheel sizes, tuning and chase camera.
std::vector<std::string> checkVehicles(const std::array<CatalogueVehicle, kVehicleCount>& vehicles);

}  // namespace bl::content
