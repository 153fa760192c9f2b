#pragma once
// Small per-frame components of the vehicles: wheels drawn where their colliders are, blinking lamps, and the engine
// note that rises with speed. Each does its work without allocating.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {
class AudioSource;
class MeshRenderer;
class Rigidbody;
class VehicleController;
class WheelCollider;
}  // namespace bl

namespace bl::content {

// Puts each wheel's visual (a child pivot whose mesh spins and steers with it) at its collider's pose after the
// physics, every frame.
class WheelVisuals : public Component {
 public:
  struct Pair {
    Handle<WheelCollider> collider;
    Handle<GameObject> visual;
  };
  std::vector<Pair> wheels;

  void onLateUpdate() override;
};

// Blinks the renderers below its object while the object is active (turn indicators), 0.8 s a cycle.
class LampBlink : public Component {
 public:
  std::vector<Handle<MeshRenderer>> lamps;
  float periodSeconds = 0.8f;

  void onEnable() override;
  void onUpdate() override;

 private:
  float phase_ = 0.0f;
};

// Lights the brake lamps while the vehicle brakes and the reversing lamps while it is in reverse.
class RearLamps : public Component {
 public:
  Handle<VehicleController> vehicle;
  Handle<GameObject> brakeLamps;
  Handle<GameObject> reverseLamps;

  void onUpdate() override;
};

// Raises the engine loop's pitch with the vehicle's speed: 0.8 at rest to 1.6 at 90 km/h.
class EnginePitch : public Component {
 public:
  Handle<AudioSource> engine;
  Handle<Rigidbody> body;

  void onUpdate() override;
};

}  // namespace bl::content
