#pragma once
// RearViewCamera: on the main camera. While the driven vehicle reverses (its gearbox in reverse) and the player's
// "RearViewCamera" setting is on (the default), the main camera looks back from above the vehicle's rear, as a
// reversing camera would; when it drives forward again the camera is back where its rig holds it. It switches the
// one main view rather than adding an inset, so reversing draws nothing extra. Runs after the camera rig's late
// update (the builder adds it after the rig). The setting is read when the component starts.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bl {

class RearViewCamera : public Component {
 public:
  void onStart() override;
  void onLateUpdate() override;

  bool lookingBack() const { return lookingBack_; }

 private:
  bool enabled_ = true;
  bool lookingBack_ = false;
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Handle<GameObject> vehicle_;
  float halfLength_ = 5.0f;
  float height_ = 3.0f;
};

}  // namespace bl
