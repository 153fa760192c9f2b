/*
 * Reacts to the bus reaching a troop stop by starting the boarding on the parent's component and
 * clearing away the stop's gauge and marker. Each part is skipped when its object is missing.
 */
#include "missions/parkingAtPoint.h"

#include "missions/ArmySettingInTruck.h"
#include "missions/internal/MissionObjects.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl {

void parkingAtPoint::onEnable() { missions::emptyGauge(parkingfill); }

void parkingAtPoint::onTriggerEnter(const Collider& other) {
  if (!other.gameObject().compareTag("Bus")) return;
  if (Transform* parent = transform().parent()) {
    if (auto* troop = parent->gameObject().getComponent<ArmySettingInTruck>()) troop->StartAnimation();
  }
  missions::emptyGauge(parkingfill);
  if (parkingfill) parkingfill->gameObject().setActive(false);
  const int level = engine().services().require<Store>().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault);
  // Levels count from 1 and children from 0, so level 3 hides child 2; an index outside either
  // list gives null.
  if (GameObject* stop = missions::childOf(missions::entry(stopMarkers, GameConstant::currentChapter), level - 1)) {
    stop->setActive(false);
  }
  // Comes last, once the boarding and the marker are dealt with, and keeps the stop from
  // triggering again.
  gameObject().setActive(false);
}

void parkingAtPoint::onTriggerExit(const Collider& /*other*/) { missions::emptyGauge(parkingfill); }

}  // namespace bl
