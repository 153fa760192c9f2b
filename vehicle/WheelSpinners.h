#pragma once
// The wheel spinners: small components that only turn a wheel mesh, every frame, about its local x axis (moveTyre:
// its world z), from a wheel collider's rpm or at a fixed rate. Traffic and props use them; the driven vehicles'
// wheels follow their colliders through WheelVisuals instead.
//
//   rotateWheel                     its own object, by the rpm of the WheelCollider on it, per second of frame time
//   RotateWheelUsingWheelCollider   `wheel`, by the rpm of the collider on its own object, per frame (not scaled by
//                                   the frame time: a fast spin for props that only need to look busy)
//   WheelRotate                     its own object, 200 degrees a second
//   WheelRoation_ForCar             its own object, `speed` degrees a second unless `stopRotation` (set at start in
//                                   a scene named "Level1")
//   moveTyre                        its own object's world z angle, 250 degrees a second, unless `tyres` (a traffic
//                                   vehicle halted at a signal or for the player sets it; cleared when created)
// A spinner whose object lacks the collider it reads leaves its wheel still.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class rotateWheel : public Component {
 public:
  void onUpdate() override;
};

class RotateWheelUsingWheelCollider : public Component {
 public:
  Handle<GameObject> wheel;
  void onUpdate() override;
};

class WheelRotate : public Component {
 public:
  static constexpr float kDegreesPerSecond = 200.0f;
  void onUpdate() override;
};

class WheelRoation_ForCar : public Component {
 public:
  float speed = 0.0f;  // degrees per second
  bool stopRotation = false;
  void onStart() override;
  void onUpdate() override;
};

class moveTyre : public Component {
 public:
  static constexpr float kDegreesPerSecond = 250.0f;
  bool tyres = false;  // true holds the wheel still
  void onCreate() override;
  void onUpdate() override;
};

}  // namespace bl
