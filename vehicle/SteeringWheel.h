#pragma once
// SteeringWheel: the on-screen steering wheel of control scheme 2. A finger turns it by the change of its unsigned
// angle from straight up (0 to 180 degrees) around the wheel's centre: added on the right half, taken away on the left,
// so a finger circling the wheel keeps turning it one way. Touches within kDeadZonePixels of the centre do not turn it
// (but still become the finger's last angle). The angle is held within ±maximumSteeringAngle; let go, it returns to
// straight at wheelReleasedSpeed degrees per second of game time. It draws UI_Element turned by the angle (clockwise
// for a positive one) and steers through the vehicle kit's mobile input with GetClampedValue. Listens through the
// EventTrigger on UI_Element's object (added when missing).

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"

namespace bl {

class Graphic;
class MobileInput;

class SteeringWheel : public Component {
 public:
  static constexpr float kDeadZonePixels = 20.0f;

  Handle<Graphic> UI_Element;  // the wheel picture; unwired, the graphic on this object
  Handle<MobileInput> input;
  float maximumSteeringAngle = 180.0f;  // degrees
  float wheelReleasedSpeed = 200.0f;    // degrees per second

  void onStart() override;
  void onUpdate() override;

  float GetAngle() const { return wheelAngle; }
  // −1 full left to 1 full right.
  float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }

  void PressEvent(PointerEventData& eventData);
  void DragEvent(PointerEventData& eventData);
  void ReleaseEvent(PointerEventData& eventData);

 private:
  Graphic* picture() const;
  void measureCentre();
  float fingerAngle(glm::vec2 screenPoint) const;

  glm::vec2 centerPoint{0.0f};
  float wheelAngle = 0.0f;
  float wheelPrevAngle = 0.0f;
  bool wheelBeingHeld = false;
};

}  // namespace bl
