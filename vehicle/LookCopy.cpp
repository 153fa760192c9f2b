/*
 * Walks the source hierarchy depth first and rebuilds its visible part under another transform.
 */
#include "vehicle/LookCopy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace bl {

// The pose of from itself is not copied; the caller places onto. onto must not lie inside from, or
// the walk would meet its own copies.
void copyLook(const GameObject& from, Transform& onto, const LookRenderer& rendererFor) {
  if (const auto* renderer = from.getComponent<MeshRenderer>(); renderer != nullptr && renderer->enabled()) {
    if (std::optional<MeshRendererSettings> settings = rendererFor(*renderer)) {
      onto.gameObject().addComponent<MeshRenderer>(std::move(*settings));
    }
  }
  for (std::size_t i = 0; i < from.transform().childCount(); ++i) {
    const GameObject& child = from.transform().child(i).gameObject();
    // Skips the whole subtree. A disabled renderer, by contrast, loses only itself and its
    // children are still visited.
    if (!child.activeSelf()) continue;
    GameObject& made = onto.gameObject().scene().createObject(child.name(), &onto);
    made.transform().setLocalPosition(child.transform().localPosition());
    made.transform().setLocalRotation(child.transform().localRotation());
    made.transform().setLocalScale(child.transform().localScale());
    copyLook(child, made.transform(), rendererFor);
  }
}

}  // namespace bl
