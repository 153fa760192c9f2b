#pragma once
// VehicleStandIn: keeps the driven vehicle in view once the level has ended. The level controller deactivates the
// shared bus body as the complete or failure dialog opens, which left the camera looking at an empty road; this
// puts a still copy of what was shown (renderers with their meshes, materials and poses) where the body stood, for
// the rest of the scene. Vehicles that stay active need no copy. Checked after every frame's update, without
// allocating until the copy is made (once).

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class VehicleStandIn : public Component {
 public:
  GameObject* standIn() const { return standIn_.get(); }

  void onLateUpdate() override;

 private:
  Handle<GameObject> watched_;
  Handle<GameObject> standIn_;
  bool placed_ = false;
};

}  // namespace bl
