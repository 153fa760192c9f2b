/*
 * Turns finger movement around the wheel's centre into a steering angle. press stores the finger's
 * starting angle, each drag adds the change since the last event, and release lets onUpdate wind
 * the angle back. onUpdate also draws the angle and passes it on every frame, held or not.
 */
#include "vehicle/OnScreenWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehiclekit/MobileInput.h"

namespace bl {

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
  // Crossing straight down jumps between 180 and -180. From 170 to -170 the raw change is -340,
  // which becomes 20.
  if (change > 180.0f) change -= 360.0f;
  if (change < -180.0f) change += 360.0f;
  angle_ = std::clamp(angle_ + change, -maxDegrees, maxDegrees);
  // Stored even when the angle was clamped, so turning back from the stop takes effect at once.
  previous_ = now;
}

void OnScreenWheel::release(PointerEventData& event) {
  // Counts the movement between the last drag and lifting the finger.
  drag(event);
  held_ = false;
}

void OnScreenWheel::onUpdate() {
  if (!held_ && angle_ != 0.0f) {
    const float step = returnDegreesPerSecond * time().unscaledDeltaTime();
    // The last step lands exactly on zero instead of swinging past it.
    angle_ = std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
  }
  // Negated because angle_ grows clockwise, while a positive z rotation turns the other way.
  transform().setLocalEulerAngles({0.0f, 0.0f, -angle_});
  if (MobileInput* mobile = input.get()) mobile->setSteeringWheelValue(angle_ / maxDegrees);
}

}  // namespace bl
