/*
 * Chooses between two wired material lists by the game's day or night value, in a routine started
 * on creation.
 */
#include "world/SideStoneMatChange.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "state/GameConstant.h"

namespace bl {

void SideStoneMatChange::onCreate() { startRoutine(applyAfterSetUp()); }

Routine SideStoneMatChange::applyAfterSetUp() {
  // sceneChange must be read after this wait; read earlier, it might not be set yet.
  co_await seconds(0.0);
  MeshRenderer* renderer = gameObject().getComponent<MeshRenderer>();
  if (renderer == nullptr) co_return;
  if (GameConstant::sceneChange == 0) {
    // Materials that already match are not set again.
    if (renderer->materials() != dayMat) renderer->setMaterials(dayMat);
  } else if (GameConstant::sceneChange == 1) {
    if (renderer->materials() != nightMat) renderer->setMaterials(nightMat);
  }
}

}  // namespace bl
