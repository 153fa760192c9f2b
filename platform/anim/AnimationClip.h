#pragma once
// AnimationClip: keyframed tracks on an object and its descendants, and events at set times. Built once (by a scene
// builder or a prefab), then shared read-only by the Animation and Animator components that play it
// (std::shared_ptr<const AnimationClip>). Times are seconds from the clip's start.
//
// Tracks animate the local position, local rotation, local scale or active-self of the object found by a path of
// names below the animated object ("Door/Handle"; "" is the object itself), as Transform::find. Positions and scales
// are interpolated linearly, rotations the shortest way; activation holds the last key's value. Before the first key
// a track holds the first key's value, after the last key the last one's.

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Handle.h"

namespace bl {

class GameObject;

// What happens at the end: stop there (Once), start again (Loop), or hold the end pose and keep playing
// (ClampForever).
enum class WrapMode : std::uint8_t { Once, Loop, ClampForever };

template <class T>
struct Keyframe {
  float timeSeconds;
  T value;
};

class AnimationClip {
 public:
  enum class Property : std::uint8_t { Position, Rotation, Scale, Active };
  struct Track {
    std::string path;
    Property property;
    std::vector<float> times;
    std::vector<glm::vec4> values;  // xyz; quaternions as xyzw; activation as x (0 or 1)
  };
  // Runs on the main thread during the playing component's update, with the animated object.
  using EventCallback = std::function<void(GameObject& animated)>;
  struct Event {
    float timeSeconds;
    EventCallback callback;
  };

  // lengthSeconds >= 0.
  AnimationClip(std::string name, float lengthSeconds, WrapMode wrapMode = WrapMode::Once);

  // Keys must be non-empty and in time order (asserted).
  AnimationClip& position(std::string path, const std::vector<Keyframe<glm::vec3>>& keys);
  AnimationClip& rotation(std::string path, const std::vector<Keyframe<glm::quat>>& keys);
  // Euler degrees, applied as Transform::setLocalEulerAngles does.
  AnimationClip& rotationEuler(std::string path, const std::vector<Keyframe<glm::vec3>>& keysDegrees);
  AnimationClip& scale(std::string path, const std::vector<Keyframe<glm::vec3>>& keys);
  AnimationClip& activation(std::string path, const std::vector<Keyframe<bool>>& keys);
  // Fires when playback reaches timeSeconds in either direction (an event at the start fires when play begins).
  AnimationClip& event(float timeSeconds, EventCallback callback);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  WrapMode wrapMode() const { return wrapMode_; }
  const std::vector<Track>& tracks() const { return tracks_; }
  const std::vector<Event>& events() const { return events_; }

  // Finds each track's object below root into bound (one entry per track). A missing object is logged and left
  // null; its track is skipped.
  void bind(GameObject& root, std::vector<Handle<GameObject>>& bound) const;
  // Applies every bound track at timeSeconds, clamped to [0, length]. No allocation.
  void sample(float timeSeconds, std::span<const Handle<GameObject>> bound) const;

  // Where a playhead at timeSeconds (which grows past the length while looping) samples the clip.
  float wrapTime(double timeSeconds, WrapMode mode) const;

  // Visits the events a playhead passes going from `from` to `to` (either direction; times as for wrapTime), in the
  // order passed. includeFrom also takes an event lying exactly on `from` (the first step after play). The visitor
  // returns false to stop.
  template <class Visit>
  void forEachEventPassed(double from, double to, bool includeFrom, WrapMode mode, Visit&& visit) const;

 private:
  Track& addTrack(std::string path, Property property, std::size_t keyCount);

  std::string name_;
  float length_;
  WrapMode wrapMode_;
  std::vector<Track> tracks_;
  std::vector<Event> events_;  // in time order
};

template <class Visit>
void AnimationClip::forEachEventPassed(double from, double to, bool includeFrom, WrapMode mode, Visit&& visit) const {
  if (events_.empty() || (from == to && !includeFrom)) return;
  const bool forward = to >= from;
  const double length = length_;
  const bool looping = mode == WrapMode::Loop && length > 0.0;
  // Unwrapped positions of event e in cycle k are e + k * length; a non-looping clip has only cycle 0.
  auto inRange = [&](double at) {
    if (forward) return (at > from || (includeFrom && at == from)) && at <= to;
    return (at < from || (includeFrom && at == from)) && at >= to;
  };
  const long firstCycle = looping ? static_cast<long>(std::floor(std::min(from, to) / length)) : 0;
  const long lastCycle = looping ? static_cast<long>(std::floor(std::max(from, to) / length)) : 0;
  if (forward) {
    for (long k = firstCycle; k <= lastCycle; ++k) {
      for (const Event& e : events_) {
        const double at = e.timeSeconds + static_cast<double>(k) * (looping ? length : 0.0);
        if (inRange(at) && !visit(e)) return;
      }
    }
  } else {
    for (long k = lastCycle; k >= firstCycle; --k) {
      for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        const double at = it->timeSeconds + static_cast<double>(k) * (looping ? length : 0.0);
        if (inRange(at) && !visit(*it)) return;
      }
    }
  }
}

}  // namespace bl
