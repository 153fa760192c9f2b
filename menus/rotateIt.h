#pragma once
// rotateIt: turns its object about its own y axis by speed x 45 degrees every frame. The rate is per frame, so it
// follows the frame rate.

#include "platform/core/Component.h"

namespace bl {

class rotateIt : public Component {
 public:
  static constexpr float kDegreesPerUnit = 45.0f;
  float speed = 0.0f;
  void onUpdate() override;
};

}  // namespace bl
