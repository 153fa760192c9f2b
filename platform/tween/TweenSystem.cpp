// TweenSystem: slots, the update, playing a value, sequences, control, and the Tween and Sequence references.

#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

namespace bl {

namespace {
constexpr std::uint32_t kNoParent = std::numeric_limits<std::uint32_t>::max();
// Time comparisons at the end of a play: sums of frame times and of placements differ in their last bits.
constexpr double kEpsilon = 1e-7;
}  // namespace

// One tween or sequence; the slot is reused after its end. The generation grows at each release,
// so a Tween or an Item that holds the old number no longer matches. A reference to a Slot lasts
// only until slots_ grows, so code that has run a callback must look the slot up by index again.
struct TweenSystem::Slot {
  enum class Kind : std::uint8_t { Value, Rotation, Relative, Shake, Sequence };
  struct Item {
    std::uint32_t index;
    std::uint32_t generation;
    double start;
  };

  std::uint32_t generation = 1;
  bool used = false;
  bool started = false;
  Kind kind = Kind::Value;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  UpdateMode update = UpdateMode::Scaled;
  int loops = 1;
  float delay = 0.0f;
  float duration = 0.0f;
  double elapsed = 0.0;  // since creation, delay included
  // The two flags tell a tween made without a target or link from one whose object has been
  // destroyed since; only the second kind is ended by advance and finish.
  bool hasTarget = false;
  bool hasLink = false;
  Handle<Object> target;
  Handle<Object> link;
  std::function<glm::vec4()> get;
  std::function<void(const glm::vec4&)> set;
  bool hasFrom = false;
  glm::vec4 from{0.0f};
  glm::vec4 end{0.0f};
  glm::vec4 start{0.0f};        // captured when the first play begins (the shake's origin)
  glm::vec4 lastApplied{0.0f};  // relative tweens: the total handed out so far
  std::vector<glm::vec3> shakePoints;
  std::function<void()> onComplete;
  // kNoParent while update drives the slot itself, otherwise the index of the sequence that drives
  // it.
  std::uint32_t parent = kNoParent;
  std::vector<Item> items;  // sequences
  // Length of the timeline so far, without the sequence's own delay. The next appended tween
  // starts here.
  double sequenceEnd = 0.0;
  double lastAppendStart = 0.0;

