#pragma once
// TweenSystem: creates and runs tweens. One per game; the application adds it to the Engine (addSystem) and provides
// it as a service (components reach it with services().require<TweenSystem>()). It must outlive the Engine and every
// Tween reference.
//
// Frame: every tween advances once per frame in onFrameBegin, before scene loads and component hooks, by the frame's
// scaled or unscaled delta (Time.h). A tween created during a frame starts at the next frame's update; until then
// its target keeps the value it has. Completion callbacks run after all tweens of the update have advanced.
//
// Targets: a tween with a target is bound to it. Each update first checks the target (and the link, Tween.h): once
// either is destroyed the tween is killed silently, and its getter and setter are never called again, so they may
// use whatever the target keeps alive. A tween without a target (null) must only touch what outlives it.
// Getters and setters run inside the update: they must not create or kill tweens (asserted).
//
// Values: T is float, glm::vec2, glm::vec3, glm::vec4 (colours) or glm::quat (interpolated the shortest way).
// The default ease is kDefaultEase, the default loop type Restart, the default update mode Scaled.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace bl {

// The axes a relative move is measured in: the object's own (rotated with it), its parent's (plain local
// position), or the world's.
enum class Space : std::uint8_t { Self, Parent, World };

// A relative move, filled with designated initialisers: tweens.moveBy(row, {.amount = {-10, 0, 0}, .ease = ...}).
// Moves add up: two moves running at once on one object both take full effect.
struct MoveBySettings {
  glm::vec3 amount{0.0f};
  float durationSeconds = 1.0f;
  Ease ease = kDefaultEase;
  float delaySeconds = 0.0f;
  Space space = Space::Self;
  UpdateMode update = UpdateMode::Scaled;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete{};
  // Killed, without completing, when link is destroyed (see Tween::setLink). Null: no link.
  Object* link = nullptr;
};

// A shake around the value the target has when the shake starts, ending back on it.
struct ShakeSettings {
  float durationSeconds = 1.0f;
  // Largest offset per axis, in the value's units. With z = 0 the shake stays in the XY plane.
  glm::vec3 strength{1.0f};
  // Shakes per second.
  float vibrato = 10.0f;
  // 0 to 180 degrees: how far each shake's direction may turn from the opposite of the previous one.
  float randomness = 90.0f;
  // The offsets shrink towards the end.
  bool fadeOut = true;
  UpdateMode update = UpdateMode::Scaled;
};

