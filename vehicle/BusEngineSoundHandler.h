#pragma once
// BusEngineSoundHandler: on a vehicle with a Rigidbody; lets its engine sound swell while the vehicle moves and fade
// when it stands. Every frame: speed = |velocity| of the Rigidbody on this object (world units per second); above
// kLoudSpeed the volume rises by kRisePerSecond per second, otherwise it falls by kFallPerSecond per second, kept
// within 0-1 by the source. Frame time is game time. Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class AudioSource;

class BusEngineSoundHandler : public Component {
 public:
  static constexpr float kLoudSpeed = 5.0f;  // world units per second; exactly this counts as slow
  static constexpr float kRisePerSecond = 0.01f;
  static constexpr float kFallPerSecond = 1.0f;

  Handle<AudioSource> busEngineSound;
  // The speed measured in the last frame, world units per second.
  float speed = 0.0f;

  void onUpdate() override;
};

}  // namespace bl
