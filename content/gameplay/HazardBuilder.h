#pragma once
// Road hazards of the levels' "missions" lists: landslides (rocks over the road, a warning sign and its removal),
// falling stones, water that fails the level and crossing pedestrians, plus the effect templates they copy (an
// explosion, a water splash) and the sounds found by name ("ExplosionSound", "Colliding").

#include "content/gameplay/WorldPalette.h"
#include "content/levels/LevelData.h"
#include "platform/core/Scene.h"

namespace bl {
class AudioClip;
class GameplayScript;
}  // namespace bl

namespace bl::content {

struct HazardTemplates {
  GameObject* explosion = nullptr;  // inactive; StoneHit copies it at the vehicle
  GameObject* splash = nullptr;     // inactive; CollisiionDetection copies it where the vehicle enters
};

// The templates and the named sounds, under `parent`.
HazardTemplates buildHazardTemplates(Scene& scene, Transform& parent, std::shared_ptr<const AudioClip> explosionClip,
                                     std::shared_ptr<const AudioClip> bumpClip);

// The level's hazard entries under its "Missions" object; other kinds are left to their own builders.
void buildHazards(Scene& scene, Transform& missions, const LevelData& level, const HazardTemplates& templates,
                  GameplayScript& gameplay, const WorldPalette& palette);

}  // namespace bl::content
