/*
 * Reads the stored bus number once at start and switches objects to match. It turns on the chosen
 * bus but does not turn off the other two, so they must already be inactive in the scene.
 */
#include "vehicle/SelectedBus.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

namespace {

void deactivateAll(const std::vector<Handle<GameObject>>& objects) {
  for (const Handle<GameObject>& object : objects) {
    // Empty handles are skipped, so a scene may leave entries unwired.
    if (object) object->setActive(false);
  }
}

void activate(const Handle<GameObject>& object) {
  if (object) object->setActive(true);
}

}  // namespace

void SelectedBus::onStart() {
  switch (engine().services().require<Store>().getInt(keys::kSelectedBus, keys::kSelectedBusDefault)) {
    case 1:
      activate(Bus1);
      deactivateAll(ColliderType2);
      break;
    case 2: {
      activate(Bus2);
      std::vector<MeshRenderer*> renderers;
      for (const Handle<GameObject>& wheel : ExtraWheels) {
        if (wheel) wheel->getComponentsInChildren(renderers, true);
      }
      // Switches off drawing per renderer, leaving the wheel objects themselves active.
      for (MeshRenderer* renderer : renderers) renderer->setEnabled(false);
      deactivateAll(ColliderType1);
      break;
    }
    case 3:
      activate(Bus3);
      deactivateAll(ColliderType2);
      break;
    default: break;
  }
}

}  // namespace bl
