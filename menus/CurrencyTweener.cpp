/*
 * Creates coins under this object and sends them to a counter with tweens. AddCurrency adds the
 * coins to currencyPool and starts the fly routine, which walks the whole pool after a delay.
 */
#include "menus/CurrencyTweener.h"

#include <cmath>

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bl {

namespace {

// Rounds a point of the coin's space to whole screen pixels of its canvas.
glm::vec2 pixelAdjust(glm::vec2 point, const RectTransform& coin) {
  // With a scale of 1.5, x = 10.3 is 15.45 screen pixels, rounds to 15 and comes back as 10. A
  // scale of zero or less leaves the point alone, which also avoids dividing by zero.
  const Canvas* canvas = coin.gameObject().getComponentInParent<Canvas>();
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  if (scale <= 0.0f) return point;
  return glm::vec2(std::round(point.x * scale), std::round(point.y * scale)) / scale;
}

}  // namespace

void CurrencyTweener::onEnable() { currencyPool.clear(); }

void CurrencyTweener::AddCurrency() {
  if (!currencyTemplate) {
    log::warn("CurrencyTweener on \"{}\": no coin template", gameObject().name());
    return;
  }
  for (int i = 0; i < currencyAmount; ++i) {
    GameObject& coin = currencyTemplate(transform());
    currencyPool.emplace_back(coin.getComponent<RectTransform>());
  }
  if (targetTransform) {
    const glm::vec2 target = targetTransform->anchoredPosition();
    log::debug("coins fly to ({}, {})", target.x, target.y);
  }
  startRoutine(fly());
}

Routine CurrencyTweener::fly() {
  co_await realSeconds(kFlightDelaySeconds);
  // The pool can grow or be cleared while the routine waits, so the size and the handle are read
  // afresh on every pass.
  for (std::size_t i = 0; i < currencyPool.size(); ++i) {
    RectTransform* coin = currencyPool[i].get();
    TweenSystem* tweens = engine().services().get<TweenSystem>();
    if (coin != nullptr && targetTransform && tweens != nullptr) {
      // The end point is fixed when the coin starts; a counter that moves later is not followed.
      const glm::vec2 end = pixelAdjust(targetTransform->anchoredPosition(), *coin);
      const float seconds = engine().random().range(kShortestFlightSeconds, kLongestFlightSeconds);
      tweens->to<glm::vec2>(
          coin, [coin] { return coin->anchoredPosition(); },
          [coin](const glm::vec2& v) { coin->setAnchoredPosition(v); }, end, seconds);
    }
    co_await nextFrame();
  }
}

}  // namespace bl
