/*
 * Ties interface widgets to the screen and the controls. The viewport and the banner code place
 * things after the frame's updates: one copies a widget's rectangle into a camera, the other
 * shifts a card away from the advert slot. The wheel works in two steps: pointer events change its
 * angle, and the frame update then springs it back if let go, turns the picture and passes the
 * steering value on.
 */
#include "content/gameplay/HudParts.h"

#include <algorithm>
#include <cmath>

#include "platform/adservice/AdOverlay.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehiclekit/MobileInput.h"

namespace bl::content {

void ScreenViewport::onLateUpdate() {
  const UiSystem* ui = engine().services().get<UiSystem>();
  RectTransform* rect = frame.get();
  Camera* cam = camera.get();
  if (ui == nullptr || rect == nullptr || cam == nullptr) return;
  const glm::vec2 screen = ui->screenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  // On a 1000 by 500 screen, a 200 by 100 frame at (10, 300) with a 6 pixel inset gives min (16,
  // 106) and size (188, 88).
  const Rect r = rect->screenRect();
  // Screen rectangles start at the bottom-left; viewports at the top-left.
  const glm::vec2 min(r.x + insetPixels, screen.y - (r.y + r.height) + insetPixels);
  // At least one pixel stays each way, so a frame smaller than its insets cannot give a zero or
  // negative viewport.
  const glm::vec2 size = glm::max(glm::vec2(r.width, r.height) - glm::vec2(2.0f * insetPixels), glm::vec2(1.0f));
  cam->settings().viewport = {min / screen, size / screen};
}

void OnScreenWheel::onStart() {
  EventTrigger* trigger = gameObject().getComponent<EventTrigger>();
  if (trigger == nullptr) trigger = &gameObject().addComponent<EventTrigger>();
  trigger->addEntry(EventTriggerType::PointerDown, *this, &OnScreenWheel::press);
  trigger->addEntry(EventTriggerType::Drag, *this, &OnScreenWheel::drag);
  trigger->addEntry(EventTriggerType::PointerUp, *this, &OnScreenWheel::release);
}

float OnScreenWheel::fingerAngle(glm::vec2 screenPoint) const {
  const RectTransform* rect = gameObject().getComponent<RectTransform>();
  const glm::vec2 centre = rect != nullptr ? rect->screenCenter() : glm::vec2(0.0f);
  const glm::vec2 d = screenPoint - centre;
  // Clockwise from straight up, in degrees.
  return glm::degrees(std::atan2(d.x, d.y));
}

void OnScreenWheel::press(PointerEventData& event) {
  held_ = true;
  previous_ = fingerAngle(event.position);
}

void OnScreenWheel::drag(PointerEventData& event) {
  const float now = fingerAngle(event.position);
  float change = now - previous_;
  // The angle jumps at straight down: from 179 to -179 the raw change is -358, which becomes the
  // real 2 degree turn.
  if (change > 180.0f) change -= 360.0f;
  if (change < -180.0f) change += 360.0f;
  angle_ = std::clamp(angle_ + change, -maxDegrees, maxDegrees);
  previous_ = now;
}

void OnScreenWheel::release(PointerEventData& event) {
  // The last movement is counted before the wheel is let go.
  drag(event);
  held_ = false;
}

void OnScreenWheel::onUpdate() {
  if (!held_ && angle_ != 0.0f) {
    // Unscaled time lets the wheel return even when game time is stopped.
    const float step = returnDegreesPerSecond * time().unscaledDeltaTime();
    angle_ = std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
  }
  transform().setLocalEulerAngles({0.0f, 0.0f, -angle_});
  if (MobileInput* mobile = input.get()) mobile->setSteeringWheelValue(angle_ / maxDegrees);
}

void BannerClearance::onEnable() { place(); }

void BannerClearance::onLateUpdate() { place(); }

void BannerClearance::place() {
  RectTransform* card = gameObject().getComponent<RectTransform>();
  const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
  if (card == nullptr || canvas == nullptr) return;
  const glm::vec2 canvasSize = canvas->rootLayout().rect.size();
  if (canvasSize == placedFor_ && home_) return;
  // The home position is stored once, before the first shift, so later placements start from it
  // and offsets never add up.
  if (!home_) home_ = card->anchoredPosition();
  placedFor_ = canvasSize;
  const glm::vec2 size = card->size();
  const glm::vec2 min = canvasSize * 0.5f + *home_ - size * 0.5f;
  const Rect slot = AdOverlay::kRectangleSlot.in(canvasSize);
  const Rect guarded{slot.x - marginUnits, slot.y - marginUnits, slot.width + 2.0f * marginUnits,
                     slot.height + 2.0f * marginUnits};
  glm::vec2 offset{0.0f};
  if (!Rect::intersect(guarded, {min.x, min.y, size.x, size.y}).empty()) {
    const float up = guarded.y + guarded.height - min.y;
    const float right = guarded.x + guarded.width - min.x;
    const bool upFits = min.y + size.y + up <= canvasSize.y - marginUnits;
    const bool rightFits = min.x + size.x + right <= canvasSize.x - marginUnits;
    // With a guarded top at 270 and a card bottom at 160, up is 110. If neither direction fits,
    // the card stays at home.
    if (upFits && (!rightFits || up <= right)) {
      offset.y = up;
    } else if (rightFits) {
      offset.x = right;
    }
  }
  card->setAnchoredPosition(*home_ + offset);
}

}  // namespace bl::content
