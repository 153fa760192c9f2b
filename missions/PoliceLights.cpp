/*
 * Runs a countdown that steps through a repeating flash pattern and applies the current step to
 * two groups of lamps. Leaving Active keeps timer_ and lightNum_, so the pattern resumes where it
 * stopped.
 */
#include "missions/PoliceLights.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace bl {

void PoliceLights::switchAll(const std::vector<Handle<MeshRenderer>>& lamps, bool on) {
  for (const Handle<MeshRenderer>& lamp : lamps) {
    if (MeshRenderer* r = lamp.get(); r != nullptr && r->enabled() != on) r->setEnabled(on);
  }
}

void PoliceLights::onUpdate() {
  AudioSource* siren = gameObject().getComponent<AudioSource>();
  if (lightsMode != LightsMode::Active) {
    if (siren != nullptr) siren->setEnabled(false);
    switchAll(BlueLights, false);
    switchAll(RedLights, false);
    return;
  }
  // Clamping makes the exact comparison with 0 below work. At 20 steps per second and 0.02 s
  // frames, 1 falls to 0.6, 0.2 and 0, so the third frame advances.
  timer_ = std::max(0.0f, timer_ - time * Component::time().deltaTime());
  if (siren != nullptr && !siren->enabled()) siren->setEnabled(true);
  if (timer_ == 0.0f) {
    // Wraps 12 to 1 and takes the initial 0 to 1.
    lightNum_ = lightNum_ % kSteps + 1;
    timer_ = 1.0f;
  }
  switch (lightNum_) {
    case 1:
    case 3:
      switchAll(RedLights, true);
      switchAll(BlueLights, false);
      break;
    case 5:
    case 7:
      switchAll(BlueLights, true);
      switchAll(RedLights, false);
      break;
    case 2:
    case 4:
    case 6:
    case 8:
      switchAll(RedLights, false);
      switchAll(BlueLights, false);
      break;
    default: break;
  }
}

}  // namespace bl
