#pragma once
// Tween and Sequence: weak references to the tweens a TweenSystem runs. A reference stays safe to keep and to call
// after its tween has completed or been killed: it then reads inactive and its setters do nothing.
//
// Settings (ease, loops, delay, update mode, callbacks) apply from the system's next update; set them in the frame
// the tween is created, before it starts (a tween starts playing at the first update after its creation).
// Main thread only.

#include <cstdint>
#include <functional>

#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"

namespace bl {

class TweenSystem;

// How a looping tween starts its next play: from the start again, back and forth, or on from where the last play
// ended (each play adds the change once more).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Scaled tweens advance with game time and stand still at time scale 0; unscaled ones advance with real frame time.
enum class UpdateMode : std::uint8_t { Scaled, Unscaled };

class Tween {
 public:
  Tween() = default;

  // True until the tween completes, is killed, or its target or link is destroyed.
  bool isActive() const;

  Tween& setEase(Ease ease);
  // loops: -1 plays endlessly, 0 and 1 play once, n plays n times. Not for sequences.
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds before the first play; the start value is read when the delay has passed. Negative counts as 0.
  Tween& setDelay(float delaySeconds);
  Tween& setUpdate(UpdateMode mode);
  // Runs once, on the main thread, after the last play ends (never for an endless tween, a killed one, or one
  // whose target or link is gone). One callback per tween; a second call replaces the first.
  Tween& onComplete(std::function<void()> callback);
  // The tween is killed, without completing, once link is destroyed: link what the callbacks use (a component
  // whose member the completion calls). One link per tween; a second call replaces the first.
  Tween& setLink(Object& link);

  // Stops the tween. With complete, it first jumps to its end value and runs its completion callback (an endless
  // tween ends its current play).
  void kill(bool complete = false);

  friend bool operator==(const Tween& a, const Tween& b) = default;

 protected:
  friend class TweenSystem;
  Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}

  TweenSystem* system_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// Tweens played on one timeline. A tween appended or joined belongs to the sequence from then on: it no longer plays
// by itself, its own delay counts as part of its place on the timeline, and it must not be endless. Build the
// sequence in the frame it is created; it starts playing at the next update like any tween.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // After everything added so far.
  Sequence& append(Tween tween);
  // At the same time as the item appended last (at the start when nothing was appended).
  Sequence& join(Tween tween);
  // An empty stretch of time at the end.
  Sequence& appendInterval(float seconds);
  // Seconds from the sequence's start (after its delay) to its end.
  double durationSeconds() const;

 private:
  friend class TweenSystem;
  using Tween::Tween;
};

}  // namespace bl
