/*
 * Brings the driving controls back when the objective is confirmed, provided the engine start
 * button is not showing.
 */
#include "level/ControlsAfterObjective.h"

#include "level/GameplayScript.h"
#include "platform/core/GameObject.h"

namespace bl {

void ControlsAfterObjective::confirmed() {
  GameplayScript* level = GameplayScript::gsh.get();
  const GameObject* start = engineStart.get();
  // An unset engineStart counts as a running engine, so a scene without a start button gets its
  // controls straight away.
  if (level == nullptr || (start != nullptr && start->activeInHierarchy())) return;
  level->ShowControls();
}

}  // namespace bl
