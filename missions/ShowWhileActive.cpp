/*
 * Ties another object's visibility to this component being enabled, skipping an empty handle in
 * both directions.
 */
#include "missions/ShowWhileActive.h"

#include "platform/core/GameObject.h"

namespace bl {

void ShowWhileActive::onEnable() {
  if (GameObject* o = shown.get()) o->setActive(true);
}

void ShowWhileActive::onDisable() {
  if (GameObject* o = shown.get()) o->setActive(false);
}

}  // namespace bl
