/*
 * Carries out a cargo transfer when the truck touches a loading point: immediate changes to the
 * scene first, then a delayed routine that puts the drums in place. The trigger handler has a
 * repeatable part, which clears the point and its marker, and a part guarded by Once, which
 * freezes the truck and opens the dialog. Level state comes from the controller, while chapter and
 * level number pick entries from the scene's lists.
 */
#include "missions/SetCargoOntrucks.h"

#include "level/GameplayScript.h"
#include "missions/internal/MissionObjects.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl {

using missions::setActive;

bool SetCargoOntrucks::inLoadingLevel() const {
  // The wired object's controller is preferred; the shared one serves when the handle is empty or
  // has no such component.
  const GameplayScript* level = gameplayscript ? gameplayscript->getComponent<GameplayScript>() : nullptr;
  if (level == nullptr) level = GameplayScript::gsh.get();
  return level != nullptr && level->levelNumber == kLoadingLevel;
}

void SetCargoOntrucks::onTriggerEnter(const Collider& other) {
  if (!inLoadingLevel() || !other.gameObject().compareTag("point")) return;
  if (objectivetext) objectivetext->setText(kCargoObjective);
  setActive(drums_on_truck2, false);
  missions::emptyGauge(parkingfill);
  if (parkingfill) parkingfill->gameObject().setActive(false);
  other.gameObject().setActive(false);
  const int chapter = GameConstant::currentChapter;
  const int level = engine().services().require<Store>().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault);
  // The stored level counts from 1 and children from 0, so level 3 looks up child 2.
  if (GameObject* stop = missions::childOf(missions::entry(stopMarkers, chapter), level - 1)) stop->setActive(false);
  if (Once) return;
  missions::freeze(truck.get(), true);
  // Set before the routine starts, so another contact during the two-second wait cannot load
  // again.
  Once = true;
  if (GameObject* highlight = missions::entry(glow, chapter)) highlight->setActive(false);
  if (GameplayScript* controller = GameplayScript::gsh.get()) {
    setActive(controller->cargo.sidecollider_1truck, true);
    setActive(controller->cargo.sidecollider_2truck, true);
    setActive(controller->cargo.sidecollider_3truck, true);
  }
  setActive(ObjectiveDialog, true);
  if (changeTarget) changeTarget();
  log::info("SetCargoOntrucks: loading the drums");
  // The chapter is passed along so that the delayed step uses the same one as this contact.
  startRoutine(loadDrums(chapter));
}

void SetCargoOntrucks::onTriggerExit(const Collider& other) {
  if (inLoadingLevel() && other.gameObject().compareTag("point")) missions::emptyGauge(parkingfill);
}

Routine SetCargoOntrucks::loadDrums(int chapter) {
  co_await seconds(kLoadingSeconds);
  if (GameplayScript* controller = GameplayScript::gsh.get()) setActive(controller->cargo.drums, true);
  if (GameObject* person = missions::entry(Calling_person, chapter)) {
    if (auto* animator = person->getComponent<Animator>()) animator->setBool("Isidle", true);
    person->setActive(false);
  }
}

}  // namespace bl
