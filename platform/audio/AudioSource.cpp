/*
 * Keeps a source's playing state on the game's clock and leaves the sound itself to the mixer.
 * play() and stop() set flags and change serial_, onUpdate() advances the position, and enabling
 * or disabling registers the source with the AudioMixer service when there is one. While playing_
 * is true clip_ has frames, since play() refuses an empty clip and setClip() stops first;
 * onUpdate() relies on that.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bl {

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::setPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, kMaxPitch); }

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    log::debug("audio source on \"{}\" is not active: play ignored", gameObject().name());
    return;
  }
  if (clip_ == nullptr || clip_->frameCount() == 0) {
    log::debug("audio source on \"{}\" has no clip: play ignored", gameObject().name());
    return;
  }
  ++serial_;
  playing_ = true;
  wantPlaying_ = true;
  positionSeconds_ = 0.0;
  startFrame_ = time().frameCount();
}

void AudioSource::stop() {
  // After a natural end wantPlaying_ is still true, so a stop then counts; on an idle source
  // serial_ stays as it is.
  if (!playing_ && !wantPlaying_) return;
  ++serial_;
  playing_ = false;
  wantPlaying_ = false;
  positionSeconds_ = 0.0;
}

std::unique_ptr<Component> AudioSource::clone() const {
  auto copy = std::make_unique<AudioSource>();
  copy->playOnEnable = playOnEnable;
  copy->loop = loop;
  copy->spatial = spatial;
  copy->minDistance = minDistance;
  copy->maxDistance = maxDistance;
  copy->clip_ = clip_;
  copy->volume_ = volume_;
  copy->pitch_ = pitch_;
  return copy;
}

void AudioSource::onEnable() {
  if (auto* mixer = engine().services().get<AudioMixer>()) mixer->addSource(*this);
  if (playOnEnable) play();
}

void AudioSource::onDisable() {
  stop();
  if (auto* mixer = engine().services().get<AudioMixer>()) mixer->removeSource(*this);
}

void AudioSource::onUpdate() {
  // The frame of play() is skipped, as its delta covers time before the play.
  if (!playing_ || time().frameCount() == startFrame_) return;
  positionSeconds_ += static_cast<double>(time().unscaledDeltaTime()) * pitch_;
  const double length = clip_->lengthSeconds();
  if (positionSeconds_ < length) return;
  if (loop) {
    // The overshoot is kept: 2.1 s into a 2 s clip becomes 0.1 s.
    positionSeconds_ = std::fmod(positionSeconds_, length);
  } else {
    // The voice plays out its last samples by itself; only the flag ends here.
    playing_ = false;
    positionSeconds_ = length;
  }
}

}  // namespace bl
