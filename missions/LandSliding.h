#pragma once
// LandSliding: a trigger volume at the landslide. When a collider tagged "Car" (the vehicle's roof) enters: the
// device rumbles, Warning shows, the scene's CameraShake shakes, every rigid body of RockParnet and of its active
// children turns dynamic so the rocks come down, and the trigger destroys its own object (it fires once). Colliders
// tagged "Bus" pass it. Keep the rocks outside the trigger's own object, which is destroyed.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace bl {

class LandSliding : public Component {
 public:
  Handle<GameObject> RockParnet;
  Handle<GameObject> Warning;

  void onTriggerEnter(const Collider& other) override;
};

}  // namespace bl
