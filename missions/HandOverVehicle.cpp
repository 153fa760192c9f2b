/*
 * Releases the driven vehicle on activation, but only while a level has started and is not
 * complete.
 */
#include "missions/HandOverVehicle.h"

#include "level/GameplayScript.h"
#include "missions/internal/MissionObjects.h"

namespace bl {

void HandOverVehicle::onEnable() {
  const GameplayScript* level = GameplayScript::gsh.get();
  if (level == nullptr || !level->IsGameStarted || level->isGameComplete) return;
  missions::freeze(level->drivenVehicle(), false);
}

}  // namespace bl
