/*
 * Remembers the driven vehicle while it is active and, once that object is switched off with no
 * active one in its place, builds a copy of its look in the same scene. After that placed_ ends
 * the work for good.
 */
#include "vehicle/VehicleStandIn.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/FinalSelectedBus.h"
#include "vehicle/LookCopy.h"

namespace bl {

void VehicleStandIn::onLateUpdate() {
  if (placed_) return;
  GameObject* driven = FinalSelectedBus::drivenVehicle();
  if (driven != nullptr && driven->activeInHierarchy()) {
    if (watched_.get() != driven) watched_ = driven;
    return;
  }
  GameObject* gone = watched_.get();
  // Nothing to copy if no active vehicle was ever seen or the watched one no longer exists; if it
  // is still active, it needs no copy.
  if (gone == nullptr || gone->activeInHierarchy()) return;
  // The vehicle that was shown last frame has just been switched off: copy it where it stands.
  placed_ = true;
  const Transform& t = gone->transform();
  GameObject& root = gone->scene().createObject(gone->name() + " Stand-In");
  root.transform().setPositionAndRotation(t.position(), t.rotation());
  // Uses the world scale, so scaling inherited from the vehicle's parents is kept.
  root.transform().setLocalScale(t.lossyScale());
  // Chooses the settings that each copied renderer takes over from its source.
  copyLook(*gone, root.transform(), [](const MeshRenderer& renderer) {
    return std::optional<MeshRendererSettings>(MeshRendererSettings{.mesh = renderer.mesh(),
                                                                    .materials = renderer.materials(),
                                                                    .castShadows = renderer.castShadows(),
                                                                    .layers = renderer.layers()});
  });
  standIn_ = &root;
}

}  // namespace bl