  // Loops of -1, 0 and 1 all count as one play here. endless() is what lets -1 run on, and it
  // excludes shakes, so a shake with -1 plays once.
  int plays() const { return loops <= 1 ? 1 : loops; }
  bool endless() const { return loops == -1 && kind != Kind::Sequence && kind != Kind::Shake; }
  // Seconds from the end of the delay to the end of the last play.
  double playTime() const {
    if (kind == Kind::Sequence) return sequenceEnd;
    return static_cast<double>(duration) * plays();
  }
};

// ---- slots

TweenSystem::TweenSystem(Random& random) : random_(random) {
  slots_.reserve(64);
  pendingCallbacks_.reserve(16);
}

// Defaulted here rather than in the class, because destroying the slots needs the complete Slot
// type.
TweenSystem::~TweenSystem() = default;

std::uint32_t TweenSystem::allocate() {
  // A new slot may move the whole slots_ storage, while advance and apply still hold a reference
  // to the slot whose accessor is running.
  BL_ASSERT(!inAccessor_, "a tween's getter or setter must not create tweens");
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  // The reset clears what the previous tween left behind, but the generation must survive it:
  // starting again at 1 would make old references match the new tween.
  const std::uint32_t generation = slot.generation;
  slot = Slot{};
  slot.generation = generation;
  slot.used = true;
  return index;
}

// Null for a reference to another system, a default-made one, or a tween that has ended. For
// example, once slot 3 of generation 1 is released its generation is 2, and a Tween holding (3, 1)
// finds nothing even after the slot is reused.
TweenSystem::Slot* TweenSystem::find(const Tween& tween) {
  if (tween.system_ != this || tween.index_ >= slots_.size()) return nullptr;
  Slot& slot = slots_[tween.index_];
  return slot.used && slot.generation == tween.generation_ ? &slot : nullptr;
}

const TweenSystem::Slot* TweenSystem::find(const Tween& tween) const {
  return const_cast<TweenSystem*>(this)->find(tween);
}

// Ends a tween without touching its value or running its completion. A sequence takes its
// remaining members with it, nested sequences included. A second call on a free slot does nothing,
// which keeps the index from entering free_ twice.
void TweenSystem::release(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (!slot.used) return;
  slot.used = false;
  ++slot.generation;
  // Members go with their sequence. Items are moved out first: releasing them touches other slots only.
  std::vector<Slot::Item> items = std::move(slot.items);
  // Dropped now rather than at the next allocate, so that whatever the callbacks captured does not
  // live on in a free slot.
  slot.get = nullptr;
  slot.set = nullptr;
  slot.onComplete = nullptr;
  slot.target = nullptr;
  slot.link = nullptr;
  slot.shakePoints.clear();
  free_.push_back(index);
  for (const Slot::Item& item : items) {
    // A member that completed earlier has left its slot, which may by now hold an unrelated tween;
    // the generation check spares that one.
    if (slots_[item.index].used && slots_[item.index].generation == item.generation) release(item.index);
  }
}

// Only records the settings: neither accessor is called here. The start value is read in begin,
// after the delay, unless from supplies it, and the first value is set by a later advance. A
// negative duration counts as 0.
Tween TweenSystem::createValue(bool rotation, Object* target, std::function<glm::vec4()> get,
                               std::function<void(const glm::vec4&)> set, const glm::vec4* from, const glm::vec4& end,
                               float durationSeconds) {
  BL_ASSERT(set != nullptr, "a tween needs a setter");
  BL_ASSERT(from != nullptr || get != nullptr, "a tween needs a getter or a start value");
  const std::uint32_t index = allocate();
  Slot& slot = slots_[index];
  slot.kind = rotation ? Slot::Kind::Rotation : Slot::Kind::Value;
  slot.hasTarget = target != nullptr;
  slot.target = target;
  slot.get = std::move(get);
  slot.set = std::move(set);
  slot.hasFrom = from != nullptr;
  if (from != nullptr) slot.from = *from;
  slot.end = end;
  slot.duration = std::max(0.0f, durationSeconds);
  return Tween(this, index, slot.generation);
}

// Needs no getter: apply passes the setter the change since its last call, not an absolute value,
// so the target may be moved by others meanwhile.
Tween TweenSystem::createRelative(Object* target, std::function<void(const glm::vec4&)> addDelta,
                                  const glm::vec4& offset, float durationSeconds) {
  BL_ASSERT(addDelta != nullptr, "a relative tween needs a setter");
  const std::uint32_t index = allocate();
  Slot& slot = slots_[index];
  slot.kind = Slot::Kind::Relative;
  slot.hasTarget = target != nullptr;
  slot.target = target;
  slot.set = std::move(addDelta);
  slot.end = offset;
  slot.duration = std::max(0.0f, durationSeconds);
  return Tween(this, index, slot.generation);
}

Tween TweenSystem::shake(Object* target, Getter<glm::vec3> get, Setter<glm::vec3> set, const ShakeSettings& settings) {
  BL_ASSERT(get != nullptr && set != nullptr, "a shake needs a getter and a setter");
  const std::uint32_t index = allocate();
  Slot& slot = slots_[index];
  slot.kind = Slot::Kind::Shake;
  // Linear, not the default ease, so that each leg between two shake points takes the same time.
  slot.ease = Ease::Linear;
  slot.update = settings.update;
  slot.hasTarget = target != nullptr;
  slot.target = target;
  slot.get = [get = std::move(get)] { return glm::vec4(get(), 0.0f); };
  slot.set = [set = std::move(set)](const glm::vec4& v) { set(glm::vec3(v)); };
  slot.duration = std::max(0.0f, settings.durationSeconds);

  // The whole path is drawn now, so that a shake is repeatable from the random seed whatever the frame times.
  const int shakes = std::max(2, static_cast<int>(std::lround(settings.vibrato * slot.duration)));
  // Without strength along z the directions are drawn in the XY plane, so their full length goes
  // into the visible axes.
  const bool planar = settings.strength.z == 0.0f;
  const float randomness = glm::radians(std::clamp(settings.randomness, 0.0f, 180.0f));
  auto randomUnit = [&]() -> glm::vec3 {
    const float angle = random_.range(0.0f, glm::two_pi<float>());
    if (planar) return {std::cos(angle), std::sin(angle), 0.0f};
    const float z = random_.range(-1.0f, 1.0f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
  };
  glm::vec3 direction = randomUnit();
  slot.shakePoints.reserve(static_cast<std::size_t>(shakes) + 1);
  slot.shakePoints.emplace_back(0.0f);
  for (int i = 1; i < shakes; ++i) {
    if (i > 1) {
      const float turn = random_.range(-randomness, randomness);
      glm::vec3 axis{0.0f, 0.0f, 1.0f};
      if (!planar) {
        // An axis at right angles to the direction makes the turn a full deviation from it; the
        // fallbacks cover a random vector nearly parallel to the direction, where the cross
        // product has almost no length to normalize.
        axis = glm::cross(direction, randomUnit());
        if (glm::length(axis) < 1e-4f) axis = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
        if (glm::length(axis) < 1e-4f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
        axis = glm::normalize(axis);
      }
      // Each point lies opposite the last one, turned by up to the randomness either way. With
      // randomness 0 the shake swings back and forth on one line.
      direction = glm::angleAxis(turn, axis) * -direction;
    }
    // With 5 legs the four drawn points keep 0.8, 0.6, 0.4 and 0.2 of the strength.
    const float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
    slot.shakePoints.push_back(direction * settings.strength * fade);
  }
  slot.shakePoints.emplace_back(0.0f);
  return Tween(this, index, slot.generation);
}

// ---- transforms

namespace {
// The game object is the target, so that its destruction ends the tween. The accessors below
// capture a bare Transform pointer and rely on advance and finish checking the target before they
// call them.
Object* ownerOf(Transform& transform) { return &transform.gameObject(); }
}  // namespace

Tween TweenSystem::move(Transform& transform, const glm::vec3& worldEnd, float durationSeconds) {
  Transform* t = &transform;
  return to<glm::vec3>(
      ownerOf(transform), [t] { return t->position(); }, [t](const glm::vec3& v) { t->setPosition(v); }, worldEnd,
      durationSeconds);
}

Tween TweenSystem::moveLocal(Transform& transform, const glm::vec3& localEnd, float durationSeconds) {
  Transform* t = &transform;
  return to<glm::vec3>(
      ownerOf(transform), [t] { return t->localPosition(); }, [t](const glm::vec3& v) { t->setLocalPosition(v); },
      localEnd, durationSeconds);
}

Tween TweenSystem::scaleLocal(Transform& transform, const glm::vec3& localEnd, float durationSeconds) {
  Transform* t = &transform;
  return to<glm::vec3>(
      ownerOf(transform), [t] { return t->localScale(); }, [t](const glm::vec3& v) { t->setLocalScale(v); }, localEnd,
      durationSeconds);
}

Tween TweenSystem::rotate(Transform& transform, const glm::quat& worldEnd, float durationSeconds) {
  Transform* t = &transform;
  return to<glm::quat>(
      ownerOf(transform), [t] { return t->rotation(); }, [t](const glm::quat& q) { t->setRotation(q); }, worldEnd,
      durationSeconds);
}

Tween TweenSystem::rotateLocal(Transform& transform, const glm::quat& localEnd, float durationSeconds) {
  Transform* t = &transform;
  return to<glm::quat>(
      ownerOf(transform), [t] { return t->localRotation(); }, [t](const glm::quat& q) { t->setLocalRotation(q); },
      localEnd, durationSeconds);
}

// Takes the settings by value so that the completion callback can be moved out of them.
Tween TweenSystem::moveBy(Transform& transform, MoveBySettings settings) {
  Transform* t = &transform;
  const Space space = settings.space;
  Tween tween = by<glm::vec3>(
      ownerOf(transform),
      [t, space](const glm::vec3& delta) {
        switch (space) {
          // The rotation is read at each step, so if the object turns during the tween, the rest
          // of the path turns with it.
          case Space::Self: t->setLocalPosition(t->localPosition() + t->localRotation() * delta); break;
          case Space::Parent: t->setLocalPosition(t->localPosition() + delta); break;
          case Space::World: t->translate(delta); break;
        }
      },
      settings.amount, settings.durationSeconds);
  tween.setEase(settings.ease).setDelay(settings.delaySeconds).setUpdate(settings.update);
  tween.setLoops(settings.loops, settings.loopType);
  if (settings.onComplete) tween.onComplete(std::move(settings.onComplete));
  if (settings.link != nullptr) tween.setLink(*settings.link);
  return tween;
}

Tween TweenSystem::shakeLocalPosition(Transform& transform, const ShakeSettings& settings) {
  Transform* t = &transform;
  return shake(
      ownerOf(transform), [t] { return t->localPosition(); }, [t](const glm::vec3& v) { t->setLocalPosition(v); },
      settings);
}

// ---- the update

void TweenSystem::onFrameBegin(Engine& engine) { update(engine.time().deltaTime(), engine.time().unscaledDeltaTime()); }

void TweenSystem::update(float scaledDeltaSeconds, float unscaledDeltaSeconds) {
  BL_ASSERT(!updating_, "TweenSystem::update is not reentrant");
  updating_ = true;
  // No slot is created while this loop runs (accessors may not, callbacks wait), so the size is fixed.
  const std::size_t count = slots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Slot& slot = slots_[i];
    // Members are advanced by their sequence with its time. Advancing them here as well would move
    // them twice, and it also means that a member's own update mode has no effect.
    if (!slot.used || slot.parent != kNoParent) continue;
    const float delta = slot.update == UpdateMode::Scaled ? scaledDeltaSeconds : unscaledDeltaSeconds;
    advance(static_cast<std::uint32_t>(i), slot.elapsed + delta);
  }
  // Cleared before the callbacks run, so that a tween they kill with complete runs its own
  // completion at once instead of joining the queue.
  updating_ = false;
  // Callbacks may create and kill tweens; new ones start at the next update.
  for (std::size_t i = 0; i < pendingCallbacks_.size(); ++i) {
    std::function<void()> callback = std::move(pendingCallbacks_[i]);
    callback();
  }
  pendingCallbacks_.clear();
}

// Takes the new total time since creation, not a step. update passes elapsed plus the frame time,
// a sequence passes its time less the member's start, and finish passes a sequence's end.
void TweenSystem::advance(std::uint32_t index, double elapsedSeconds) {
  Slot& slot = slots_[index];
  slot.elapsed = elapsedSeconds;
  // Checked before anything else, even during the delay: no accessor may run once the target or
  // link is gone, and the completion is dropped.
  if ((slot.hasTarget && !slot.target.valid()) || (slot.hasLink && !slot.link.valid())) {
    release(index);
    return;
  }
  if (elapsedSeconds < slot.delay) return;
  const double playSeconds = elapsedSeconds - slot.delay;
  if (!slot.started) begin(slot);

  if (slot.kind == Slot::Kind::Sequence) {
    // Members in the order added; each sees the sequence's time from its own place on the timeline. Outside an
    // update a member's completion runs at once and may create tweens (slots_ may grow) or kill this sequence, so
    // the slot is looked up again after each member.
    const std::uint32_t generation = slot.generation;
    auto stillHere = [&] { return slots_[index].used && slots_[index].generation == generation; };
    for (std::size_t i = 0; stillHere() && i < slots_[index].items.size(); ++i) {
      // A copy, because the member's completion may kill this sequence and free its items.
      const Slot::Item item = slots_[index].items[i];
      const Slot& member = slots_[item.index];
      if (!member.used || member.generation != item.generation) continue;
      // A member placed at 1.5 s sees 0.5 s when the sequence is at 2 s. Negative means that its
      // turn has not come.
      const double local = playSeconds - item.start;
      if (local >= 0.0) advance(item.index, local);
    }
    // Compared with the timeline's end rather than with the members left, so that an interval at
    // the end is waited out.
    if (stillHere() && playSeconds >= slots_[index].sequenceEnd - kEpsilon) complete(index);
    return;
  }

  const bool atEnd = !slot.endless() && playSeconds >= slot.playTime() - kEpsilon;
  // A frame that runs past the end is cut back to it, so the last value set is the exact end. The
  // value is set before complete, so the callback finds it in place.
  apply(slot, atEnd ? slot.playTime() : playSeconds, atEnd);
  if (atEnd) complete(index);
}

void TweenSystem::begin(Slot& slot) {
  slot.started = true;
  switch (slot.kind) {
    case Slot::Kind::Value:
    case Slot::Kind::Rotation:
    case Slot::Kind::Shake:
      if (slot.hasFrom) {
        slot.start = slot.from;
      } else {
        // The flag is up only around accessor calls; the asserts in allocate and the kill
        // functions use it to catch changes to the slots from inside one.
        inAccessor_ = true;
        slot.start = slot.get();
        inAccessor_ = false;
      }
      break;
    case Slot::Kind::Relative: slot.lastApplied = glm::vec4(0.0f); break;
    case Slot::Kind::Sequence: break;
  }
}

void TweenSystem::apply(Slot& slot, double playSeconds, bool toEnd) {
  // Which play, and how far into it.
  double play = 0.0;
  // A duration of 0 skips the division below and leaves the tween at the end of its first play.
  double u = 1.0;
  if (slot.duration > 0.0f) {
    const double d = slot.duration;
    // The end of the last play needs its own case: two plays of 0.5 s end at 1 s, where floor
    // gives play 2 with u = 0, the start of a play that does not exist. Here it is play 1 with u =
    // 1.
    if (toEnd) {
      play = slot.endless() ? std::floor(playSeconds / d) : static_cast<double>(slot.plays() - 1);
      u = 1.0;
    } else {
      play = std::floor(playSeconds / d);
      // With a duration of 0.5 s, 1.2 s falls in play 2 with u = 0.4.
      u = (playSeconds - play * d) / d;
    }
  }
  const long playIndex = static_cast<long>(play);
  // Odd plays run backwards, so a yoyo with an even number of plays ends on its start value.
  const bool backwards = slot.loopType == LoopType::Yoyo && (playIndex % 2) == 1;
  const float eased = evaluateEase(slot.ease, static_cast<float>(backwards ? 1.0 - u : u));
  const float increments = slot.loopType == LoopType::Incremental ? static_cast<float>(playIndex) : 0.0f;

  glm::vec4 value{0.0f};
  switch (slot.kind) {
    case Slot::Kind::Value: {
      const glm::vec4 change = slot.end - slot.start;
      // From 0 to 10 in incremental play 2, an eased value of 0.4 gives 10 * 2.4 = 24.
      value = slot.start + change * (eased + increments);
      break;
    }
    case Slot::Kind::Rotation: {
      const glm::quat from = tween_detail::Packing<glm::quat>::unpack(slot.start);
      const glm::quat to = tween_detail::Packing<glm::quat>::unpack(slot.end);
      glm::quat q = glm::slerp(from, to, eased);
      if (increments > 0.0f) {
        // Each finished play turns once more by the change from the start to the end.
        glm::quat change = to * glm::inverse(from);
        // q and -q are the same rotation; the one with positive w has an angle of at most 180
        // degrees, the short way that slerp also takes.
        if (change.w < 0.0f) change = -change;
        const float angle = glm::angle(change);
        // A rotation by almost nothing has no usable axis.
        if (angle > 1e-6f) q = glm::angleAxis(angle * increments, glm::axis(change)) * q;
      }
      value = tween_detail::Packing<glm::quat>::pack(glm::normalize(q));
      break;
    }
    case Slot::Kind::Relative: {
      // With an offset of 10, eased values of 0.3 and then 0.5 hand out 3 and then 2. When a
      // restarting play begins again the total falls, so the difference is negative and takes the
      // offset back.
      const glm::vec4 total = slot.end * (eased + increments);
      value = total - slot.lastApplied;
      slot.lastApplied = total;
      break;
    }
    case Slot::Kind::Shake: {
      const auto& points = slot.shakePoints;
      const float along = eased * static_cast<float>(points.size() - 1);
      // At the very end along equals the last index; the limit keeps points[i + 1] inside the
      // list.
      const std::size_t i = std::min(static_cast<std::size_t>(along), points.size() - 2);
      const glm::vec3 offset = glm::mix(points[i], points[i + 1], along - static_cast<float>(i));
      value = slot.start + glm::vec4(offset, 0.0f);
      if (toEnd) value = slot.start;
      break;
    }
    case Slot::Kind::Sequence: return;
  }
  inAccessor_ = true;
  slot.set(value);
  inAccessor_ = false;
}

void TweenSystem::complete(std::uint32_t index) {
  // Moved out first because release clears it. The slot is released before the callback runs, so
  // the callback sees the tween as inactive and may create new ones.
  std::function<void()> callback = std::move(slots_[index].onComplete);
  release(index);
  if (callback) runCallback(std::move(callback));
}

void TweenSystem::runCallback(std::function<void()> callback) {
  // Waits during the update loop, which relies on slots_ not growing; outside it the callback runs
  // before the caller continues.
  if (updating_) {
    pendingCallbacks_.push_back(std::move(callback));
  } else {
    callback();
  }
}

// Jumps to the end: the last play's end, or for an endless tween the end of the current play.
void TweenSystem::finish(std::uint32_t index) {
  Slot& slot = slots_[index];
  if ((slot.hasTarget && !slot.target.valid()) || (slot.hasLink && !slot.link.valid())) {
    release(index);
    return;
  }
  if (slot.kind == Slot::Kind::Sequence) {
    // Goes through advance so that the members still left reach their ends in the order added,
    // each with its own completion, before the sequence completes.
    advance(index, static_cast<double>(slot.delay) + slot.sequenceEnd);
    return;
  }
  // A tween killed with complete during its delay has not read its start value yet, and apply
  // needs it.
  if (!slot.started) begin(slot);
  const double playSeconds = std::max(0.0, slot.elapsed - slot.delay);
  apply(slot, slot.endless() ? playSeconds : slot.playTime(), true);
  complete(index);
}

// ---- sequences

Sequence TweenSystem::sequence() {
  const std::uint32_t index = allocate();
  Slot& slot = slots_[index];
  slot.kind = Slot::Kind::Sequence;
  return Sequence(this, index, slot.generation);
}

// Places a tween on the timeline. Appending 2 s, joining 3 s and appending 1 s gives starts of 0,
// 0 and 3 and an end of 4. Does nothing when either reference has ended.
void TweenSystem::appendToSequence(const Sequence& sequence, const Tween& tween, bool join) {
  Slot* owner = find(sequence);
  Slot* member = find(tween);
  if (owner == nullptr || member == nullptr) return;
  BL_ASSERT(owner != member, "a sequence cannot hold itself");
  BL_ASSERT(member->parent == kNoParent, "a tween belongs to one sequence at most");
  BL_ASSERT(!member->started && member->elapsed == 0.0, "add a tween to a sequence in the frame it is created");
  BL_ASSERT(!member->endless() && member->loops != -1, "a sequence cannot hold an endless tween");
  // Read once, here: a later change to the member's delay, loops or, for a nested sequence, its
  // items would not move the end of this timeline.
  const double length = static_cast<double>(member->delay) + member->playTime();
  const double start = join ? owner->lastAppendStart : owner->sequenceEnd;
  member->parent = sequence.index_;
  owner->items.push_back({tween.index_, tween.generation_, start});
  if (!join) owner->lastAppendStart = start;
  owner->sequenceEnd = std::max(owner->sequenceEnd, start + length);
}

// ---- control

bool TweenSystem::holdsTarget(const Slot& slot, const Object& target) const {
  if (slot.hasTarget && slot.target.get() == &target) return true;
  for (const Slot::Item& item : slot.items) {
    const Slot& member = slots_[item.index];
    if (member.used && member.generation == item.generation && holdsTarget(member, target)) return true;
  }
  return false;
}

// Works on whole top-level tweens: a sequence with one live member on the target is killed
// entirely, members on other objects included, and counts as one.
int TweenSystem::killTweensOf(const Object& target, bool complete) {
  BL_ASSERT(!inAccessor_, "a tween's getter or setter must not kill tweens");
  int killed = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    if (!slot.used || slot.parent != kNoParent || !holdsTarget(slot, target)) continue;
    ++killed;
    if (complete) {
      finish(static_cast<std::uint32_t>(i));
    } else {
      release(static_cast<std::uint32_t>(i));
    }
  }
  return killed;
}

int TweenSystem::killTweensOf(const Transform& transform, bool complete) {
  return killTweensOf(transform.gameObject(), complete);
}

bool TweenSystem::isTweening(const Object& target) const {
  return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& slot) {
    return slot.used && slot.parent == kNoParent && holdsTarget(slot, target);
  });
}

