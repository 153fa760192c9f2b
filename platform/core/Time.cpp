/*
 * Turns one real frame duration into clamped unscaled and scaled deltas and adds each to its
 * running clock.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace bl {

void Time::beginFrame(float realDeltaSeconds) {
  unscaledDeltaTime_ = std::clamp(realDeltaSeconds, 0.0f, kMaxDeltaSeconds);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace bl
