#pragma once
// The builders of the mission entries of the level files (content/levels/MissionData.h), one file per mission:
// PassengerBuilder.cpp (the pick-up and drop-off bays with their scenes, the police car), GuidanceBuilder.cpp (the
// guidance arrow with its stop and destination objects, the minimap's follow, typed hints, the first-plays hint
// image). Each places what a level asks for under that level's "Missions" object, so that it lives only while the
// level is played; what the HUD shows goes on the canvas, switched on with the level.

#include <memory>
#include <vector>

#include "content/gameplay/UiKit.h"
#include "content/gameplay/WorldPalette.h"
#include "content/levels/LevelData.h"
#include "platform/core/Scene.h"

namespace bl {
class ArrowHandlerScript;
class AudioClip;
class ClipLibrary;
class GameplayScript;
class Image;
}  // namespace bl

namespace bl::content {

struct MissionContext {
  Scene& scene;
  GameplayScript& gameplay;
  WorldPalette& palette;
  const ClipLibrary* clips;  // may be null: no sounds
  UiKit& kit;
  Transform* canvas;  // may be null: no HUD (tests without a UI)
  GameObject* mainCamera;
  // Filled by buildGuidance, read by the other builders.
  Handle<GameObject> arrow;
  Handle<ArrowHandlerScript> arrowHandler;
  // The HUD's bay gauge (filled while a vehicle stands in a mission bay) and its frame, built on first use.
  Handle<Image> bayGauge;
  Handle<GameObject> bayGaugeFrame;

  std::shared_ptr<const AudioClip> clip(std::string_view name) const;
  // The "Missions" object of a level of a chapter.
  Transform* missionsOf(std::size_t chapter, int level) const;
};

// The guidance arrow over the driven vehicle and its ArrowHandlerScript (one stop and one destination object per
// level of every chapter, from each level's "arrow" entry, or the destination bay where it has none), the minimap
// camera's follow of the driven vehicle (a "mapfollow" mark on each vehicle), typed hints and the hint image.
void buildGuidance(MissionContext& c, const std::vector<ChapterData>& chapters, GameObject& minimapCamera,
                   const std::vector<GameObject*>& vehicleRoots);

// The passenger levels: bays, scripted copies, passengers, cameras and the police car.
void buildPassengers(MissionContext& c, const std::vector<ChapterData>& chapters);

// The HUD's bay gauge, built on the canvas on first use (needs c.canvas).
Image& bayGauge(MissionContext& c);

// The vehicle-switch levels (SwitchBuilder.cpp): the car driven first, its switch bay with the parking scene, the
// parked car and the yard gate, the final bay held back until the switch, and the truck of the second stage (the
// chosen vehicle) waiting where the level's spawn point is moved to, so that a restart at the second stage starts
// there. After buildGuidance.
void buildVehicleSwitches(MissionContext& c, const std::vector<ChapterData>& chapters,
                          std::shared_ptr<const AudioClip> engineClip);

}  // namespace bl::content
