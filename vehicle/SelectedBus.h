#pragma once
// SelectedBus: the activation of scenes that carry only buses 1-3. When it starts it reads "Selected Bus" (the
// static game state is not written) and shows that bus with its colliders:
//   1  Bus1 on, every object of ColliderType2 off;
//   2  Bus2 on, the meshes of ExtraWheels stop drawing (the objects stay active, so colliders and children keep
//      working), every object of ColliderType1 off;
//   3  Bus3 on, every object of ColliderType2 off;
//   any other number: nothing.
// Fields are wired by the scene builder. Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class SelectedBus : public Component {
 public:
  Handle<GameObject> Bus1;
  Handle<GameObject> Bus2;
  Handle<GameObject> Bus3;
  // Objects whose MeshRenderers (on the object and below) stop drawing for bus 2.
  std::vector<Handle<GameObject>> ExtraWheels;
  std::vector<Handle<GameObject>> ColliderType1;
  std::vector<Handle<GameObject>> ColliderType2;

  void onStart() override;
};

}  // namespace bl
