#pragma once
// ClockPreview: shows the level's time limit on the clock while the objective waits to be confirmed (the level
// controller writes the clock only once it runs). Sets the text only when the limit changes.

#include "platform/core/Component.h"

namespace bl {

class ClockPreview : public Component {
 public:
  void onUpdate() override;

 private:
  float shown_ = -1.0f;
};

}  // namespace bl
