#pragma once
// StopAndStartCar: holds a scene vehicle (its rigid body kinematic) until the player has confirmed the level's
// objective. Every frame, once GameplayScript::gsh's IsGameStarted is set, it calls StartCar, which releases `car`
// once; StartCar bound to a button releases it earlier, and the per-frame check then does nothing. A mission that
// clears IsGameStarted later does not hold the car again. Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class StopAndStartCar : public Component {
 public:
  Handle<GameObject> car;  // wired on the scene: an object with a Rigidbody

  void onStart() override { gameStarted_ = false; }
  void onUpdate() override;
  void StartCar();

  bool gameStarted() const { return gameStarted_; }

 private:
  bool gameStarted_ = false;
};

}  // namespace bl
