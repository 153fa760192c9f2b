#pragma once
// PlayerDriving: the player's hands on the keyboard or a gamepad. The steer, throttle and brake axes drive the
// driven vehicle (with the gear's direction) once its engine runs, and the action keys press the scene's own
// buttons, so a key does exactly what its button does (the handbrake key too) and nothing while the button is
// hidden or covered by a dialog or an advert. The autopilot drives through the same axes.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/InputAction.h"
#include "platform/vehiclekit/KeyboardRamp.h"

namespace bl {

class Button;

class PlayerDriving : public Component {
 public:
  struct Shortcut {
    Action action;
    std::vector<Handle<Button>> buttons;  // the first one that a finger could press is pressed
  };
  std::vector<Shortcut> shortcuts;
  // The engine start button: no driving while it is showing.
  Handle<GameObject> engineStart;

  void onUpdate() override;

 private:
  KeyboardRamp keys_;
};

}  // namespace bl
