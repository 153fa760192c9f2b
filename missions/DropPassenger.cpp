/*
 * Plays the drop-off as three timed steps chained by invoke: startScene swaps the vehicle for its
 * copy and stops the game, PassengerPickingComplete swaps it back and shows the police, and
 * StartRunning hands the view back with a new objective. Each step undoes the camera and object
 * switches of the one before, so a step that is skipped leaves the wrong camera active.
 */
#include "missions/DropPassenger.h"

#include "level/GameplayScript.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace bl {

void DropPassenger::startScene() {
  GameplayScript* level = GameplayScript::gsh.get();
  if (level != nullptr) {
    level->IsGameStarted = false;
    level->HideControls();
  }
  setActive(Arrow, false);
  // Set together with hideMarker below so that the bay counts as used from the first moment of the
  // scene.
  isParked = true;
  freezeVehicle(PlayerTaxi, true);
  setActive(PlayerTaxi, false);
  setActive(FakeCar, true);
  setGauge(0.0f);
  setActive(MainCamera, false);
  setActive(PassengerPickingCamera, true);
  hideMarker();
  if (GameObject* car = FakeCar.get()) {
    if (auto* clip = car->getComponent<Animation>()) clip->play(kSceneClip);
  }
  if (GameObject* passenger = Passenger.get()) {
    if (auto* walk = passenger->getComponent<Animation>()) {
      if (AnimationState* state = walk->state(kSceneClip)) {
        // play() starts a backwards clip at its end.
        state->setSpeed(-1.0f);
        walk->play(kSceneClip);
        state->setTime(state->length());
      }
    }
  }
  // The wait comes from FakeCar's scene, so the passenger's walk does not affect when the vehicle
  // returns.
  invoke(&DropPassenger::PassengerPickingComplete, sceneSeconds(FakeCar));
}

void DropPassenger::PassengerPickingComplete() {
  if (GameplayScript* level = GameplayScript::gsh.get()) level->IsGameStarted = true;
  setActive(Passenger, false);
  setActive(PlayerTaxi, true);
  freezeVehicle(PlayerTaxi, false);
  setActive(FakeCar, false);
  setActive(PoliceCar, true);
  setActive(PoliceCamera, true);
  setActive(PassengerPickingCamera, false);
  invoke(&DropPassenger::StartRunning, kPoliceCameraSeconds);
}

void DropPassenger::StartRunning() {
  // The pick is one-based: 1 selects kObjectives[0] and 4 selects the last entry, kObjectives[3].
  const int pick = engine().random().range(1, 5);
  if (GameplayScript* level = GameplayScript::gsh.get()) {
    level->ShowObjectiveDialog();
    if (Text* text = level->dialogs.objectiveText.get()) text->setText(kObjectives[static_cast<std::size_t>(pick - 1)]);
  }
  setActive(PoliceCamera, false);
  setActive(MainCamera, true);
  sceneFinished_ = true;
}

}  // namespace bl
