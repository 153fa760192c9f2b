#pragma once
// PassengerPicking: the passenger pick-up bay. Once the bay has been filled (PassengerBay) the boarding scene plays:
// the controls hide, the vehicle freezes and gives way to its scripted copy `FakeCar`, the boarding camera takes over
// and the passenger walks to the door (its clip "Take 001"). After the length of FakeCar's clip "Take 001"
// (PassengerPickingComplete) everything is put back, the drop-off bay `DropPosition` is switched on, the objective
// dialog shows one of four flight texts, and the pick-up bay destroys itself. The level clock keeps running.
//
// Fields are wired by the scene builder; empty ones are skipped. Reaches the level through GameplayScript::gsh.

#include <array>
#include <string_view>

#include "missions/PassengerBay.h"

namespace bl {

class PassengerPicking : public PassengerBay {
 public:
  static constexpr std::array<std::string_view, 4> kObjectives = {
      "She needs to catch her flight so Hurry Up!!!", "Hurry Up!!! Drive her to the Airport",
      "Drive the lady to the Airport so she can Catch her flight on time.",
      "Let's Drive to the Airport and Drop the Lady on time"};

  Handle<GameObject> PlayerTaxi;  // the vehicle's visible body
  Handle<GameObject> FakeCar;
  Handle<GameObject> MainCamera;
  Handle<GameObject> PassengerPickingCamera;
  Handle<GameObject> Passenger;
  Handle<GameObject> DropPosition;
  Handle<GameObject> arrow;

  void PassengerPickingComplete();

 protected:
  void startScene() override;
};

}  // namespace bl
