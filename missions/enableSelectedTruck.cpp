/*
 * Shows the truck meshes for as long as a level object is active, using one remembered flag to
 * undo only its own change.
 */
#include "missions/enableSelectedTruck.h"

#include "missions/ArrowHandlerScript.h"
#include "platform/core/GameObject.h"

namespace bl {

void enableSelectedTruck::onEnable() {
  if (GameObject* meshes = TruckMeshes.get()) {
    // Must be read before setActive, which would change the answer.
    alreadyActive_ = meshes->activeInHierarchy();
    if (!alreadyActive_) meshes->setActive(true);
  }
  if (ArrowHandlerScript* handler = arrowTarget.get()) handler->ChangeTargetTransform();
}

void enableSelectedTruck::onDisable() {
  if (GameObject* meshes = TruckMeshes.get(); meshes != nullptr && !alreadyActive_) meshes->setActive(false);
}

}  // namespace bl
