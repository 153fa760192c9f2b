/*
 * Sets an audio source's volume each frame from the distance between two objects; for example, 75
 * units apart gives a volume of 0.5.
 */
#include "missions/DistanceOfObjects.h"

#include <glm/geometric.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace bl {

void DistanceOfObjects::onUpdate() {
  const GameObject* a = target1.get();
  const GameObject* b = target2.get();
  AudioSource* source = gameObject().getComponent<AudioSource>();
  if (a == nullptr || b == nullptr || source == nullptr) return;
  source->setVolume(volumeAt(glm::distance(a->transform().position(), b->transform().position())));
}

}  // namespace bl
