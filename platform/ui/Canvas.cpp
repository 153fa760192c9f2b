/*
 * Converts between screen pixels and UI units for a canvas, and registers the canvas with the
 * UiSystem while it is enabled. The scale factor comes from the screen size, and the root
 * rectangle is the screen divided by it. Nothing is cached, so a resized screen takes effect at
 * the next call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/internal/Affine.h"

namespace bl {

void Canvas::setReferenceResolution(glm::vec2 resolution) {
  BL_ASSERT(resolution.x > 0.0f && resolution.y > 0.0f, "a canvas's reference resolution is positive");
  referenceResolution_ = resolution;
}

void Canvas::setMatchWidthOrHeight(float match) { match_ = std::clamp(match, 0.0f, 1.0f); }

UiSystem* Canvas::system() const { return engine().services().get<UiSystem>(); }

glm::vec2 Canvas::screenSize() const {
  const UiSystem* ui = system();
  return ui != nullptr ? ui->screenSize() : glm::vec2(UiSettings{}.headlessScreenSize);
}

float Canvas::scaleFactor() const {
  const glm::vec2 screen = screenSize();
  // An empty screen would give a logarithm of zero, and rootLayout would then divide by a useless
  // scale.
  if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
  const float logWidth = std::log2(screen.x / referenceResolution_.x);
  const float logHeight = std::log2(screen.y / referenceResolution_.y);
  // A 2560 x 720 screen against 1280 x 720 gives logarithms 1 and 0; a match of 0.5 yields 2^0.5,
  // about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

UiLayout Canvas::rootLayout() const {
  const glm::vec2 screen = screenSize();
  const float scale = scaleFactor();
  const glm::vec2 size = screen / scale;
  return {Rect{-0.5f * size.x, -0.5f * size.y, size.x, size.y},
          ui_detail::translation(0.5f * screen) * ui_detail::scaling(glm::vec2(scale))};
}

Rect Canvas::rootRect() const {
  const glm::vec2 size = screenSize() / scaleFactor();
  return Rect{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
}

void Canvas::onEnable() {
  if (UiSystem* ui = system()) ui->registerCanvas(*this);
}

void Canvas::onDisable() {
  if (UiSystem* ui = system()) ui->unregisterCanvas(*this);
}

}  // namespace bl
