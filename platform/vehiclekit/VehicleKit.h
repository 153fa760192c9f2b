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
// Without the service, vehicles drive with the Custom preset, read no mobile input and publish nothing.

#include <functional>

#include "platform/core/Handle.h"

namespace bl {

class VehicleController;
class MobileInput;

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

 private:
  HandlingPreset preset_ = HandlingPreset::Custom;
  bool steeringWheel_ = false;
  std::function<void(float)> speedSink_;
  Handle<VehicleController> driven_;
  Handle<MobileInput> mobileInput_;
};

}  // namespace bl
