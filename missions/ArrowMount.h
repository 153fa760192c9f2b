#pragma once
// ArrowMount: keeps the guidance arrow over the driven vehicle's roof (FinalSelectedBus::drivenVehicle()); its
// rotation is the ArrowHandlerScript's. The roof is the top of the vehicle's first box collider, measured once per
// vehicle; a vehicle without one gets a default height. Nothing moves while no vehicle is driven.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameObject;

class ArrowMount : public Component {
 public:
  float aboveRoofMetres = 1.2f;  // under the driving camera, which sees it from above
  void onLateUpdate() override;

 private:
  Handle<GameObject> vehicle_;
  float height_ = 4.0f;
};

}  // namespace bl
