/*
 * Fails the level shortly after the vehicle enters the trigger; isGameOver latches the first
 * entry, so there is one splash and one delayed call.
 */
#include "missions/CollisiionDetection.h"

#include "level/GameplayScript.h"
#include "missions/HazardSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace bl {

void CollisiionDetection::onTriggerEnter(const Collider& other) {
  if (isGameOver || !hazards::isTagged(other, "Bus")) return;
  if (WaterSplash) engine().instantiate(*WaterSplash, {.position = other.transform().position()});
  isGameOver = true;
  log::info("water: \"{}\" drove into it, {:.1f} s", other.gameObject().name(), time().unscaledTime());
  invoke(&CollisiionDetection::failLevel, kGameOverDelaySeconds);
  if (GameplayScript* level = hazards::runningLevel(*this)) level->showAds();
}

void CollisiionDetection::failLevel() {
  // Looked up again after the delay, because the level may have been completed in between.
  if (GameplayScript* level = hazards::runningLevel(*this)) level->ShowGameOverDialog();
}

}  // namespace bl
