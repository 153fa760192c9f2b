#pragma once
// TrafficAI: halts a path-following traffic vehicle while the player's vehicle is in its trigger (a zone in front of
// it, on the vehicle's own object), and spins its wheels while it drives.
//
// - At creation TyreJeep is set when wheels[0] carries the tag "tyre"; only then are the wheels spun, 25 degrees
//   about their own x axis per physics step while the zone is clear.
// - A collider tagged "Bus" entering the trigger sets isInTrigger and pauses the vehicle's PathFollower; leaving
//   clears isInTrigger. Each entry starts a wait routine that resumes the follower once the zone is clear, 0.5 s
//   later and still clear: a vehicle never resumes while the player is inside, and a parked player holds it for
//   as long as they stay. Other tags ("Player", "Car") do nothing here.
// Deactivating the vehicle ends the waits (their routines stop); whoever activates it again resumes its follower.
// Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class TrafficAI : public Component {
 public:
  static constexpr float kWheelDegreesPerStep = 25.0f;
  static constexpr double kResumeDelaySeconds = 0.5;

  std::vector<Handle<GameObject>> wheels;  // wired on the scene: the four wheel meshes
  bool isInTrigger = false;
  bool TyreJeep = false;

  void onCreate() override;
  void onEnable() override;
  void onTriggerEnter(const Collider& other) override;
  void onTriggerExit(const Collider& other) override;
  void onFixedUpdate() override;

  // The player's vehicle is in the zone or the wait after it has not yet run out.
  bool halted() const { return waits_ > 0; }

 private:
  Routine waitUntilClear();

  int waits_ = 0;  // wait routines still running
};

}  // namespace bl
