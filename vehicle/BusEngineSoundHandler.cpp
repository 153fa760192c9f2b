/*
 * Measures the body's speed each frame and moves the sound's volume from its current value.
 */
#include "vehicle/BusEngineSoundHandler.h"

#include <glm/geometric.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

void BusEngineSoundHandler::onUpdate() {
  const Rigidbody* body = gameObject().getComponent<Rigidbody>();
  speed = body != nullptr ? glm::length(body->velocity()) : 0.0f;
  AudioSource* sound = busEngineSound.get();
  if (sound == nullptr) return;
  // Silence to full volume takes 1 / 0.01 = 100 seconds, full volume to silence 1 second.
  const float dt = time().deltaTime();
  // The source clamps its volume to 0-1.
  sound->setVolume(speed > kLoudSpeed ? sound->volume() + kRisePerSecond * dt : sound->volume() - kFallPerSecond * dt);
}

}  // namespace bl
