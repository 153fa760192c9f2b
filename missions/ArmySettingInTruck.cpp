/*
 * Runs two one-way sequences as routines, boarding and departure, each behind its own flag.
 * StartAnimation launches boardingChain; each later startTruck call checks the whole troop and
 * launches departure when nobody counts as walking. Departure undoes what boarding switched:
 * cameras, controls and the frozen truck. The flags are not reset, so one instance runs one
 * boarding.
 */
#include "missions/ArmySettingInTruck.h"

#include <algorithm>

#include "missions/internal/MissionObjects.h"
#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"

namespace bl {

using missions::setActive;

void ArmySettingInTruck::onTriggerEnter(const Collider& /*other*/) {
  if (auto* volume = gameObject().getComponent<BoxCollider>()) volume->setEnabled(false);
  StartAnimation();
}

void ArmySettingInTruck::StartAnimation() {
  if (boarding_) {
    log::debug("ArmySettingInTruck: boarding has started already");
    return;
  }
  boarding_ = true;
  setActive(mainCamera, false);
  setActive(OtherCamera, true);
  missions::freeze(truck.get(), true);
  setActive(controls, false);
  startRoutine(boardingChain());
}

Routine ArmySettingInTruck::boardingChain() {
  float delay = kFirstSoldierSeconds;
  for (std::size_t i = 0; i < armyPerson.size(); ++i) {
    // An empty entry still uses up its wait, so with entry 1 empty, soldier 2 leaves at 2.5 s as
    // usual.
    co_await seconds(delay);
    delay = kNextSoldierSeconds;
    GameObject* soldier = armyPerson[i].get();
    if (soldier == nullptr) continue;
    if (auto* follower = soldier->getComponent<PathFollower>()) follower->setEnabled(true);
    if (auto* animation = soldier->getComponent<Animation>()) animation->play("walk");
  }
}

bool ArmySettingInTruck::walking(const GameObject& soldier) const {
  // A soldier still waiting to set off is active and so counts as walking, which holds the truck
  // for the whole troop.
  if (!soldier.activeSelf()) return false;
  return std::none_of(seatedInPlace_.begin(), seatedInPlace_.end(),
                      [&soldier](const Handle<GameObject>& seated) { return seated.get() == &soldier; });
}

void ArmySettingInTruck::seatedInPlace(GameObject& soldier) { seatedInPlace_.emplace_back(&soldier); }

void ArmySettingInTruck::startTruck() {
  if (departing_) return;
  for (const Handle<GameObject>& soldier : armyPerson) {
    if (soldier && walking(*soldier)) return;
  }
  // Set before the routine waits, so a call during that second cannot start another departure.
  departing_ = true;
  startRoutine(departure());
}

Routine ArmySettingInTruck::departure() {
  co_await seconds(kDepartureSeconds);
  setActive(mainCamera, true);
  setActive(OtherCamera, false);
  missions::freeze(truck.get(), false);
  setActive(controls, true);
  departed_ = true;
  log::info("ArmySettingInTruck: every soldier is seated; the truck leaves");
}

}  // namespace bl
