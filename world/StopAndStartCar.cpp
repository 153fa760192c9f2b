/*
 * Polls the level each frame and makes the car's body dynamic once; the flag is set before the
 * handle is looked up, so a missing car is not retried.
 */
#include "world/StopAndStartCar.h"

#include "level/GameplayScript.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

void StopAndStartCar::onUpdate() {
  const GameplayScript* level = GameplayScript::gsh.get();
  if (level != nullptr && level->IsGameStarted && !gameStarted_) StartCar();
}

void StopAndStartCar::StartCar() {
  gameStarted_ = true;
  if (GameObject* object = car.get()) {
    if (auto* body = object->getComponent<Rigidbody>()) body->setKinematic(false);
  }
}

}  // namespace bl
