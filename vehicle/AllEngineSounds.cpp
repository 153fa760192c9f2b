/*
 * Switches off each listed engine sound object, skipping empty handles.
 */
#include "vehicle/AllEngineSounds.h"

namespace bl {

void AllEngineSounds::DisableAllSounds() {
  for (const Handle<GameObject>& sound : engineSounds) {
    if (sound) sound->setActive(false);
  }
}

}  // namespace bl
