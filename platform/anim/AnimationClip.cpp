/*
 * Stores keyframes for paths below an object and turns a time into a pose. The builder calls
 * append tracks, packing values of every kind into a vec4, and keep events sorted by time. Before
 * sampling, bind resolves the paths into a list parallel to the tracks; the caller holds that
 * list, so one clip can serve several objects. Sampling only clamps its time, so looping callers
 * pass it through wrapTime first.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bl {

namespace {

template <class T>
void checkKeys(const std::vector<Keyframe<T>>& keys) {
  BL_ASSERT(!keys.empty(), "an animation track needs at least one key");
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Equal times are allowed and make a jump: at that exact time the later key wins, because
    // sample searches for the first key after it.
    BL_ASSERT(keys[i - 1].timeSeconds <= keys[i].timeSeconds, "animation keys must be in time order");
  }
}

glm::vec4 packQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// The glm::quat constructor takes w first, while the packed form keeps it last.
glm::quat unpackQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

}  // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, WrapMode wrapMode)
    : name_(std::move(name)), length_(lengthSeconds), wrapMode_(wrapMode) {
  BL_ASSERT(lengthSeconds >= 0.0f, "a clip's length cannot be negative");
}

// The returned reference points into tracks_ and holds only until the next track is added, so
// callers fill it at once.
AnimationClip::Track& AnimationClip::addTrack(std::string path, Property property, std::size_t keyCount) {
  Track& track = tracks_.emplace_back();
  track.path = std::move(path);
  track.property = property;
  track.times.reserve(keyCount);
  track.values.reserve(keyCount);
  return track;
}

AnimationClip& AnimationClip::position(std::string path, const std::vector<Keyframe<glm::vec3>>& keys) {
  checkKeys(keys);
  Track& track = addTrack(std::move(path), Property::Position, keys.size());
  for (const auto& k : keys) {
    track.times.push_back(k.timeSeconds);
    track.values.emplace_back(k.value, 0.0f);
  }
  return *this;
}

AnimationClip& AnimationClip::rotation(std::string path, const std::vector<Keyframe<glm::quat>>& keys) {
  checkKeys(keys);
  Track& track = addTrack(std::move(path), Property::Rotation, keys.size());
  for (const auto& k : keys) {
    track.times.push_back(k.timeSeconds);
    track.values.push_back(packQuat(glm::normalize(k.value)));
  }
  return *this;
}

AnimationClip& AnimationClip::rotationEuler(std::string path, const std::vector<Keyframe<glm::vec3>>& keysDegrees) {
  std::vector<Keyframe<glm::quat>> keys;
  keys.reserve(keysDegrees.size());
  // Each key becomes an orientation before any blending, so a turn of more than 180 degrees
  // between two keys is lost: 0 to 270 about one axis turns 90 the other way.
  for (const auto& k : keysDegrees) keys.push_back({k.timeSeconds, quatFromEulerDegrees(k.value)});
  return rotation(std::move(path), keys);
}

AnimationClip& AnimationClip::scale(std::string path, const std::vector<Keyframe<glm::vec3>>& keys) {
  checkKeys(keys);
  Track& track = addTrack(std::move(path), Property::Scale, keys.size());
  for (const auto& k : keys) {
    track.times.push_back(k.timeSeconds);
    track.values.emplace_back(k.value, 0.0f);
  }
  return *this;
}

AnimationClip& AnimationClip::activation(std::string path, const std::vector<Keyframe<bool>>& keys) {
  checkKeys(keys);
  Track& track = addTrack(std::move(path), Property::Active, keys.size());
  for (const auto& k : keys) {
    track.times.push_back(k.timeSeconds);
    track.values.emplace_back(k.value ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
  }
  return *this;
}

AnimationClip& AnimationClip::event(float timeSeconds, EventCallback callback) {
  BL_ASSERT(callback != nullptr, "an animation event needs a callback");
  // upper_bound places an event after those with the same time, so forward playback fires them in
  // the order added.
  auto at = std::upper_bound(events_.begin(), events_.end(), timeSeconds,
                             [](float t, const Event& e) { return t < e.timeSeconds; });
  events_.insert(at, Event{timeSeconds, std::move(callback)});
  return *this;
}

void AnimationClip::bind(GameObject& root, std::vector<Handle<GameObject>>& bound) const {
  bound.clear();
  for (const Track& track : tracks_) {
    if (track.path.empty()) {
      bound.emplace_back(root);
      continue;
    }
    Transform* found = root.transform().find(track.path);
    if (found == nullptr) log::warn("animation \"{}\" on \"{}\": no object at \"{}\"", name_, root.name(), track.path);
    // A missing object still takes an entry; without it, later handles would be matched to the
    // wrong tracks.
    bound.emplace_back(found != nullptr ? &found->gameObject() : nullptr);
  }
}

void AnimationClip::sample(float timeSeconds, std::span<const Handle<GameObject>> bound) const {
  const float t = std::clamp(timeSeconds, 0.0f, length_);
  const std::size_t count = std::min(bound.size(), tracks_.size());
  for (std::size_t i = 0; i < count; ++i) {
    GameObject* object = bound[i].get();
    if (object == nullptr) continue;
    const Track& track = tracks_[i];
    // The first key after t; the value lies between it and the one before.
    const auto next = std::upper_bound(track.times.begin(), track.times.end(), t);
    // With keys at 0, 1 and 3, t = 1.5 gives hi 2, a 1, b 2 and u 0.25. Before the first key both
    // a and b are 0, and from the last key on both are 2, so u is 0 and that key's value holds.
    const std::size_t hi = static_cast<std::size_t>(next - track.times.begin());
    const std::size_t a = hi == 0 ? 0 : hi - 1;
    const std::size_t b = std::min(hi, track.times.size() - 1);
    const float span = track.times[b] - track.times[a];
    const float u = (a == b || span <= 0.0f) ? 0.0f : (t - track.times[a]) / span;
    Transform& transform = object->transform();
    switch (track.property) {
      case Property::Position:
        transform.setLocalPosition(glm::vec3(glm::mix(track.values[a], track.values[b], u)));
        break;
      case Property::Scale: transform.setLocalScale(glm::vec3(glm::mix(track.values[a], track.values[b], u))); break;
      case Property::Rotation:
        transform.setLocalRotation(glm::slerp(unpackQuat(track.values[a]), unpackQuat(track.values[b]), u));
        break;
      case Property::Active: {
        const bool active = track.values[a].x > 0.5f;
        // Only a change is passed on, so a steady track does not call setActive every frame.
        if (object->activeSelf() != active) object->setActive(active);
        break;
      }
    }
  }
}

float AnimationClip::wrapTime(double timeSeconds, WrapMode mode) const {
  if (mode == WrapMode::Loop && length_ > 0.0f) {
    // With length 2, a time of 5 gives 1 and 4 gives 0. fmod keeps the sign of its first argument,
    // so -0.5 stays negative until the length is added, giving 1.5.
    double wrapped = std::fmod(timeSeconds, static_cast<double>(length_));
    if (wrapped < 0.0) wrapped += length_;
    return static_cast<float>(wrapped);
  }
  // A looping clip of length 0 also ends up here and gives 0, which avoids fmod with a zero
  // divisor.
  return static_cast<float>(std::clamp(timeSeconds, 0.0, static_cast<double>(length_)));
}

}  // namespace bl
