#pragma once
// CarDustParticle: two dust effects behind a vehicle, active while the stored "CarSpeed" (the driven vehicle's speed,
// km/h) is above kDustSpeedKmh and inactive otherwise; checked every frame. Without a store they stay off.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class CarDustParticle : public Component {
 public:
  static constexpr float kDustSpeedKmh = 5.0f;
  Handle<GameObject> p1;
  Handle<GameObject> p2;
  void onUpdate() override;
};

}  // namespace bl
