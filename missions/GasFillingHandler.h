#pragma once
// GasFillingHandler: a fuel station on a box trigger volume. A collider tagged "Bus" entering it starts a refuelling
// run: the station reads the stored balance at that moment; below kPrice it opens the not-enough-cash offer and the
// station stays usable. Otherwise, after 2 s, the driven vehicle freezes and the refuelling camera shows for 5 s
// while the station's gauge fills; then the level's fuel gauge is full, the clock has 50 s more, the vehicle is
// released and the station goes out of use (its trigger and model off); 1 s later kPrice is taken from "XP"
// (saturating at 0, state/Cash.h) and the gauge panel hides.
//
// The balance is read when the vehicle arrives, not when the station was activated, so two stations in one level
// never drive it below 0. While one run is under way further entries start none. Needs GameplayScript::gsh and the
// store. Main thread only.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class Image;
class Text;

class GasFillingHandler : public Component {
 public:
  static constexpr int kPrice = 100;
  static constexpr float kStartDelaySeconds = 2.0f;
  static constexpr float kSceneSeconds = 5.0f;
  static constexpr float kWrapUpSeconds = 1.0f;
  static constexpr float kGaugePerSecond = 0.3f;
  static constexpr float kExtraSeconds = 50.0f;

  Handle<Image> gasfilling;   // the station's refuelling gauge, 0-1
  Handle<GameObject> gasBar;  // the panel holding that gauge
  Handle<GameObject> animCamera;
  Handle<GameObject> BusCamera;
  Handle<GameObject> bus;  // the driven vehicle for vehicle numbers 1-3
  Handle<Text> xpText;
  Handle<GameObject> model;  // the station's look, hidden once it is used up
  int xp = 0;                // the balance as last read or written here

  void onEnable() override;
  void onTriggerEnter(const Collider& other) override;
  void onTriggerStay(const Collider& other) override;

  bool refuelling() const { return once; }
  // A run is under way: from the entry until the charge.
  bool busy() const { return running_; }
  bool usedUp() const { return usedUp_; }

 private:
  Routine refuel();
  GameObject* drivenVehicle() const;
  void showBalance();

  bool once = false;
  bool running_ = false;
  bool usedUp_ = false;
};

}  // namespace bl
