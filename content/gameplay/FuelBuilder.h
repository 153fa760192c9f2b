#pragma once
// The fuel, crash, barrier and checkpoint objects of a level, from its mission entries: drive-through fuel stations
// (pumps with hoses under a canopy, a refuelling camera), crash objects that cost health (cones, bollards, parked
// cars, concrete walls), barrier booms that lift for the bus, and glowing checkpoint arches.

#include "content/gameplay/WorldPalette.h"
#include "content/levels/LevelData.h"
#include "platform/core/Handle.h"
#include "platform/core/Scene.h"

namespace bl {
class Image;
class Text;
}  // namespace bl

namespace bl::content {

// Builds the level's entries of these kinds under `missions` (the level's "Missions" container).
void buildFuelMissions(Scene& scene, Transform& missions, const LevelData& level, WorldPalette& palette);

// What every fuel station of a scene shares: the HUD's refuelling panel, its gauge and balance, the driving camera
// and the bus body.
struct FuelWiring {
  Handle<GameObject> gasBar;
  Handle<Image> gauge;
  Handle<Text> balance;
  Handle<GameObject> busCamera;
  Handle<GameObject> bus;
};
void wireFuelStations(Scene& scene, const FuelWiring& wiring);

}  // namespace bl::content
