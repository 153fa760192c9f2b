/*
 * Moves one playhead per component and poses the object's hierarchy from it. Starting a clip binds
 * its tracks, sets the playhead and shows the first pose; each update then advances the playhead,
 * samples the clip and fires the events passed. Callbacks may re-enter these methods, so plays and
 * stops that affect playback change a serial, which the update compares after each event.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace bl {

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
  BL_ASSERT(clip != nullptr, "addClip needs a clip");
  for (auto& s : states_) {
    if (s->name() == clip->name()) {
      // Replacing the entry destroys the old state, so playing_ has to let go of it first. The new
      // state starts at speed 1 with the clip's own wrap mode.
      if (playing_ == s.get()) stop();
      s = std::unique_ptr<AnimationState>(new AnimationState(std::move(clip)));
      return;
    }
  }
  states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::move(clip))));
}

AnimationState* Animation::state(std::string_view name) {
  for (auto& s : states_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
  return const_cast<Animation*>(this)->state(name);
}

bool Animation::play(std::string_view name) {
  AnimationState* s = state(name);
  if (s == nullptr) {
    log::warn("\"{}\": no animation clip named \"{}\"", gameObject().name(), name);
    return false;
  }
  if (playing_ != nullptr && playing_ != s) playing_->playing_ = false;
  ++playSerial_;
  // Paths are looked up again on each play, so objects added or renamed during playback are not
  // picked up until the next one.
  s->clip_->bind(gameObject(), s->bound_);
  s->time_ = s->speed_ < 0.0f ? s->length() : 0.0;
  s->playing_ = true;
  s->fresh_ = true;
  playing_ = s;
  s->clip_->sample(s->clip_->wrapTime(s->time_, s->wrapMode_), s->bound_);
  return true;
}

bool Animation::play() {
  if (states_.empty()) return false;
  return play(states_.front()->name());
}

void Animation::stop() {
  ++playSerial_;
  for (auto& s : states_) {
    s->playing_ = false;
    s->time_ = 0.0;
  }
  playing_ = nullptr;
}

void Animation::stop(std::string_view name) {
  AnimationState* s = state(name);
  if (s == nullptr) return;
  // Stopping an idle clip leaves the serial alone, so the running clip's events go on firing.
  if (playing_ == s) {
    ++playSerial_;
    playing_ = nullptr;
  }
  s->playing_ = false;
  s->time_ = 0.0;
}

bool Animation::isPlaying(std::string_view name) const { return playing_ != nullptr && playing_->name() == name; }

void Animation::onStart() {
  if (playAutomatically && playing_ == nullptr) play();
}

void Animation::onUpdate() {
  AnimationState* s = playing_;
  if (s == nullptr) return;
  const float delta = useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  const AnimationClip& clip = *s->clip_;
  const double from = s->time_;
  double to = from + static_cast<double>(delta) * s->speed_;
  bool finished = false;
  // Looping time stays unwrapped so that events can be matched cycle by cycle. Otherwise, with
  // length 2, time 1.9 plus a step of 0.25 is cut to 2: Once finishes there, while ClampForever
  // then steps from 2 to 2 and passes no event.
  if (s->wrapMode_ != WrapMode::Loop) {
    const double length = clip.length();
    if (to >= length && s->speed_ > 0.0f) {
      to = length;
      finished = s->wrapMode_ == WrapMode::Once;
    } else if (to <= 0.0 && s->speed_ < 0.0f) {
      to = 0.0;
      finished = s->wrapMode_ == WrapMode::Once;
    }
  }
  s->time_ = to;
  const bool includeFrom = s->fresh_;
  s->fresh_ = false;
  // Cleared before the events run, so one of them can start another clip. The serial stays as it
  // is, so the remaining events of this last step still fire.
  if (finished) {
    s->playing_ = false;
    playing_ = nullptr;
  }
  clip.sample(clip.wrapTime(to, s->wrapMode_), s->bound_);

  if (clip.events().empty()) return;
  // Events may play, stop, replace clips, deactivate or destroy; stop firing once they have changed playback. The
  // clip is held so that replacing it from an event does not free what is being read.
  const std::shared_ptr<const AnimationClip> hold = s->clip_;
  const unsigned serial = playSerial_;
  GameObject& animated = gameObject();
  clip.forEachEventPassed(from, to, includeFrom, s->wrapMode_, [&](const AnimationClip::Event& e) {
    e.callback(animated);
    return playSerial_ == serial && isActiveAndEnabled();
  });
}

}  // namespace bl