namespace tween_detail {
template <class T>
struct Packing;
template <>
struct Packing<float> {
  static glm::vec4 pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
  static float unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct Packing<glm::vec2> {
  static glm::vec4 pack(const glm::vec2& v) { return {v, 0.0f, 0.0f}; }
  static glm::vec2 unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct Packing<glm::vec3> {
  static glm::vec4 pack(const glm::vec3& v) { return {v, 0.0f}; }
  static glm::vec3 unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct Packing<glm::vec4> {
  static glm::vec4 pack(const glm::vec4& v) { return v; }
  static glm::vec4 unpack(const glm::vec4& v) { return v; }
};
template <>
struct Packing<glm::quat> {
  static glm::vec4 pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  static glm::quat unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};
}  // namespace tween_detail

class TweenSystem : public EngineSystem {
 public:
  // Shakes draw their directions from random (the engine's, for repeatable games).
  explicit TweenSystem(Random& random);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  template <class T>
  using Getter = std::type_identity_t<std::function<T()>>;
  template <class T>
  using Setter = std::type_identity_t<std::function<void(const T&)>>;

  // ---- generic tweens; target: the object the tween is bound to, or null

  // From the value get() reads when the tween starts to end.
  template <class T>
  Tween to(Object* target, Getter<T> get, Setter<T> set, const T& end, float durationSeconds) {
    using P = tween_detail::Packing<T>;
    return createValue(
        std::is_same_v<T, glm::quat>, target, [get = std::move(get)] { return P::pack(get()); },
        [set = std::move(set)](const glm::vec4& v) { set(P::unpack(v)); }, nullptr, P::pack(end), durationSeconds);
  }
  // From a given value to end; the setter receives from when the tween starts.
  template <class T>
  Tween fromTo(Object* target, Setter<T> set, const T& from, const T& end, float durationSeconds) {
    using P = tween_detail::Packing<T>;
    const glm::vec4 packedFrom = P::pack(from);
    return createValue(
        std::is_same_v<T, glm::quat>, target, nullptr,
        [set = std::move(set)](const glm::vec4& v) { set(P::unpack(v)); }, &packedFrom, P::pack(end), durationSeconds);
  }
  // A relative change: addDelta receives the change since its previous call; the calls of one play add up to
  // offset. Not for glm::quat.
  template <class T>
  Tween by(Object* target, Setter<T> addDelta, const T& offset, float durationSeconds) {
    static_assert(!std::is_same_v<T, glm::quat>, "relative tweens are for floats and vectors");
    using P = tween_detail::Packing<T>;
    return createRelative(
        target, [add = std::move(addDelta)](const glm::vec4& v) { add(P::unpack(v)); }, P::pack(offset),
        durationSeconds);
  }
  Tween shake(Object* target, Getter<glm::vec3> get, Setter<glm::vec3> set, const ShakeSettings& settings);

  // ---- transforms; the target is the transform's GameObject

  Tween move(Transform& transform, const glm::vec3& worldEnd, float durationSeconds);
  Tween moveLocal(Transform& transform, const glm::vec3& localEnd, float durationSeconds);
  Tween scaleLocal(Transform& transform, const glm::vec3& localEnd, float durationSeconds);
  // The shortest way from the rotation at the start.
  Tween rotate(Transform& transform, const glm::quat& worldEnd, float durationSeconds);
  Tween rotateLocal(Transform& transform, const glm::quat& localEnd, float durationSeconds);
  Tween moveBy(Transform& transform, MoveBySettings settings);
  Tween shakeLocalPosition(Transform& transform, const ShakeSettings& settings);

  // An empty sequence (Tween.h), playing from the next update.
  Sequence sequence();

  // ---- control

  // Kills every tween bound to target, and every sequence holding one; with complete, each first jumps to its end
  // and completes. Returns how many were killed (a sequence counts once).
  int killTweensOf(const Object& target, bool complete = false);
  int killTweensOf(const Transform& transform, bool complete = false);
  bool isTweening(const Object& target) const;
  void killAll();
  // Tweens and sequences playing by themselves (not counting the members of sequences).
  std::size_t activeCount() const;

  // One step: what onFrameBegin does with the engine's deltas. For tests and for hosts without an Engine.
  void update(float scaledDeltaSeconds, float unscaledDeltaSeconds);
  void onFrameBegin(Engine& engine) override;

 private:
  friend class Tween;
  friend class Sequence;
  struct Slot;

  Tween createValue(bool rotation, Object* target, std::function<glm::vec4()> get,
                    std::function<void(const glm::vec4&)> set, const glm::vec4* from, const glm::vec4& end,
                    float durationSeconds);
  Tween createRelative(Object* target, std::function<void(const glm::vec4&)> addDelta, const glm::vec4& offset,
                       float durationSeconds);
  std::uint32_t allocate();
  Slot* find(const Tween& tween);
  const Slot* find(const Tween& tween) const;
  void release(std::uint32_t index);
  void advance(std::uint32_t index, double elapsedSeconds);
  void begin(Slot& slot);
  void apply(Slot& slot, double playSeconds, bool toEnd);
  void complete(std::uint32_t index);
  void finish(std::uint32_t index);
  void runCallback(std::function<void()> callback);
  void appendToSequence(const Sequence& sequence, const Tween& tween, bool join);
  bool holdsTarget(const Slot& slot, const Object& target) const;

  Random& random_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::function<void()>> pendingCallbacks_;
  bool updating_ = false;
  bool inAccessor_ = false;
};

}  // namespace bl
