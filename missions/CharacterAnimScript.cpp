/*
 * Handles a hit in two stages: onTriggerEnter stops the walk and starts the clip and sound at
 * once, and removeLater fails the level and removes the pedestrian after a delay that leaves the
 * clip time to show.
 */
#include "missions/CharacterAnimScript.h"

#include "level/GameplayScript.h"
#include "missions/CrossingWalker.h"
#include "missions/HazardSupport.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/paths/PathFollower.h"
#include "state/PlayerPrefTags.h"

namespace bl {

void CharacterAnimScript::onTriggerEnter(const Collider& other) {
  if (!hazards::isTagged(other, "Bus")) return;
  hit_ = true;
  if (auto* walker = gameObject().getComponent<PathFollower>()) walker->pause();
  if (auto* walker = gameObject().getComponent<CrossingWalker>()) walker->stop();
  if (auto* animation = gameObject().getComponent<Animation>()) animation->play(kDeathClip);
  GameplayScript* level = GameplayScript::gsh.get();
  if (level != nullptr && level->sounds.deathsound && PlayerPrefTags::isMusicOn) level->sounds.deathsound->play();
  startRoutine(removeLater());
}

Routine CharacterAnimScript::removeLater() {
  co_await seconds(kRemovalSeconds);
  // Looked up after the wait, because the level may have ended meanwhile; the pedestrian is
  // destroyed either way.
  if (GameplayScript* level = hazards::runningLevel(*this)) level->Gameover_HitMan();
  engine().destroy(gameObject());
}

}  // namespace bl
