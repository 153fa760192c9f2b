#pragma once
// SwitchToTruck: the switch bay, where the player leaves the car driven so far. While a collider tagged "Car" is
// inside and the stored "CarSpeed" is below 1 km/h the bay gauge rises by 0.3 per second; full, it starts the switch
// scene: the bay's mesh goes, the parking camera takes over, the car gives way to its scripted copy (FakeCar), and
// 0.5 s later (PlayNow) the copy's animator starts its parking animation. SwitchCar finishes the switch: the parked
// car, the final bay and the minimap dot show, the gates change over, the driving camera comes back, the bay goes
// and the checkpoint flag ("CheckPointStatus" = 1) is stored, so that a restart resumes at the second stage.
//
// - The switch finishes when layer 0 of FakeCar's animator reaches its state "End", or, should it never get there,
//   once the parking clip's length (the longest clip of layer 0) has passed since PlayNow: the player is never left
//   in the parking scene.
// - Leaving the bay, or moving, empties the gauge on the next frame.
// Main thread only.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class Image;

class SwitchToTruck : public Component {
 public:
  static constexpr float kFillPerSecond = 0.3f;
  static constexpr float kStoppedSpeedKmh = 1.0f;
  static constexpr float kPlayDelaySeconds = 0.5f;
  static constexpr const char* kEndState = "End";

  bool isParked = false;  // the switch scene has started
  Handle<Image> parkingfill;
  Handle<GameObject> Car;
  Handle<GameObject> FakeCar;  // its Animator starts disabled
  Handle<GameObject> FakeCar2;
  Handle<GameObject> FinalParking;
  Handle<GameObject> playerDot;
  Handle<GameObject> closeGate;
  Handle<GameObject> openGate;
  Handle<GameObject> MainCamera;
  Handle<GameObject> ParkingCamera;

  void onEnable() override;
  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;
  void onUpdate() override;
  void SwitchCar();
  void PlayNow();

  bool switched() const { return isCarSwitched; }

 private:
  void startSwitchScene();
  float parkingClipSeconds() const;

  bool startFilling = false;
  bool isCarSwitched = false;
  bool playing_ = false;        // PlayNow has run
  float playedSeconds_ = 0.0f;  // since PlayNow
};

}  // namespace bl
