#pragma once
// Animation: plays named clips on its object and the object's descendants, one clip at a time.
//
// play(name) starts a clip from its start: time 0, or the clip's length when the state's speed is negative (the
// clip then plays backwards). Each frame (onUpdate, game time unless useUnscaledTime) the playing state's time moves
// by delta × speed, the pose is applied, then the events passed are fired. A Once clip stops at its end (time =
// length forwards, 0 backwards) with the end pose applied; a Loop clip keeps going; a ClampForever clip holds its
// end pose and keeps playing until stopped. stop() halts without changing the pose and rewinds the time to 0.
// Deactivating the object pauses playback; it continues when the object is active again.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace bl {

// One clip of an Animation, with its own speed, time and wrap mode. Owned by the Animation; the pointer that
// Animation::state returns lives as long as the component.
class AnimationState {
 public:
  const std::string& name() const { return clip_->name(); }
  float length() const { return clip_->length(); }
  const AnimationClip& clip() const { return *clip_; }

  // 1 is normal speed, negative plays backwards.
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  // Seconds into the clip; while looping it keeps growing (time / length counts the loops).
  float time() const { return static_cast<float>(time_); }
  // Takes effect at the next update; play() rewinds it.
  void setTime(float seconds) { time_ = seconds; }
  float normalizedTime() const { return length() > 0.0f ? time() / length() : 1.0f; }
  WrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
  bool isPlaying() const { return playing_; }

 private:
  friend class Animation;
  explicit AnimationState(std::shared_ptr<const AnimationClip> clip)
      : clip_(std::move(clip)), wrapMode_(clip_->wrapMode()) {}

  std::shared_ptr<const AnimationClip> clip_;
  float speed_ = 1.0f;
  double time_ = 0.0;
  WrapMode wrapMode_;
  bool playing_ = false;
  bool fresh_ = false;  // no step taken since play: an event on the start time still fires
  std::vector<Handle<GameObject>> bound_;
};

class Animation : public Component {
 public:
  // Plays the default clip (the first added) when the component starts, unless something plays first.
  bool playAutomatically = false;
  bool useUnscaledTime = false;

  // Adds a clip under its name; a clip of the same name is replaced (stopping it if it plays).
  void addClip(std::shared_ptr<const AnimationClip> clip);
  void addClip(AnimationClip clip) { addClip(std::make_shared<const AnimationClip>(std::move(clip))); }

  // Starts the named clip from its start, stopping the one playing. An unknown name logs and returns false.
  bool play(std::string_view name);
  // The default clip; false when there is none.
  bool play();
  void stop();
  void stop(std::string_view name);
  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(std::string_view name) const;
  // Null for an unknown name.
  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;
  std::size_t clipCount() const { return states_.size(); }

  void onStart() override;
  void onUpdate() override;

 private:
  std::vector<std::unique_ptr<AnimationState>> states_;
  AnimationState* playing_ = nullptr;
  unsigned playSerial_ = 0;  // changes on every play and stop, so an event can tell that it restarted playback
};

}  // namespace bl
