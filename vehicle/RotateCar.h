#pragma once
// RotateCar: the garage's turntable, turning its object about its own y axis at kDegreesPerSecond of game time.

#include "platform/core/Component.h"

namespace bl {

class RotateCar : public Component {
 public:
  static constexpr float kDegreesPerSecond = 25.0f;
  void onUpdate() override;
};

}  // namespace bl