// Runs no completions. Releasing the top-level slots is enough, since members go with their
// sequence.
void TweenSystem::killAll() {
  BL_ASSERT(!inAccessor_, "a tween's getter or setter must not kill tweens");
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].used && slots_[i].parent == kNoParent) release(static_cast<std::uint32_t>(i));
  }
}

std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.used && slot.parent == kNoParent; }));
}

// ---- references

bool Tween::isActive() const { return system_ != nullptr && system_->find(*this) != nullptr; }

Tween& Tween::setEase(Ease ease) {
  if (auto* slot = system_ ? system_->find(*this) : nullptr) slot->ease = ease;
  return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
  if (auto* slot = system_ ? system_->find(*this) : nullptr) {
    BL_ASSERT(slot->kind != TweenSystem::Slot::Kind::Sequence, "sequences do not loop");
    BL_ASSERT(loops >= -1, "loops: -1 endless, 0 or more plays");
    // The sequence has already laid out its timeline from the old play count.
    BL_ASSERT(slot->parent == kNoParent, "set loops before adding a tween to a sequence");
    slot->loops = loops;
    slot->loopType = type;
  }
  return *this;
}

Tween& Tween::setDelay(float delaySeconds) {
  if (auto* slot = system_ ? system_->find(*this) : nullptr) {
    BL_ASSERT(slot->parent == kNoParent, "set the delay before adding a tween to a sequence");
    slot->delay = std::max(0.0f, delaySeconds);
  }
  return *this;
}

