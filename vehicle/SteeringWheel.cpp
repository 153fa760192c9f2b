/*
 * Turns touches on a wheel picture into a steering angle. PressEvent stores the finger's angle as
 * a reference, and each DragEvent adds the change since the last one. With no finger down,
 * onUpdate unwinds the angle; held or not, it then redraws the picture and sends the steering
 * value.
 */
#include "vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehiclekit/MobileInput.h"

namespace bl {

Graphic* SteeringWheel::picture() const {
  if (Graphic* wired = UI_Element.get()) return wired;
  return gameObject().getComponent<Graphic>();
}

void SteeringWheel::onStart() {
  Graphic* graphic = picture();
  GameObject& target = graphic != nullptr ? graphic->gameObject() : gameObject();
  EventTrigger* trigger = target.getComponent<EventTrigger>();
  if (trigger == nullptr) trigger = &target.addComponent<EventTrigger>();
  trigger->addEntry(EventTriggerType::PointerDown, *this, &SteeringWheel::PressEvent);
  trigger->addEntry(EventTriggerType::Drag, *this, &SteeringWheel::DragEvent);
  trigger->addEntry(EventTriggerType::PointerUp, *this, &SteeringWheel::ReleaseEvent);
  measureCentre();
}

void SteeringWheel::measureCentre() {
  Graphic* graphic = picture();
  const RectTransform* rect = graphic != nullptr ? graphic->gameObject().getComponent<RectTransform>() : nullptr;
  if (rect == nullptr) return;
  // Opposite corners (bottom-left, top-right): their middle is the centre however the wheel is turned.
  const auto corners = rect->worldCorners();
  // Starts at the top-left and goes half the size right and down: corners (100, 50) and (300, 250)
  // give (200, 150).
  const glm::vec2 origin{corners[0].x, corners[2].y};
  const glm::vec2 size = corners[2] - corners[0];
  centerPoint = {origin.x + 0.5f * size.x, origin.y - 0.5f * size.y};
}

float SteeringWheel::fingerAngle(glm::vec2 screenPoint) const {
  const glm::vec2 d = screenPoint - centerPoint;
  const float length = glm::length(d);
  // A finger exactly on the centre has no direction, and dividing by its length would fail.
  if (length <= 0.0f) return 0.0f;
  // The clamp keeps rounding from pushing the cosine outside −1 to 1, where acos gives NaN. Left
  // and right give the same angle (90 on either side), so DragEvent picks the sign from x.
  return glm::degrees(std::acos(std::clamp(d.y / length, -1.0f, 1.0f)));  // from screen up, 0 to 180
}

void SteeringWheel::PressEvent(PointerEventData& eventData) {
  // Measured again at each touch: the window (and the canvas with it) may have been resized since the start.
  measureCentre();
  wheelBeingHeld = true;
  wheelPrevAngle = fingerAngle(eventData.position);
}

void SteeringWheel::DragEvent(PointerEventData& eventData) {
  const float a = fingerAngle(eventData.position);
  if (glm::length(eventData.position - centerPoint) > kDeadZonePixels) {
    // Clockwise, the angle grows on the right (80 to 90 adds 10) and shrinks on the left (100 to
    // 90, subtracted, also adds 10).
    if (eventData.position.x > centerPoint.x) {
      wheelAngle += a - wheelPrevAngle;
    } else {
      wheelAngle -= a - wheelPrevAngle;
    }
  }
  // Travel past the limit is discarded, so the wheel turns back as soon as the finger reverses.
  wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(PointerEventData& eventData) {
  // Applies the finger's last movement before the wheel starts to unwind.
  DragEvent(eventData);
  wheelBeingHeld = false;
}

void SteeringWheel::onUpdate() {
  if (!wheelBeingHeld && std::abs(wheelAngle) > 1e-6f) {
    const float d = wheelReleasedSpeed * time().deltaTime();
    // A step longer than the remaining angle would overshoot and swing around zero. At 200 degrees
    // per second and 0.02 s the step is 4: an angle of 10 becomes 6, and one of 3 becomes 0.
    if (std::abs(d) > std::abs(wheelAngle)) {
      wheelAngle = 0.0f;
    } else {
      wheelAngle += wheelAngle > 0.0f ? -d : d;
    }
  }
  if (Graphic* graphic = picture()) graphic->transform().setLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
  if (MobileInput* mobile = input.get()) mobile->setSteeringWheelValue(GetClampedValue());
}

}  // namespace bl
