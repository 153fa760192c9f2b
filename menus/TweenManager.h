#pragma once
// TweenManager: the entrance of a UI element, set up every time its object is activated: a move of its anchored
// position, a scale pop (optionally shaking when it ends), and fades of its image and of every image and text below
// it. Position, scale and shake target the element's RectTransform and restart on each activation (the running ones
// are killed first); the fades are not killed and stack with those of an earlier activation.
//
// Position, scale and fades run in unscaled time (they play over a paused game); the shake uses the tween system's
// default (scaled). An endless scale loop never completes, so it never shakes. Needs a RectTransform on its object
// (without one it does nothing, with a log line) and the TweenSystem service. Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace bl {

class RectTransform;

class TweenManager : public Component {
 public:
  static constexpr float kShakeVibrato = 10.0f;
  static constexpr float kShakeRandomness = 90.0f;

  bool isScale = false;
  bool isScaleLoop = false;
  float startScale = 2.0f;
  float endScale = 1.0f;
  float delayDuration = 0.0f;
  LoopType scaleLoopType = LoopType::Yoyo;
  bool isPosition = true;
  bool isLoopable = false;
  bool playSound = false;  // read by no operation
  float positionDelay = 0.0f;
  bool isX = false;
  float startX = 0.0f;
  float endX = 0.0f;
  bool isY = true;
  float startY = 0.0f;
  float endY = 0.0f;
  bool isShake = false;
  float strength = 0.0f;  // in the element's position units
  float shakeDuration = 0.0f;
  bool isFade = false;
  bool isChild = true;
  bool isLoop = false;
  LoopType fadeLoopType = LoopType::Yoyo;
  float startFadeVal = 1.0f;
  float endFadeVal = 0.0f;
  float duration = 1.0f;
  Ease ease = Ease::Linear;

  void onEnable() override;

 private:
  void shake();

  Handle<RectTransform> rect;
};

}  // namespace bl
