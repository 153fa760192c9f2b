/*
 * Joins tractor and trailer when the coupling halves meet, by swapping objects and updating the
 * level controller. isJoint makes the swap happen once per activation. The checkpoint is not
 * stored here at the hitch but in GoOn, which has to be called separately.
 */
#include "missions/JointScript.h"

#include "level/GameplayScript.h"
#include "missions/CheckPointScript.h"
#include "missions/internal/MissionObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace bl {

using missions::setActive;

void JointScript::onEnable() {
  // Activating the object again clears the latch, so it can hitch again.
  isJoint = false;
  setActive(cameraView, false);
}

void JointScript::onTriggerEnter(const Collider& other) {
  if (isJoint || !other.gameObject().compareTag("Joint")) return;
  isJoint = true;
  log::info("JointScript: the trailer is hitched");
  if (GameObject* front = Front.get()) {
    // Frozen before it is moved, so physics does not act on the tractor while it is placed.
    missions::freeze(front, true);
    if (const GameObject* pose = FrontPos.get()) {
      front->transform().setPosition(pose->transform().position());
      front->transform().setRotation(pose->transform().rotation());
    }
  }
  if (!frontDrivesOn) setActive(Front, false);
  setActive(Back, false);
  setActive(FinalTruck, true);
  GameplayScript* level = engine().findObjectOfType<GameplayScript>();
  if (level != nullptr) {
    level->ShowObjectiveDialog();
    if (level->dialogs.objectiveText) level->dialogs.objectiveText->setText(kHitchedObjective);
    level->isTrailerAttached = true;
  }
  if (GameObject* marker = engine().find("Chekpoint")) engine().destroy(*marker);
  // The gear is toggled last, once the hitched vehicle and objective are in place.
  if (level != nullptr) level->GearButtonClicked();
}

void JointScript::GoOn() {
  checkpoint::reachSecondStage(engine().services().require<Store>());
  setActive(cameraView, true);
  setActive(ParkingPosition, true);
}

}  // namespace bl
