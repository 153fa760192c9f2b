#pragma once
// The cargo and troop missions of the gameplay scene: the loads that ride on the bus body's bed (drums, wood logs and
// their spares for the revive) with the bed's side walls and the catch volume below it, and, for the chosen chapter,
// each level's mission objects from its "missions" entries: the broken-down truck of the loading level, the hurdles
// beside the road, the troops waiting at a stop.

#include <vector>

#include "content/gameplay/WorldPalette.h"
#include "content/levels/LevelData.h"
#include "platform/core/Scene.h"
#include "platform/physics/CollisionGroups.h"

namespace bl {
class ArrowHandlerScript;
class GameplayScript;
}  // namespace bl

namespace bl::content {

// The loads' pieces, the volumes that catch them and nothing else.
inline constexpr CollisionGroupMask kCargoGroup = 1u << 12;
// The soldiers and the points along their way.
inline constexpr CollisionGroupMask kTroopGroup = 1u << 13;

// Where a load sits on the bus body's bed: its roof, metres above the body's origin.
inline constexpr float kBedHeightMetres = 3.4f;

// The loads, the side walls and the catch volume, on the bus body (vehicles 1-3), all inactive.
void buildCargo(Scene& scene, GameplayScript& gameplay, GameObject& bus, const WorldPalette& palette);

struct MissionScene {
  Scene& scene;
  GameplayScript& gameplay;
  GameObject& bus;
  const std::vector<ChapterData>& chapters;
  std::size_t chosen;  // the chapter being played: only its levels get their mission objects
  WorldPalette& palette;
  GameObject* mainCamera = nullptr;
  GameObject* controls = nullptr;
  ArrowHandlerScript* arrowHandler = nullptr;  // the stop markers and the turn to the destination
};

// After the HUD (the objective dialog) and the cameras exist.
void buildCargoMissions(const MissionScene& where);

}  // namespace bl::content
