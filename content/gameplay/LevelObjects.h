#pragma once
// A chapter's level objects from its level data: "Modes" (one inactive child per level holding its bays, tagged
// "Destination" or "point", and a "Missions" container for the mission objects), the spawn points (one per level),
// the cargo revive points of levels 3 and 8, and the level-3 intro rig (a camera that flies over the level for
// 6.3 seconds and ends behind the vehicle).

#include "content/gameplay/WorldPalette.h"
#include "content/levels/LevelData.h"
#include "platform/core/Scene.h"

namespace bl::content {

struct ChapterObjects {
  GameObject* modes = nullptr;
  GameObject* spawnPoints = nullptr;
  GameObject* revive3 = nullptr;
  GameObject* revive8 = nullptr;
  GameObject* introCameras = nullptr;
};

inline constexpr float kIntroSeconds = 6.3f;

ChapterObjects buildChapterObjects(Scene& scene, Transform& parent, const ChapterData& chapter, WorldPalette& palette);

// A bay on its own: a trigger volume with a ParkingScript, a translucent pad and its outline, tagged `tag`.
GameObject& buildBay(Scene& scene, Transform& parent, const BayData& bay, const char* tag, WorldPalette& palette);

}  // namespace bl::content
