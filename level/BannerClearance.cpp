/*
 * Moves a centred dialog card aside when it would lie under the rectangle banner. Enabling the
 * component and each late update both run place(), which returns early while the canvas size is
 * the one it last worked for. The card's first position is remembered, and each new place is
 * worked out from it rather than from the last one.
 */
#include "level/BannerClearance.h"

#include "platform/adservice/AdOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bl {

void BannerClearance::onEnable() { place(); }

void BannerClearance::onLateUpdate() { place(); }

void BannerClearance::place() {
  RectTransform* card = gameObject().getComponent<RectTransform>();
  const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
  if (card == nullptr || canvas == nullptr) return;
  // Both rectangles are worked out in canvas units with the origin at the bottom left, so a larger
  // y is higher up.
  const glm::vec2 canvasSize = canvas->rootLayout().rect.size();
  // home_ is tested as well because placedFor_ starts at zero, which alone does not show that a
  // placement was made.
  if (canvasSize == placedFor_ && home_) return;
  // Taken once, before the card is first moved. Reading it again later would add the offsets up
  // with each change of size.
  if (!home_) home_ = card->anchoredPosition();
  placedFor_ = canvasSize;
  const glm::vec2 size = card->size();
  // The card's lower left corner when at home: a 600 x 400 card with no offset on a 1280 x 720
  // canvas starts at (340, 160).
  const glm::vec2 min = canvasSize * 0.5f + *home_ - size * 0.5f;
  const Rect slot = AdOverlay::kRectangleSlot.in(canvasSize);
  const Rect guarded{slot.x - marginUnits, slot.y - marginUnits, slot.width + 2.0f * marginUnits,
                     slot.height + 2.0f * marginUnits};
  glm::vec2 offset{0.0f};
  if (!Rect::intersect(guarded, {min.x, min.y, size.x, size.y}).empty()) {
    // The distances that bring the card's lower edge to the guarded area's top, or its left edge
    // to the area's right side. With the card at (340, 160) and a guarded area ending at (360,
    // 270), up is 110 and right is 20.
    const float up = guarded.y + guarded.height - min.y;
    const float right = guarded.x + guarded.width - min.x;
    const bool upFits = min.y + size.y + up <= canvasSize.y - marginUnits;
    const bool rightFits = min.x + size.x + right <= canvasSize.x - marginUnits;
    // Up wins when it is the shorter way, on a tie, or when right does not fit. If neither fits,
    // the offset stays zero and the card remains at home.
    if (upFits && (!rightFits || up <= right)) {
      offset.y = up;
    } else if (rightFits) {
      offset.x = right;
    }
  }
  card->setAnchoredPosition(*home_ + offset);
}

}  // namespace bl
