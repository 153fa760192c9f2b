/*
 * Maps the body's speed onto the engine sound's pitch.
 */
#include "vehicle/EnginePitch.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

void EnginePitch::onUpdate() {
  AudioSource* source = engine.get();
  const Rigidbody* rb = body.get();
  if (source == nullptr || rb == nullptr) return;
  // For example, 12.5 units per second is 45 km/h: 0.8 + 0.5 * 0.8 = 1.2.
  const float kmh = glm::length(rb->velocity()) * 3.6f;
  source->setPitch(0.8f + std::min(kmh / 90.0f, 1.0f) * 0.8f);
}

}  // namespace bl
