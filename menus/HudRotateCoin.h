#pragma once
// HudRotateCoin: turns its object about its own y axis at a steady -300 degrees per second of game time.

#include "platform/core/Component.h"

namespace bl {

class HudRotateCoin : public Component {
 public:
  static constexpr float kDegreesPerSecond = -300.0f;
  void onUpdate() override;
};

}  // namespace bl
