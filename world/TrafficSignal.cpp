/*
 * Keeps one phase in seconds, wrapped to the cycle length, works out a group's light from it on
 * demand, and touches the renderers when that light differs from the one last shown.
 */
#include "world/TrafficSignal.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace bl {

// With the default timing one group takes 11 + 3 + 9 = 23 s and two groups take 2 * (11 + 3 + 1.5)
// = 31 s.
float TrafficSignal::cycleSeconds() const {
  if (groups_ == 1) return timing_.greenSeconds + timing_.amberSeconds + timing_.redSeconds;
  return 2.0f * (timing_.greenSeconds + timing_.amberSeconds + timing_.allRedSeconds);
}

void TrafficSignal::setPhase(float seconds) {
  phase_ = std::fmod(std::max(seconds, 0.0f), cycleSeconds());
  showLamps();
}

SignalLight TrafficSignal::light(int group) const {
  const float go = timing_.greenSeconds;
  const float amber = go + timing_.amberSeconds;
  if (groups_ == 1) {
    if (phase_ < go) return SignalLight::Green;
    return phase_ < amber ? SignalLight::Amber : SignalLight::Red;
  }
  // Group 0 has the first half of the cycle, group 1 the second.
  const float half = cycleSeconds() * 0.5f;
  // At phase 15.5 of 31, group 1 gets (15.5 + 15.5) mod 31 = 0, the start of its green.
  const float t = group == 0 ? phase_ : std::fmod(phase_ + half, cycleSeconds());
  if (t < go) return SignalLight::Green;
  return t < amber ? SignalLight::Amber : SignalLight::Red;
}

void TrafficSignal::onUpdate() {
  phase_ = std::fmod(phase_ + time().deltaTime(), cycleSeconds());
  showLamps();
}

void TrafficSignal::showLamps() {
  for (int group = 0; group < groups_; ++group) {
    const SignalLight now = light(group);
    // shown_ begins as Red, so without shownOnce_ a group that starts red would not have its lamps
    // set.
    if (shownOnce_ && shown_[static_cast<std::size_t>(group)] == now) continue;
    shown_[static_cast<std::size_t>(group)] = now;
    for (int colour = 0; colour < 3; ++colour) {
      const bool lit = colour == static_cast<int>(now);
      for (const Handle<MeshRenderer>& lamp :
           lamps[static_cast<std::size_t>(group)][static_cast<std::size_t>(colour)]) {
        if (MeshRenderer* r = lamp.get(); r != nullptr && r->enabled() != lit) r->setEnabled(lit);
      }
    }
  }
  shownOnce_ = true;
}

}  // namespace bl
