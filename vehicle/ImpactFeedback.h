#pragma once
// ImpactFeedback: on a vehicle's root, makes a knock felt. A contact that starts at a closing speed above
// kMinimumSpeed (m/s, along the contact normal) plays bumpSound, louder the harder the knock (full at kFullSpeed),
// and, while this vehicle is the one driven, shakes the follow camera a little. Knocks closer together than
// kQuietSeconds make one sound. The sound is a one-shot effect, so it follows the "Music" switch.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class AudioSource;

class ImpactFeedback : public Component {
 public:
  static constexpr float kMinimumSpeed = 1.5f;
  static constexpr float kFullSpeed = 10.0f;
  static constexpr float kQuietSeconds = 0.3f;
  static constexpr float kShakeMetres = 0.25f;  // at kFullSpeed
  static constexpr float kShakeSeconds = 0.35f;

  Handle<AudioSource> bumpSound;

  int knocks() const { return knocks_; }

  void onCollisionEnter(const Collision& collision) override;
  void onUpdate() override;

 private:
  float quiet_ = 0.0f;
  int knocks_ = 0;
};

}  // namespace bl
