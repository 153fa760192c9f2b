#pragma once
// CameraShake: on the driving camera (the vehicle kit's camera object, under the rig that follows the vehicle).
// Shake() jitters the camera around the pose it had when the shake started: every frame the position moves by a
// random point inside a sphere of radius shake_intensity and each rotation component by 0.2 x a random value in
// [-shake_intensity, shake_intensity]; the intensity then drops by shake_decay, so a shake lasts 18 frames.
//
// The pose is the camera's local one, relative to the rig, so the shake rides along with the moving vehicle; the
// jittered rotation is normalised (a raw sum of components would scale the view), and the camera goes back to its
// origin when the shake ends. Draws from the engine's Random.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace bl {

class CameraShake : public Component {
 public:
  static constexpr float kIntensity = 0.09f;
  static constexpr float kDecay = 0.005f;
  static constexpr float kRotationShare = 0.2f;

  glm::vec3 originPosition{0.0f};
  glm::quat originRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float shake_intensity = 0.0f;
  float shake_decay = 0.0f;

  void Shake();
  bool isShaking() const { return shake_intensity > 0.0f; }

  void onUpdate() override;
};

}  // namespace bl
