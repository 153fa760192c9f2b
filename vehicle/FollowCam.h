#pragma once
// FollowCam: keeps its object 50 units above the main camera (the object tagged "MainCamera", found at start), every
// frame after the camera has moved. Without a main camera it stays where it is.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class FollowCam : public Component {
 public:
  static constexpr float kHeight = 50.0f;
  void onStart() override;
  void onLateUpdate() override;

 private:
  Handle<GameObject> MainCamera;
};

}  // namespace bl
