#pragma once
// MoveWheels: gives a wheeled model that no vehicle controller drives (traffic) real wheel colliders when it starts,
// one "<mesh>Collider" sibling per wheel mesh, sized from the mesh's world bounds (radius half their height), and
// every frame keeps the meshes on them: the steering ones take the collider's steer angle, all spin with its rpm and
// sit on the ground the collider touches. Each wheel mesh needs a MeshRenderer and a parent that carries (or sits
// under) the vehicle's Rigidbody. The colliders live as long as the scene.

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/WheelCollider.h"

namespace bl {

class Transform;

class MoveWheels : public Component {
 public:
  // The settings every created collider gets, but its radius (from the mesh).
  static WheelColliderSettings colliderSettings(float radius);

  std::vector<Handle<GameObject>> WheelsThatSteer;
  std::vector<Handle<GameObject>> WheelsWithoutSteer;

  void onStart() override;
  void onUpdate() override;

  // Mesh and its collider, in the order of the lists above.
  using WheelPair = std::pair<Handle<GameObject>, Handle<WheelCollider>>;
  const std::vector<WheelPair>& wheelsThatSteer() const { return _wheelsThatSteer; }
  const std::vector<WheelPair>& wheelsWithoutSteer() const { return _wheelsWithoutSteer; }

 private:
  WheelCollider* createCollider(GameObject& mesh);
  void steer(Transform& mesh, const WheelCollider& collider) const;
  void roll(Transform& mesh, const WheelCollider& collider) const;

  std::vector<WheelPair> _wheelsThatSteer;
  std::vector<WheelPair> _wheelsWithoutSteer;
};

}  // namespace bl
