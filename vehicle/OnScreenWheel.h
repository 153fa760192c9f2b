#pragma once
// OnScreenWheel: the on-screen steering wheel of control scheme 2. A finger turns it (up to maxDegrees either way)
// and it springs back at returnDegreesPerSecond of real time when let go; its angle steers through the vehicle
// kit's mobile input. Listens through the EventTrigger on its object (added when missing).

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"

namespace bl {

class MobileInput;

class OnScreenWheel : public Component {
 public:
  Handle<MobileInput> input;
  float maxDegrees = 180.0f;
  float returnDegreesPerSecond = 200.0f;

  void onStart() override;
  void onUpdate() override;
  float angle() const { return angle_; }

 private:
  void press(PointerEventData& event);
  void drag(PointerEventData& event);
  void release(PointerEventData& event);
  float fingerAngle(glm::vec2 screenPoint) const;

  float angle_ = 0.0f;
  float previous_ = 0.0f;
  bool held_ = false;
};

}  // namespace bl
