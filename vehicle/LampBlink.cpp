/*
 * Wraps a running phase at periodSeconds and keeps the remainder, so a long frame does not shift
 * the rhythm. With 0.8 s, lamps are lit below 0.4.
 */
#include "vehicle/LampBlink.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace bl {

void LampBlink::onEnable() { phase_ = 0.0f; }

void LampBlink::onUpdate() {
  phase_ = std::fmod(phase_ + time().deltaTime(), periodSeconds);
  const bool lit = phase_ < periodSeconds * 0.5f;
  for (const auto& lamp : lamps) {
    if (MeshRenderer* renderer = lamp.get(); renderer != nullptr && renderer->enabled() != lit)
      renderer->setEnabled(lit);
  }
}

}  // namespace bl
