#pragma once
// TrafficSignal: a set of traffic lights cycling green, amber, red. A junction's signal has two groups of arms
// (group 0 the arms along its first axis, group 1 across it) that take turns: one group's green and amber while the
// other is red, then a moment of red for both. A signal across a road (a bridge, a gate) has one group that cycles
// green, amber, red.
//
// The lamps are renderers wired per group and colour; only the lit one of each head is enabled, so a change of
// light enables and disables renderers and allocates nothing. Time is scaled game time. Main thread only.

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class MeshRenderer;

enum class SignalLight : unsigned char { Red, Amber, Green };

struct TrafficSignalTiming {
  float greenSeconds = 11.0f;
  float amberSeconds = 3.0f;
  float redSeconds = 9.0f;     // a one-group signal's red
  float allRedSeconds = 1.5f;  // both groups red between turns
};

class TrafficSignal : public Component {
 public:
  explicit TrafficSignal(int groups = 2, TrafficSignalTiming timing = {}) : groups_(groups), timing_(timing) {}

  // Wired on the scene: lamps[group][light] are the lit lamps of that group's heads in that colour.
  std::array<std::array<std::vector<Handle<MeshRenderer>>, 3>, 2> lamps;

  int groups() const { return groups_; }
  SignalLight light(int group) const;
  // Seconds into the cycle; the cycle's length.
  float phaseSeconds() const { return phase_; }
  float cycleSeconds() const;
  // Starts the cycle at `seconds` in (signals of one town are not all in step).
  void setPhase(float seconds);

  void onEnable() override { showLamps(); }
  void onUpdate() override;

 private:
  void showLamps();

  int groups_;
  TrafficSignalTiming timing_;
  float phase_ = 0.0f;
  std::array<SignalLight, 2> shown_{SignalLight::Red, SignalLight::Red};
  bool shownOnce_ = false;
};

}  // namespace bl
