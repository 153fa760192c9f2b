/*
 * Sweeps a UI element from a start to an end position on the chosen axes each time it is
 * activated, once or endlessly, in unscaled time.
 */
#include "menus/btnShine.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"

namespace bl {

void btnShine::onEnable() {
  RectTransform* element = gameObject().getComponent<RectTransform>();
  if (element == nullptr) {
    log::warn("btnShine on \"{}\": no RectTransform; nothing animates", gameObject().name());
    return;
  }
  TweenSystem* tweens = menus_detail::tweens(engine(), "btnShine");
  if (tweens == nullptr) return;
  const glm::vec2 current = element->anchoredPosition();
  element->setAnchoredPosition({isX ? startX : current.x, isY ? startY : current.y});
  // Read after the start is applied, so an axis that is not chosen does not move. With only isX
  // set, startX -150, endX 150 and the element at (0, 12), it runs from (-150, 12) to (150, 12).
  const glm::vec2 from = element->anchoredPosition();
  tweens
      ->to<glm::vec2>(
          element, [element] { return element->anchoredPosition(); },
          [element](const glm::vec2& v) { element->setAnchoredPosition(v); },
          {isX ? endX : from.x, isY ? endY : from.y}, duration)
      .setLoops(isLoop ? -1 : 1)
      .setUpdate(UpdateMode::Unscaled);
}

}  // namespace bl
