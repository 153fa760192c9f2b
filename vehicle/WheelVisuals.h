#pragma once
// WheelVisuals: puts each wheel's visual (a child pivot whose mesh spins and steers with it) at its collider's pose
// after the physics, every frame, without allocating. Wheels not in the physics world stay where they are.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class WheelCollider;

class WheelVisuals : public Component {
 public:
  struct Pair {
    Handle<WheelCollider> collider;
    Handle<GameObject> visual;
  };
  std::vector<Pair> wheels;

  void onLateUpdate() override;
};

}  // namespace bl
