#pragma once
// ScaleTween: a scale pulse of a UI element, set up every time it is activated: from the start to the end scale on
// the chosen axes, endlessly with isLoop (each play from the start again), in unscaled time. The depth scale is set
// to 0 and stays 0 (UI elements are flat). Nothing is killed first. Needs the TweenSystem service.

#include "platform/core/Component.h"

namespace bl {

class ScaleTween : public Component {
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
