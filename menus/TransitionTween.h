#pragma once
// TransitionTween: one camera cut of a CutsceneTweener: where it starts, where it ends, how long the flight takes.

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

struct TransitionTween {
  Handle<GameObject> startingTransform;
  Handle<GameObject> endingTransform;
  float tweenDuration = 3.0f;
};

}  // namespace bl
