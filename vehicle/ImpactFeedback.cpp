/*
 * Turns the start of a contact into a sound and a camera shake, both scaled by one strength. The
 * quiet time set by a knock runs down in onUpdate, and contacts that start before it reaches zero
 * are dropped whole: they neither count, sound, shake nor extend it.
 */
#include "vehicle/ImpactFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/vehiclekit/VehicleCamera.h"
#include "state/PlayerPrefTags.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

void ImpactFeedback::onUpdate() { quiet_ = std::max(0.0f, quiet_ - time().deltaTime()); }

void ImpactFeedback::onCollisionEnter(const Collision& collision) {
  float closing = glm::length(collision.relativeVelocity());
  // Only the speed along the first contact's normal counts, so a fast scrape along a wall stays
  // weak.
  if (!collision.contacts().empty())
    closing = std::abs(glm::dot(collision.relativeVelocity(), collision.contacts()[0].normal));
  if (!std::isfinite(closing) || closing < kMinimumSpeed || quiet_ > 0.0f) return;
  quiet_ = kQuietSeconds;
  ++knocks_;
  // A knock at 5 m/s gives 0.5; anything from 10 m/s gives 1.
  const float strength = std::clamp(closing / kFullSpeed, 0.15f, 1.0f);
  if (AudioSource* sound = bumpSound.get(); sound != nullptr && PlayerPrefTags::isMusicOn) {
    sound->setVolume(strength);
    sound->play();
  }
  if (FinalSelectedBus::drivenVehicle() != &gameObject()) return;
  const FinalSelectedBus* selection = FinalSelectedBus::Sbh.get();
  if (VehicleCamera* camera = selection != nullptr ? selection->vehicleCam.get() : nullptr) {
    camera->shake(kShakeMetres * strength, kShakeSeconds);
  }
}

}  // namespace bl
