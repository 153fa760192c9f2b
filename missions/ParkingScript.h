#pragma once
// ParkingScript: a parking bay on a trigger volume. The bay object's own tag gives its role: "Destination" completes
// the level, any other tag ("point") is an intermediate bay. Either holds the level clock
// (GameplayScript::gsh->isTimeStoped) while a collider tagged "Bus" is inside: set when one enters, cleared when one
// leaves (the first to leave releases it, even with two inside). Colliders with other tags ("Car") do nothing.
//
// Every frame, while a "Bus" collider is inside and the stored speed "CarSpeed" (km/h) is below 1, a destination bay
// completes the level unless it has already ended (isGameComplete) and destroys its own object in the same frame, so
// it completes at most once. Main thread only.

#include "platform/core/Component.h"

namespace bl {

class ParkingScript : public Component {
 public:
  static constexpr float kStoppedSpeedKmh = 1.0f;

  bool startFilling = false;  // a "Bus" collider is inside
  bool isParked = false;      // never set here; a set flag stops the bay

  void onEnable() override;
  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;
  void onUpdate() override;
};

}  // namespace bl
