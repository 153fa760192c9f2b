/*
 * Shared helpers through which hazards reach tags, the device, named sounds and the level. Each
 * one that looks something up does nothing, or returns null, when it is absent.
 */
#include "missions/HazardSupport.h"

#include "level/GameplayScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/physics/Collider.h"
#include "state/PlayerPrefTags.h"

namespace bl::hazards {

bool isTagged(const Collider& collider, std::string_view tag) { return collider.gameObject().compareTag(tag); }

void vibrate(const Component& from) {
  if (Device* device = from.engine().services().get<Device>()) device->vibrate();
}

void playNamedSound(const Component& from, std::string_view name) {
  if (!PlayerPrefTags::isMusicOn) return;
  GameObject* object = from.engine().find(name);
  if (object == nullptr) return;
  if (auto* source = object->getComponent<AudioSource>()) source->play();
}

GameplayScript* runningLevel(const Component& from) {
  GameplayScript* level = GameplayScript::gsh.get();
  // Falls back to a scene search when the shared handle is empty.
  if (level == nullptr) level = from.engine().findObjectOfType<GameplayScript>();
  // A completed level is reported as null, so callers need a single check.
  return level != nullptr && !level->isGameComplete ? level : nullptr;
}

}  // namespace bl::hazards
