#pragma once
// RearView: puts the rear-view camera on the driven vehicle's roof at its back, looking backwards. The roof and the
// back are measured from the vehicle's first box collider, once per vehicle.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class RearView : public Component {
 public:
  void onLateUpdate() override;

 private:
  Handle<GameObject> vehicle_;
  float halfLength_ = 5.0f;
  float height_ = 3.0f;
};

}  // namespace bl
