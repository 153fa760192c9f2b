#pragma once
// ControlsAfterObjective: bound to the objective dialog's OK button after the controller's own handler. A mission
// scene hides the driving controls and then shows the objective dialog (the passenger bays do); confirming it brings
// the controls of the stored scheme back (GameplayScript::ShowControls) once the engine runs. Before the engine
// starts (its start button `engineStart` still shows) it does nothing: starting the engine shows them.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameObject;

class ControlsAfterObjective : public Component {
 public:
  Handle<GameObject> engineStart;
  void confirmed();
};

}  // namespace bl
