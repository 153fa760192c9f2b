/*
 * Puts the element at its start scale on activation and tweens it to the end scale.
 */
#include "menus/ScaleTween.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace bl {

void ScaleTween::onEnable() {
  TweenSystem* tweens = menus_detail::tweens(engine(), "ScaleTween");
  if (tweens == nullptr) return;
  Transform& node = transform();
  const glm::vec3 current = node.localScale();
  node.setLocalScale({isX ? startX : current.x, isY ? startY : current.y, 0.0f});
  // Read back after the start scale is applied, so an axis that is not chosen has equal start and
  // end values and stands still.
  const glm::vec3 from = node.localScale();
  tweens->scaleLocal(node, {isX ? endX : from.x, isY ? endY : from.y, 0.0f}, duration)
      .setLoops(isLoop ? -1 : 1)
      .setUpdate(UpdateMode::Unscaled);
}

}  // namespace bl
