#pragma once
// StoneHit: on each rock or stone (a rigid body with its colliders). The first stone whose contact meets a collider
// tagged "Car" (the vehicle's roof) stops the vehicle dead (its body turns kinematic), puts a copy of `explosion` at
// the vehicle's pose, plays the scene's "ExplosionSound" and fails the level 2 seconds later. Every later hit does
// nothing: isExplode and the hit vehicle are shared by all stones, and cleared whenever a stone is activated.
// Contacts with "Bus" (the body's sides) do nothing. The failure is skipped when the level has ended meanwhile.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace bl {

class StoneHit : public Component {
 public:
  static constexpr float kGameOverDelaySeconds = 2.0f;

  // Shared by every stone of the scene.
  inline static bool isExplode = false;
  inline static Handle<GameObject> hitVehicle;

  Handle<GameObject> explosion;  // a template, kept inactive; its copy is active

  void onEnable() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  Routine gameOverLater();
};

}  // namespace bl
