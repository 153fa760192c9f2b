#pragma once
// VehicleKit: the vehicle package's global settings, provided as an engine service by the application:
//
//   VehicleKit kit;
//   kit.setSpeedSink([&store](float kmh) { store.setFloat("CarSpeed", kmh); });
//   engine.services().provide<VehicleKit>(&kit);
//
// - The handling preset, one for the whole game: Custom drives every vehicle with its own tuning;
//   SemiArcade assists (stability and traction help, gentler steering, quicker response).
// - The on-screen steering-wheel switch: while on, the mobile input steers with the wheel widget's value
//   instead of the left and right buttons.
// - The driven vehicle: the player-controlled VehicleController enabled last. Only it reads the mobile input, and it
//   publishes its speed (km/h, never negative) to the speed sink every frame; 0 once when it is disabled.
// - The input tap: once a physics step the driven vehicle hands the input it is about to drive with to the tap,
//   which may record it and returns the input the vehicle drives with (a recording keeps it, a replay replaces it).
// - Whether views are drawn (on unless the application runs without a window): cameras that only frame what is
//   seen (the follow camera's clearance rays) skip that work when nothing is drawn. Nothing else may depend on it.
// Without the service, vehicles drive with the Custom preset, read no mobile input and publish nothing.

#include <functional>

#include "platform/core/Handle.h"

namespace bl {

class VehicleController;
class MobileInput;
struct VehicleInput;

// Sees what reaches the driven vehicle each physics step and decides what it drives with. Set and cleared by its
// owner, which outlives the vehicles that call it.
class DrivenInputTap {
 public:
  virtual ~DrivenInputTap() = default;
  // `player` is the input of this step (clamped); the result replaces it. Called from the driven vehicle's
  // onFixedUpdate, once a step, only while it drives (its body in the world).
  virtual VehicleInput onDrivenStep(const VehicleInput& player) = 0;
};

enum class HandlingPreset { Custom, SemiArcade };

class VehicleKit {
 public:
  HandlingPreset handlingPreset() const { return preset_; }
  void setHandlingPreset(HandlingPreset preset) { preset_ = preset; }
  bool steeringWheelEnabled() const { return steeringWheel_; }
  void setSteeringWheelEnabled(bool enabled) { steeringWheel_ = enabled; }

  // Receives the driven vehicle's speed in km/h every frame ("CarSpeed").
  void setSpeedSink(std::function<void(float)> sink) { speedSink_ = std::move(sink); }
  void publishSpeed(float speedKmh) const {
    if (speedSink_) speedSink_(speedKmh);
  }

  VehicleController* drivenVehicle() const;
  void setDrivenVehicle(VehicleController* vehicle);
  MobileInput* mobileInput() const;
  void setMobileInput(MobileInput* input);
  DrivenInputTap* inputTap() const { return tap_; }
  void setInputTap(DrivenInputTap* tap) { tap_ = tap; }
  bool viewsDrawn() const { return viewsDrawn_; }
  void setViewsDrawn(bool drawn) { viewsDrawn_ = drawn; }

 private:
  HandlingPreset preset_ = HandlingPreset::Custom;
  bool steeringWheel_ = false;
  std::function<void(float)> speedSink_;
  Handle<VehicleController> driven_;
  Handle<MobileInput> mobileInput_;
  DrivenInputTap* tap_ = nullptr;
  bool viewsDrawn_ = true;
};

}  // namespace bl
