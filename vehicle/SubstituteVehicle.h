#pragma once
// SubstituteVehicle: on a vehicle that the player drives in place of the chosen one while it is active (the car of a
// vehicle switch's first stage). Activated, it becomes FinalSelectedBus's substitute; deactivated, it gives the
// chosen vehicle back (FinalSelectedBus.h). Main thread only.

#include "platform/core/Component.h"

namespace bl {

class SubstituteVehicle : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
