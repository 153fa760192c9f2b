/*
 * Plays the boarding scene in two halves: startScene swaps vehicle and camera, then schedules
 * PassengerPickingComplete, which swaps them back and opens the next stage. A handle or freeze
 * changed in the first half needs its counterpart in the second.
 */
#include "missions/PassengerPicking.h"

#include "level/GameplayScript.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace bl {

void PassengerPicking::startScene() {
  GameplayScript* level = GameplayScript::gsh.get();
  if (level != nullptr) level->HideControls();
  setActive(arrow, false);
  // Stops PassengerBay::onUpdate from calling startScene again during the scene.
  isParked = true;
  freezeVehicle(PlayerTaxi, true);
  setActive(PlayerTaxi, false);
  setActive(FakeCar, true);
  setGauge(0.0f);
  setActive(MainCamera, false);
  setActive(PassengerPickingCamera, true);
  hideMarker();
  if (GameObject* passenger = Passenger.get()) {
    if (auto* walk = passenger->getComponent<Animation>()) {
      if (AnimationState* state = walk->state(kSceneClip)) state->setSpeed(1.0f);
      walk->play(kSceneClip);
    }
  }
  // Without FakeCar's clip the delay is 0, whatever the length of the passenger's own walk.
  invoke(&PassengerPicking::PassengerPickingComplete, sceneSeconds(FakeCar));
}

void PassengerPicking::PassengerPickingComplete() {
  setActive(arrow, true);
  setActive(Passenger, false);
  setActive(PlayerTaxi, true);
  freezeVehicle(PlayerTaxi, false);
  setActive(FakeCar, false);
  setActive(MainCamera, true);
  setActive(PassengerPickingCamera, false);
  setActive(DropPosition, true);
  // The lookup needs a pick of 1 to 4: pick 4 reads entry 3, the last.
  const int pick = engine().random().range(1, 5);
  if (GameplayScript* level = GameplayScript::gsh.get()) {
    level->ShowObjectiveDialog();
    if (Text* text = level->dialogs.objectiveText.get()) text->setText(kObjectives[static_cast<std::size_t>(pick - 1)]);
  }
  sceneFinished_ = true;
  engine().destroy(gameObject());
}

}  // namespace bl
