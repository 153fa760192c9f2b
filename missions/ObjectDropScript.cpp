#include "missions/ObjectDropScript.h"

#include "level/GameplayScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace bl {

void ObjectDropScript::onTriggerEnter(const Collider& other) {
  if (!other.gameObject().compareTag("hurdle")) return;
  GameplayScript* level = engine().findObjectOfType<GameplayScript>();
  if (level == nullptr || level->isGameComplete) return;
  // GameOver marks the level ended itself; marking it first would let an ended-level guard swallow this failure.
  log::info("ObjectDropScript: \"{}\" met a hurdle", gameObject().name());
  level->GameOver();
  level->isGameComplete = true;
  engine().destroy(gameObject());
  if (objectDrop) {
    if (auto* sound = objectDrop->getComponent<AudioSource>()) sound->play();
  }
}

}  // namespace bl
