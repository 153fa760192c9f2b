#pragma once
// DropPassenger: the passenger drop-off bay, inactive until the pick-up is done. Once filled (PassengerBay) it stops
// the level clock (IsGameStarted false), hides the controls and the arrow, freezes the vehicle behind its scripted
// copy `FakeCar` (whose clip "Take 001" plays and sets the scene's length) and plays the passenger's walk backwards
// from its end, so she gets out. Then (PassengerPickingComplete) the clock runs again, the vehicle is back and the
// police car with its camera is released; 3 seconds later (StartRunning) the objective dialog shows one of four escape
// texts and the driving camera returns. The bay stays, marker hidden and parked, so it never fills again; the arrow
// stays hidden.
//
// Fields are wired by the scene builder; empty ones are skipped. Reaches the level through GameplayScript::gsh.

#include <array>
#include <string_view>

#include "missions/PassengerBay.h"

namespace bl {

class DropPassenger : public PassengerBay {
 public:
  static constexpr float kPoliceCameraSeconds = 3.0f;
  static constexpr std::array<std::string_view, 4> kObjectives = {
      "Escape from the Police Sight", "Evade the Airport Safely without being Caught by Police",
      "Deceive the Police Car and Escape from Airport", "Drive fast and Escape from the Police Sight"};

  Handle<GameObject> PlayerTaxi;  // the vehicle's visible body
  Handle<GameObject> FakeCar;
  Handle<GameObject> MainCamera;
  Handle<GameObject> PassengerPickingCamera;
  Handle<GameObject> PoliceCamera;
  Handle<GameObject> Passenger;
  Handle<GameObject> PoliceCar;
  Handle<GameObject> Arrow;

  void PassengerPickingComplete();
  void StartRunning();

 protected:
  void startScene() override;
};

}  // namespace bl
