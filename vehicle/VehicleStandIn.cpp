#include "vehicle/VehicleStandIn.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

void VehicleStandIn::onLateUpdate() {
  if (placed_) return;
  GameObject* driven = FinalSelectedBus::drivenVehicle();
  if (driven != nullptr && driven->activeInHierarchy()) {
    if (watched_.get() != driven) watched_ = driven;
    return;
  }
  GameObject* gone = watched_.get();
  if (gone == nullptr || gone->activeInHierarchy()) return;
  // The vehicle that was shown last frame has just been switched off: copy it where it stands.
  placed_ = true;
  const Transform& t = gone->transform();
  GameObject& root = gone->scene().createObject(gone->name() + " Stand-In");
  root.transform().setPositionAndRotation(t.position(), t.rotation());
  root.transform().setLocalScale(t.lossyScale());
  copy(*gone, root.transform());
  standIn_ = &root;
}

void VehicleStandIn::copy(const GameObject& from, Transform& parent) {
  if (const auto* renderer = from.getComponent<MeshRenderer>(); renderer != nullptr && renderer->enabled()) {
    parent.gameObject().addComponent<MeshRenderer>(MeshRendererSettings{.mesh = renderer->mesh(),
                                                                        .materials = renderer->materials(),
                                                                        .castShadows = renderer->castShadows(),
                                                                        .layers = renderer->layers()});
  }
  for (std::size_t i = 0; i < from.transform().childCount(); ++i) {
    const GameObject& child = from.transform().child(i).gameObject();
    if (!child.activeSelf()) continue;
    GameObject& made = parent.gameObject().scene().createObject(child.name(), &parent);
    made.transform().setLocalPosition(child.transform().localPosition());
    made.transform().setLocalRotation(child.transform().localRotation());
    made.transform().setLocalScale(child.transform().localScale());
    copy(child, made.transform());
  }
}

}  // namespace bl
