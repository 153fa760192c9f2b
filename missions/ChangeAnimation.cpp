/*
 * Activation zeroes the shared seat counter and shows the level's troop. The hooks onSeated and
 * afterSeated look the troop group up again on each call and skip it when there is none.
 */
#include "missions/ChangeAnimation.h"

#include "missions/ArmySettingInTruck.h"
#include "missions/internal/MissionObjects.h"
#include "state/GameConstant.h"

namespace bl {

void ChangeAnimation::onEnable() {
  armyPersonNumber = 0;
  readLevel();
  if (GameObject* troop = missions::childOf(missions::entry(armysc, GameConstant::currentChapter), currenLevel - 1)) {
    troop->setActive(true);
  }
}

ArmySettingInTruck* ChangeAnimation::troopGroup() const {
  GameObject* troop = missions::childOf(missions::entry(armysc, GameConstant::currentChapter), currenLevel - 1);
  return troop != nullptr ? troop->getComponent<ArmySettingInTruck>() : nullptr;
}

void ChangeAnimation::onSeated(GameObject& soldier, bool hasSeat) {
  if (GameObject* button = handbrake.get()) {
    if (GameObject* released = missions::childOf(button, 0)) released->setActive(true);
    if (GameObject* engaged = missions::childOf(button, 1)) engaged->setActive(false);
  }
  // A soldier without a seat stays active and would go on counting as walking, holding the truck,
  // unless the group records it.
  if (!hasSeat) {
    if (ArmySettingInTruck* troop = troopGroup()) troop->seatedInPlace(soldier);
  }
}

void ChangeAnimation::afterSeated() {
  // Can be asked after each soldier, since startTruck itself refuses while others are walking.
  if (ArmySettingInTruck* troop = troopGroup()) troop->startTruck();
}

void NewChangeAnimationInTruck::onEnable() {
  armyPersonNumber = 0;
  readLevel();
}

}  // namespace bl
