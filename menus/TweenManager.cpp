/*
 * Plays an element's entrance from up to three effects chosen by flags: position, scale and fade.
 * On activation onEnable clears the element's earlier tweens, writes each chosen effect's start
 * value and starts its tween, so the effects run side by side with the same duration but their own
 * delays. When the scale tween completes it calls shake, which works on the RectTransform that
 * onEnable stored in rect.
 */
#include "menus/TweenManager.h"

#include <vector>

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bl {

namespace {

// Writes the starting opacity at once, then tweens from there to the target value. A loops value
// of -1 repeats without end.
void fade(TweenSystem& tweens, Graphic& graphic, float from, float to, float seconds, Ease ease, int loops,
          LoopType loopType) {
  graphic.setOpacity(from);
  Graphic* target = &graphic;  // the system never calls the accessors once the graphic is gone
  tweens
      .to<float>(
          target, [target] { return target->opacity(); }, [target](const float& v) { target->setOpacity(v); }, to,
          seconds)
      .setEase(ease)
      .setUpdate(UpdateMode::Unscaled)
      .setLoops(loops, loopType);
}

}  // namespace

void TweenManager::onEnable() {
  rect = gameObject().getComponent<RectTransform>();
  RectTransform* element = rect.get();
  if (element == nullptr) {
    log::warn("TweenManager on \"{}\": no RectTransform; nothing animates", gameObject().name());
    return;
  }
  TweenSystem* tweens = menus_detail::tweens(engine(), "TweenManager");
  if (tweens == nullptr) return;
  // Has to come before the new tweens are made: they target the same element, and a later call
  // would kill them too.
  tweens->killTweensOf(*element);

  if (isPosition) {
    const glm::vec2 current = element->anchoredPosition();
    element->setAnchoredPosition({isX ? startX : current.x, isY ? startY : current.y});
    // Read back after the start is applied, so an axis that is not chosen keeps its place. With
    // only isY set, startY -200, endY 0 and the element at (50, 30), the move runs from (50, -200)
    // to (50, 0).
    const glm::vec2 from = element->anchoredPosition();
    const glm::vec2 end{isX ? endX : from.x, isY ? endY : from.y};
    tweens
        ->to<glm::vec2>(
            element, [element] { return element->anchoredPosition(); },
            [element](const glm::vec2& v) { element->setAnchoredPosition(v); }, end, duration)
        .setEase(ease)
        .setUpdate(UpdateMode::Unscaled)
        .setLoops(isLoopable ? -1 : 1)
        .setDelay(positionDelay);
  }

  if (isScale) {
    Transform* node = &transform();
    // Applied before the delay, so the element already stands at startScale while delayDuration
    // runs.
    node->setLocalScale(glm::vec3(startScale));
    // The target is the RectTransform although the values go to the Transform; this is what lets
    // killTweensOf find the scale tween on the next activation.
    tweens
        ->to<glm::vec3>(
            element, [node] { return node->localScale(); }, [node](const glm::vec3& v) { node->setLocalScale(v); },
            glm::vec3(endScale), duration)
        .setUpdate(UpdateMode::Unscaled)
        .setDelay(delayDuration)
        .setLoops(isScaleLoop ? -1 : 1, scaleLoopType)
        .setLink(*this)
        .onComplete([this] { shake(); });
  }

  if (isFade) {
    // The element's own image fades once with the default ease here, whatever ease, isLoop and
    // fadeLoopType say.
    if (Image* own = gameObject().getComponent<Image>()) {
      fade(*tweens, *own, startFadeVal, endFadeVal, duration, kDefaultEase, 1, LoopType::Restart);
    }
    if (isChild) {
      std::vector<Image*> images;
      gameObject().getComponentsInChildren(images);
      for (Image* image : images) {
        fade(*tweens, *image, startFadeVal, endFadeVal, duration, ease, isLoop ? -1 : 1, fadeLoopType);
      }
      std::vector<Text*> texts;
      gameObject().getComponentsInChildren(texts);
      // Texts use the chosen ease but fade once, even when isLoop keeps the images repeating.
      for (Text* text : texts) fade(*tweens, *text, startFadeVal, endFadeVal, duration, ease, 1, LoopType::Restart);
    }
  }
}

// Runs when the scale tween completes, some time after onEnable, so the element and the service
// are fetched and checked again.
void TweenManager::shake() {
  if (!isShake) return;
  RectTransform* element = rect.get();
  TweenSystem* tweens = engine().services().get<TweenSystem>();
  if (element == nullptr || tweens == nullptr) return;
  tweens->shake(
      element, [element] { return glm::vec3(element->anchoredPosition(), 0.0f); },
      [element](const glm::vec3& v) {
        element->setAnchoredPosition({v.x, v.y});
      },
      {.durationSeconds = shakeDuration,
       .strength = {strength, strength, 0.0f},
       .vibrato = kShakeVibrato,
       .randomness = kShakeRandomness});
}

}  // namespace bl
