#pragma once
// AccelerometerInput: every frame relays the device's sideways tilt (acceleration along x, in g) as the steering
// value "SetSteeringVal" to the object named "MAIN": the vehicle kit's MobileInput on it takes it as its tilt. With no
// such object, or no device, nothing is relayed.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class MobileInput;

class AccelerometerInput : public Component {
 public:
  static constexpr const char* kReceiverName = "MAIN";
  void onUpdate() override;

 private:
  Handle<MobileInput> receiver_;  // found by name, again once it is gone
};

}  // namespace bl
