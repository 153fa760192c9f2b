/*
 * Shake stores the camera's pose, and onUpdate builds each frame's pose from that stored origin
 * rather than from the last frame, so the jitter does not add up to a drift.
 */
#include "missions/CameraShake.h"

#include "platform/core/Engine.h"

namespace bl {

void CameraShake::Shake() {
  originPosition = transform().localPosition();
  originRotation = transform().localRotation();
  shake_intensity = kIntensity;
  shake_decay = kDecay;
}

void CameraShake::onUpdate() {
  if (shake_intensity <= 0.0f) return;
  Random& random = engine().random();
  glm::vec3 offset;
  // Points of the cube outside the unit sphere are drawn again, such as (0.8, 0.8, 0.8) with
  // squared length 1.92, so no direction is favoured.
  do {
    offset = {random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
  } while (glm::dot(offset, offset) > 1.0f);
  const auto jitter = [&] { return kRotationShare * random.range(-shake_intensity, shake_intensity); };
  glm::quat rotation = originRotation;
  rotation.x += jitter();
  rotation.y += jitter();
  rotation.z += jitter();
  rotation.w += jitter();
  transform().setLocalPosition(originPosition + offset * shake_intensity);
  transform().setLocalRotation(glm::normalize(rotation));
  shake_intensity -= shake_decay;
  // Restored in this same frame, since the next one returns early.
  if (shake_intensity <= 0.0f) {
    transform().setLocalPosition(originPosition);
    transform().setLocalRotation(originRotation);
  }
}

}  // namespace bl
