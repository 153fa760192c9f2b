/*
 * Boils a level's make-up down to one 64-bit number. levelDataHash parses the chapter file and
 * folds in the chapter without its levels, then the level's entry, then the vehicle's figures.
 * Each piece continues from the hash before it, so their order is part of the result.
 */
#include "content/replay/LevelDataHash.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/replay/ReplayFile.h"
#include "content/vehicles/VehicleCatalogue.h"
#include "platform/core/JsonParse.h"

namespace bl::content {

namespace {

// Hashes the value as it lies in memory, so T must hold no pointers.
template <class T>
std::uint64_t hashBytes(const T& value, std::uint64_t hash) {
  return fnv1a(std::string_view(reinterpret_cast<const char*>(&value), sizeof(value)), hash);
}

}  // namespace

Result<std::uint64_t> levelDataHash(const std::filesystem::path& assetsDir, int chapter, int level, int vehicle) {
  const std::string label = "levels/chapter" + std::to_string(chapter) + ".json";
  std::ifstream in(assetsDir / label, std::ios::binary);
  if (!in) return fail(label + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json document;
  if (const auto error = parseJson(text.str(), document)) return fail(label + ": " + error->message());
  if (!document.is_object() || !document.contains("levels") || !document["levels"].is_array()) {
    return fail(label + ": has no \"levels\"");
  }
  const nlohmann::json& levels = document["levels"];
  if (level < 1 || static_cast<std::size_t>(level) > levels.size()) {
    return fail(label + ": there is no level " + std::to_string(level));
  }
  // The erase works on a copy because levels still refers into document and is read below.
  nlohmann::json world = document;
  world.erase("levels");
  std::uint64_t hash = fnv1a(world.dump());
  hash = fnv1a(levels[static_cast<std::size_t>(level - 1)].dump(), hash);
  // A vehicle number outside the catalogue is no error: the hash then covers the chapter and level
  // alone.
  if (vehicle >= 1 && vehicle <= kVehicleCount) {
    const CatalogueVehicle& v = catalogueVehicle(vehicle);
    const VehicleShape& s = v.shape;
    for (const float f : {s.bodySize.x, s.bodySize.y, s.bodySize.z, s.groundClearance, s.wheelRadius, s.wheelBase,
                          s.track, s.axleOffset}) {
      hash = hashBytes(f, hash);
    }
    hash = fnv1a(s.bodyTag, hash);
    // The tuning holds numbers only; the table is static, so any padding between them reads zero.
    hash = hashBytes(v.tuning, hash);
  }
  return hash;
}

}  // namespace bl::content
