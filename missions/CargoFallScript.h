#pragma once
// CargoFallScript: a load that touches an object tagged "cargofall" (the road beside and behind the truck) is lost.
// The first loss opens the revive offer: the bus body is frozen for vehicles
// 1-3 and the loads are hidden; the revive puts the vehicle back at the revive point with a fresh load. A loss after
// the revive fails the level. While an offer is open (the controller's cargofalls) further contacts are ignored, and
// so is every contact once the level has ended. Main thread only.

#include "platform/core/Component.h"

namespace bl {

class CargoFallScript : public Component {
 public:
  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(const Collider& other) override;

 private:
  void lost();
};

}  // namespace bl
