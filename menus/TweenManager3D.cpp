/*
 * Places an object at its start position and scale on activation and tweens both at the same time
 * over one duration; the configured ease applies to the move alone.
 */
#include "menus/TweenManager3D.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace bl {

void TweenManager3D::onEnable() {
  rect = &transform();
  TweenSystem* tweens = menus_detail::tweens(engine(), "TweenManager3D");
  if (tweens == nullptr) return;
  if (isPosition) {
    const glm::vec3 current = rect->localPosition();
    rect->setLocalPosition({isX ? startX : current.x, isY ? startY : current.y, isZ ? startZ : current.z});
    // Taken after the start is applied: an axis that is not chosen ends where it already is.
    const glm::vec3 from = rect->localPosition();
    tweens->moveLocal(*rect, {isX ? endX : from.x, isY ? endY : from.y, isZ ? endZ : from.z}, duration).setEase(ease);
  }
  if (isScale) {
    rect->setLocalScale(glm::vec3(startScale));
    tweens->scaleLocal(*rect, glm::vec3(1.0f), duration);
  }
}

}  // namespace bl
