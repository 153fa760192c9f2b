#pragma once
// DashBoardControls: the cockpit dashboard. Every public operation is a button handler: turn indicators, hazard
// lights ("neutral"), front light, beams, seat belt, engine start and the side menu's in / out buttons. Each swaps
// its pair of button images (the "On" image shows while the function is off, the "Off" image while it is on),
// switches lamp objects and plays indicatorSound when PlayerPrefTags::isMusicOn; stop operations stop it always.
//
// Start: lamps left unwired are found by the tags "BL_Indicator", "BR_Indicator" and "FrontLight"; both indicators go
// dark; the front lamp burns at night (GameConstant::sceneChange 1); levelNumber <- "CurrentLevel" (default 1).
// busRigidBody left unwired: StartEngine releases the vehicle driven at the press (FinalSelectedBus::drivenVehicle).
//
// StartEngine: engine sound (gated), every object of controls on, the vehicle released, the start button off with
// its animator disabled; on level 1 while "Tutorial" is 0 the tutorial routine writes "Tutorial" 1, shows
// tutorialImage for 6 s and slides the side menu in after 3 s.
//
// SeatBelt: while "CarSpeed" (km/h) is above 1 it shows the seat-belt warning in warningText for 2.5 s and takes 50
// from "XP" (never below 0); then it stops indicatorSound and hides SeatBeltUI.
//
// Fields are wired by the scene builder before the component starts. Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class AudioSource;
class Rigidbody;
class Text;

class DashBoardControls : public Component {
 public:
  static constexpr float kSeatBeltSpeedKmh = 1.0f;
  static constexpr int kSeatBeltPenalty = 50;
  static constexpr float kWarningSeconds = 2.5f;
  static constexpr float kTutorialSlideDelaySeconds = 3.0f;
  static constexpr float kTutorialImageSeconds = 6.0f;
  static constexpr const char* kSeatBeltWarning = "your expiernce points deducted becouase of seat belt -50 xp";

  Handle<GameObject> LeftIndicator;
  Handle<GameObject> leftOn;
  Handle<GameObject> leftOff;
  Handle<GameObject> rightIndicator;
  Handle<GameObject> rightOn;
  Handle<GameObject> rightOff;
  Handle<GameObject> frontLight;
  Handle<AudioSource> indicatorSound;
  Handle<AudioSource> engineStartSound;
  Handle<GameObject> engineStarUi;  // carries an Animator
  Handle<GameObject> SeatBeltUI;
  Handle<GameObject> neutralOn;
  Handle<GameObject> neutralOff;
  std::vector<Handle<GameObject>> controls;
  Handle<GameObject> frontLIghtOn;
  Handle<GameObject> frontLIghtOff;
  Handle<GameObject> InButton;
  Handle<GameObject> OutButton;
  Handle<GameObject> SlidingMenu;  // carries an Animator
  Handle<Rigidbody> busRigidBody;
  Handle<Text> warningText;  // its object carries an Animator
  Handle<GameObject> tutorialImage;
  int levelNumber = 1;

  void onStart() override;

  void LeftIndicatorClicked();
  void LeftIndicatorStop();
  void rightIndicatorClicked();
  void rightIndicatorClickedStop();
  void neutralStart();
  void neutralStop();
  void frontLightClicked();
  void frontLightoff();
  void lowBeem();
  void highBeem();
  void SeatBelt();
  void StartEngine();
  void PlayinANim();
  void PlayoutANim();

 private:
  void hideText();
  Routine TatorialHandle();
  void playTick();
};

}  // namespace bl
