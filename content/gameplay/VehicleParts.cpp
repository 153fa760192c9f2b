/*
 * Per-frame upkeep of a vehicle's wheels, lamps and engine note. The components share no state:
 * each reads its handles afresh every frame and tolerates ones that have gone null, so parts may
 * be destroyed in any order.
 */
#include "content/gameplay/VehicleParts.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehiclekit/VehicleController.h"

namespace bl::content {

void WheelVisuals::onLateUpdate() {
  for (const Pair& pair : wheels) {
    WheelCollider* collider = pair.collider.get();
    GameObject* visual = pair.visual.get();
    if (collider == nullptr || visual == nullptr || !collider->isInWorld()) continue;
    glm::vec3 position;
    glm::quat rotation;
    collider->worldPose(position, rotation);
    visual->transform().setPositionAndRotation(position, rotation);
  }
}

void LampBlink::onEnable() { phase_ = 0.0f; }

void LampBlink::onUpdate() {
  // The remainder is carried over, so uneven frames don't shift the rhythm: 0.75 + 0.1 wraps at
  // 0.8 to 0.05, which is lit again. periodSeconds must not be zero.
  phase_ = std::fmod(phase_ + time().deltaTime(), periodSeconds);
  const bool lit = phase_ < periodSeconds * 0.5f;
  for (const auto& lamp : lamps) {
    if (MeshRenderer* renderer = lamp.get(); renderer != nullptr && renderer->enabled() != lit)
      renderer->setEnabled(lit);
  }
}

void RearLamps::onUpdate() {
  const VehicleController* v = vehicle.get();
  // Without a vehicle both flags are false, so the lamps go dark.
  const bool braking = v != nullptr && v->braking();
  const bool reversing = v != nullptr && v->gear() < 0;
  if (GameObject* lamps = brakeLamps.get(); lamps != nullptr && lamps->activeSelf() != braking)
    lamps->setActive(braking);
  if (GameObject* lamps = reverseLamps.get(); lamps != nullptr && lamps->activeSelf() != reversing) {
    lamps->setActive(reversing);
  }
}

void EnginePitch::onUpdate() {
  AudioSource* source = engine.get();
  const Rigidbody* rb = body.get();
  if (source == nullptr || rb == nullptr) return;
  const float kmh = glm::length(rb->velocity()) * 3.6f;
  // At 45 km/h this gives 0.8 + 0.5 * 0.8 = 1.2.
  source->setPitch(0.8f + std::min(kmh / 90.0f, 1.0f) * 0.8f);
}

}  // namespace bl::content
