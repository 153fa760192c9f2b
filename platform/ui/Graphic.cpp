/*
 * Limits a graphic's alpha to its valid range and finds, by walking from an object up through its
 * parents, whether canvas groups leave it interactable.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace bl {

void Graphic::setOpacity(float opacity) { colour_.a = std::clamp(opacity, 0.0f, 1.0f); }

bool groupsAllowInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    const CanvasGroup* group = t->gameObject().getComponent<CanvasGroup>();
    // A disabled group is passed over and the walk goes on.
    if (group != nullptr && group->enabled() && !group->interactable()) return false;
  }
  return true;
}

}  // namespace bl
