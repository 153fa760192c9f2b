/*
 * Handles soldiers reaching a boarding trigger, as either a climb or a seat depending on the
 * trigger's own tag. A climb pauses the path follower and lets changePath resume it on another
 * path after a delay. A seat shows a prepared figure in the truck and hides the walking soldier,
 * with hooks through which derived types add their own steps.
 */
#include "missions/internal/SoldierRoutePoint.h"

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl::missions {

namespace {
void setFollowing(GameObject& soldier, bool following) {
  if (auto* follower = soldier.getComponent<PathFollower>()) follower->setEnabled(following);
}
}  // namespace

void SoldierRoutePoint::readLevel() {
  currenLevel = engine().services().require<Store>().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault);
}

void SoldierRoutePoint::onTriggerEnter(const Collider& other) {
  GameObject& soldier = other.gameObject();
  if (!soldier.compareTag("ArmyPerson")) return;
  if (gameObject().compareTag("1")) {
    ArmyPerson = &soldier;
    // The follower must stop here, or it would go on moving the soldier during the climb.
    setFollowing(soldier, false);
    if (auto* animation = soldier.getComponent<Animation>()) animation->play("climb");
    invoke(&SoldierRoutePoint::changePath, kClimbSeconds);
  } else if (gameObject().compareTag("SetAnim")) {
    seat(soldier);
  }
}

void SoldierRoutePoint::changePath() {
  GameObject* soldier = ArmyPerson.get();
  if (soldier == nullptr) return;
  auto* animation = soldier->getComponent<Animation>();
  if (animation != nullptr) animation->stop("climb");
  if (auto* follower = soldier->getComponent<PathFollower>()) {
    // The new path is set before the follower is enabled again; with fewer than two paths it is
    // set to null.
    follower->setPath(paths.size() > 1 ? paths[1].get() : nullptr);
    follower->setEnabled(true);
    follower->setSpeed(kAfterClimbSpeed);
  }
  if (animation != nullptr) animation->play("walk");
}

void SoldierRoutePoint::seat(GameObject& soldier) {
  setFollowing(soldier, false);
  int& seated = seatCounter();
  // With two seats, a counter of 0 or 1 finds one; at 2 the next soldier finds none.
  const bool hasSeat = seated >= 0 && static_cast<std::size_t>(seated) < armyPersonsTruck1.size();
  if (hasSeat) {
    if (GameObject* place = armyPersonsTruck1[static_cast<std::size_t>(seated)].get()) place->setActive(true);
    // The counter advances even when the seat's handle is empty, so one missing object does not
    // block the seats after it.
    ++seated;
  } else {
    // More soldiers than seats: this one sits down where it is, so the truck can still leave.
    log::info("{}: no seat left for \"{}\" ({} seats); it stays where it is", gameObject().name(), soldier.name(),
              armyPersonsTruck1.size());
  }
  if (auto* animation = soldier.getComponent<Animation>()) animation->stop("walk");
  onSeated(soldier, hasSeat);
  if (hasSeat) soldier.setActive(false);
  afterSeated();
}

}  // namespace bl::missions
