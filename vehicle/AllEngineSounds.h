#pragma once
// AllEngineSounds: the scene's one switch that silences every engine sound. The level controller finds it by type
// when a level fails. Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class AllEngineSounds : public Component {
 public:
  // Every object of the scene that carries an engine sound.
  std::vector<Handle<GameObject>> engineSounds;

  // Deactivates every object of engineSounds, in order. Nothing turns them on again until the scene is reloaded.
  void DisableAllSounds();
};

}  // namespace bl
