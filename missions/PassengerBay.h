#pragma once
// PassengerBay: the bay filling shared by the passenger pick-up and drop-off bays (PassengerPicking, DropPassenger).
//
// While a collider tagged "Car" (the vehicle's roof) is inside the bay's trigger and the stored "CarSpeed" is below
// 1 km/h, the gauge `parkingfill` rises by 0.3 per second of game time; the first frame that finds it already full
// starts the scene (startScene), so the frame that brings it to 1 only fills it. Leaving the bay, driving on, or a
// started scene set the gauge to 0. Colliders with other tags ("Bus") are ignored. Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameObject;
class Image;
class Rigidbody;

class PassengerBay : public Component {
 public:
  static constexpr float kFillPerSecond = 0.3f;
  static constexpr float kStoppedSpeedKmh = 1.0f;
  static constexpr const char* kSceneClip = "Take 001";

  bool startFilling = false;  // a "Car" collider is inside
  bool isParked = false;      // the scene has started: the bay never fills again
  Handle<Image> parkingfill;

  // The bay's scene and what follows it (the dialog it opens) are over: a driver may go on.
  bool sceneFinished() const { return sceneFinished_; }

  // How long a bay's scene lasts: the length of clip "Take 001" on the scripted copy's Animation; 0 without one.
  static float sceneSeconds(const Handle<GameObject>& fakeCar);

  void onEnable() override;
  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;
  void onUpdate() override;

 protected:
  virtual void startScene() = 0;
  void setGauge(float amount);

  // Freezes or releases the vehicle: the rigid body nearest above the visible body (its parent's).
  static void freezeVehicle(const Handle<GameObject>& playerTaxi, bool frozen);
  static void setActive(const Handle<GameObject>& object, bool active);
  // Switches off the bay's own mesh renderer: the marker disappears.
  void hideMarker();

  bool sceneFinished_ = false;
};

}  // namespace bl