Tween& Tween::setUpdate(UpdateMode mode) {
  if (auto* slot = system_ ? system_->find(*this) : nullptr) slot->update = mode;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (auto* slot = system_ ? system_->find(*this) : nullptr) slot->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::setLink(Object& link) {
  if (auto* slot = system_ ? system_->find(*this) : nullptr) {
    slot->hasLink = true;
    slot->link = &link;
  }
  return *this;
}

void Tween::kill(bool complete) {
  // The index alone is not enough: the slot may belong to another tween by now.
  if (system_ == nullptr || system_->find(*this) == nullptr) return;
  BL_ASSERT(!system_->inAccessor_, "a tween's getter or setter must not kill tweens");
  if (complete) {
    system_->finish(index_);
  } else {
    system_->release(index_);
  }
}

Sequence& Sequence::append(Tween tween) {
  if (system_ != nullptr) system_->appendToSequence(*this, tween, false);
  return *this;
}

Sequence& Sequence::join(Tween tween) {
  if (system_ != nullptr) system_->appendToSequence(*this, tween, true);
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  // lastAppendStart stays, so a join after an interval still starts with the last appended tween,
  // not after the gap.
  if (auto* slot = system_ ? system_->find(*this) : nullptr) slot->sequenceEnd += std::max(0.0f, seconds);
  return *this;
}

double Sequence::durationSeconds() const {
  const auto* slot = system_ ? system_->find(*this) : nullptr;
  // Leaves out the sequence's own delay; 0 once the sequence has ended.
  return slot != nullptr ? slot->sequenceEnd : 0.0;
}

}  // namespace bl
