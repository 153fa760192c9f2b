#pragma once
// RearLamps: lights the brake lamps while the vehicle brakes and the reversing lamps while it is in reverse.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class VehicleController;

class RearLamps : public Component {
 public:
  Handle<VehicleController> vehicle;
  Handle<GameObject> brakeLamps;
  Handle<GameObject> reverseLamps;

  void onUpdate() override;
};

}  // namespace bl
