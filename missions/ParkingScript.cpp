/*
 * Contacts only set or clear startFilling and the hold on the level clock; onUpdate polls that
 * flag against the stored speed and, for a destination bay, ends the level. Without a level
 * controller the flag is still kept, but neither the clock nor the ending is reached.
 */
#include "missions/ParkingScript.h"

#include "level/GameplayScript.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

namespace {
bool isBus(const Collider& other) { return other.gameObject().compareTag("Bus"); }
}  // namespace

void ParkingScript::onEnable() {
  startFilling = false;
  isParked = false;
}

void ParkingScript::onTriggerEnter(const Collider& other) {
  if (!isBus(other)) return;
  if (GameplayScript* level = GameplayScript::gsh.get()) level->isTimeStoped = true;
  startFilling = true;
}

void ParkingScript::onTriggerExit(const Collider& other) {
  if (!isBus(other)) return;
  if (GameplayScript* level = GameplayScript::gsh.get()) level->isTimeStoped = false;
  startFilling = false;
}

void ParkingScript::onUpdate() {
  if (!startFilling || isParked) return;
  // Only a speed strictly below the limit counts as stopped: 0.9 goes on, 1.0 returns.
  if (engine().services().require<Store>().getFloat(keys::kCarSpeed, keys::kCarSpeedDefault) >= kStoppedSpeedKmh) {
    return;
  }
  GameplayScript* level = GameplayScript::gsh.get();
  if (!gameObject().compareTag("Destination") || level == nullptr || level->isGameComplete) return;
  level->GameComplete();
  engine().destroy(gameObject());
}

}  // namespace bl
