#pragma once
// Colliding: on a vehicle. A physics contact with an object tagged "hurdle" plays the audio source of the scene
// object named "Colliding" (when sound effects are on).

#include "platform/core/Component.h"

namespace bl {

class Colliding : public Component {
 public:
  void onCollisionEnter(const Collision& collision) override;
};

}  // namespace bl
