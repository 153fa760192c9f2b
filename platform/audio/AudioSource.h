#pragma once
// AudioSource: plays a clip on its object, heard through the scene's AudioListener and the AudioMixer service.
//
// play() starts the clip from its beginning, also when it is already playing. A clip that does not loop stops by
// itself at its end; stop() stops at once. Disabling the component or deactivating its object stops it; play() on a
// source that is not active and enabled does nothing. Whether a source is playing is decided here, from real frame
// time × pitch, so it reads the same with a sound device, the dummy driver, or none (headless, or no mixer at all).
// Playback follows real time: the game's time scale does not slow it.
// Main thread only; the mixer copies the source's settings once per frame (AudioMixer.h).

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bl {

class AudioMixer;

class AudioSource : public Component {
 public:
  static constexpr float kMaxPitch = 4.0f;

  // Starts playing when the component is enabled (also on each activation of its object).
  bool playOnEnable = false;
  bool loop = false;
  // Spatial sources fade with distance to the listener: full up to minDistance, silent from maxDistance, linear
  // between (world units).
  bool spatial = false;
  float minDistance = 1.0f;
  float maxDistance = 50.0f;

  // Changing the clip stops the source.
  void setClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Clamped to [0, 1] (NaN counts as 0).
  void setVolume(float volume);
  float volume() const { return volume_; }
  // Playback rate: 1 plays the clip as made, 2 an octave higher and twice as fast. Clamped to [0, kMaxPitch].
  void setPitch(float pitch);
  float pitch() const { return pitch_; }

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip (wrapped while looping).
  double playbackSeconds() const { return positionSeconds_; }

  // The copy has the clip and settings and is not playing.
  std::unique_ptr<Component> clone() const override;

  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  friend class AudioMixer;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool wantPlaying_ = false;      // what the mixer's voice should do: false after stop, not after a natural end
  std::uint64_t startFrame_ = 0;  // the frame of the last play: time starts counting at the next
  std::uint32_t serial_ = 0;      // changes on every play and stop
  double positionSeconds_ = 0.0;
  int voice_ = -1;  // the mixer's voice slot while registered with one, else -1
};

}  // namespace bl
