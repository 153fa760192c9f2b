#pragma once
// btnShine: a highlight sliding over a UI element, set up every time it is activated: its anchored position moves
// from the start to the end on the chosen axes, endlessly with isLoop (each pass from the start again), in unscaled
// time. Nothing is killed first. Needs a RectTransform and the TweenSystem service.

#include "platform/core/Component.h"

namespace bl {

class btnShine : public Component {
 public:
  bool isX = false;
  bool isY = false;
  bool isLoop = true;
  float startX = 0.0f;
  float endX = 0.0f;
  float startY = 0.0f;
  float endY = 0.0f;
  float duration = 2.0f;

  void onEnable() override;
};

}  // namespace bl
