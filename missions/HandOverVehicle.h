#pragma once
// HandOverVehicle: on the object a level shows when its second stage begins in another vehicle (the parked car of a
// vehicle switch). The chosen vehicle comes back frozen when the car it replaced goes (FinalSelectedBus); shown while
// the level runs, this releases it: the scene that led here is over. Shown at the level's start (a restart at the
// second stage) it releases nothing, and the engine start does so as in every level. Main thread only.

#include "platform/core/Component.h"

namespace bl {

class HandOverVehicle : public Component {
 public:
  void onEnable() override;
};

}  // namespace bl
