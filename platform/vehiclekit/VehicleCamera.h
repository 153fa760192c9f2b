#pragma once
// VehicleCamera: the follow camera controller. Moves its own object (the camera rig) after every frame's late
// update, following the target's shown (interpolated) pose, so it never jitters whatever the frame rate.
//
// Modes, in changeCamera() order: Chase (config distance and height), CloseChase, HighOverview, Cab (fixed at the
// config's cab offset, looking ahead). The chase modes swing round behind the vehicle's heading with a time
// constant of headingLagSeconds; the distance and height come from the target's VehicleCameraConfig (defaults when
// it has none). A new target or mode is framed at once, with no swing from the old one. Works in unscaled time, so
// the camera settles while the game is paused.
//
// Scenery between the vehicle and the eye (the rig's deepest child, which may sit further back than the rig itself)
// pulls the whole rig in along the line from the looked-at point to the eye: five rays (the centre and four at
// obstacleRadius round it) against obstacleMask, the target's own body left out. It pulls in at once and eases back
// out with a time constant of pullOutSeconds, so the view never ends inside a wall, a trunk or a crown. When the
// VehicleKit says no views are drawn (headless), it casts none and keeps its pull.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/physics/CollisionGroups.h"

namespace bl {

enum class CameraMode { Chase, CloseChase, HighOverview, Cab };

struct VehicleCameraSettings {
  float headingLagSeconds = 0.35f;
  float heightLagSeconds = 0.2f;
  float lookHeight = 1.5f;  // the point looked at, above the target's origin
  float obstacleRadius = 0.4f;
  float pullOutSeconds = 0.6f;
  float minimumPull = 0.15f;  // the closest the eye comes, as a share of its full distance
  CollisionGroupMask obstacleMask = collision_groups::kDefault | collision_groups::kCameraOnly;
};

class VehicleCamera : public Component {
 public:
  static constexpr int kModeCount = 4;

  explicit VehicleCamera(const VehicleCameraSettings& settings = {}) : settings_(settings) {}

  GameObject* target() const { return target_.get(); }
  void setTarget(GameObject* target);
  CameraMode mode() const { return mode_; }
  void setMode(CameraMode mode);
  // Steps to the next mode (after the last, the first again).
  void changeCamera();

  // The distance and height the current mode uses for the current target.
  float currentDistance() const;
  float currentHeight() const;
  // The share (minimumPull…1) of the full distance to the eye that the scenery leaves the camera.
  float pull() const { return pull_; }

  // A short shake of the view (a knock against something): the offset starts at amplitudeMetres and dies away over
  // seconds. A stronger shake replaces a weaker one still running.
  void shake(float amplitudeMetres, float seconds);
  float shakeAmplitude() const { return shakeLeft_ > 0.0f ? shakeAmplitude_ * shakeLeft_ / shakeSeconds_ : 0.0f; }

  void onLateUpdate() override;

 private:
  void frame(bool snap);
  void keepClear(const glm::vec3& lookAt, bool snap, float dt);
  // How far from lookAt towards eye (a share) the scenery lets the camera come.
  float clearShare(const glm::vec3& lookAt, const glm::vec3& eye) const;

  VehicleCameraSettings settings_;
  Handle<GameObject> target_;
  CameraMode mode_ = CameraMode::Chase;
  float yaw_ = 0.0f;  // radians, the heading the chase camera sits behind
  float height_ = 0.0f;
  float pull_ = 1.0f;
  float shakeAmplitude_ = 0.0f;
  float shakeSeconds_ = 0.0f;
  float shakeLeft_ = 0.0f;
  float shakeClock_ = 0.0f;
  bool snap_ = true;
};

}  // namespace bl
