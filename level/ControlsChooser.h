#pragma once
// ControlsChooser: on the first level a player ever starts, a small dialog asks how to steer: the arrow buttons, the
// on-screen wheel or tilting the device. The answer goes to the level controller (GameplayScript::chooseControls),
// which keeps it in the control-scheme keys; "ControlsChosen" keeps the question from coming back. The settings
// screen changes the choice later (ControlChoice.h).
//
// Wired by the scene builder: `dialog` (inactive when built, over the level's other dialogs) and `gameplay`. It
// shows when the component starts if the question was never answered. The answer buttons are bound to the three
// operations.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameplayScript;

class ControlsChooser : public Component {
 public:
  Handle<GameObject> dialog;
  Handle<GameplayScript> gameplay;

  void onStart() override;

  void ButtonsChosen();
  void WheelChosen();
  void TiltChosen();

  bool asking() const;

 private:
  void choose(int scheme, bool tilt);
};

}  // namespace bl
