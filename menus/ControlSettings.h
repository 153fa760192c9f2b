#pragma once
// ControlSettings: the settings dialog's control entries, beside MainMenuScript's sound and quality ones.
// - How to steer: buttons, the on-screen wheel or tilting, written to the keys the first level's chooser writes
//   ("SelectedControls" 1 / 2, "SteeringTilt", and "ControlsChosen", so the chooser does not ask again).
// - The rear-view camera while reversing ("RearViewCamera", on by default).
// - The key and gamepad rebinding screen: a row per control, a press on a row's key or pad button waits for the next
//   key or button ("press a key"; Escape gives up), and "reset to defaults". Stored in "KeyBindings" and used at once
//   (ControlBindings.h).
// - Privacy: the consent question again (ConsentScript::askAgain), which restarts the advertising service with the
//   new answer.
// Fields are wired by the menu builder. Main thread only.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/InputBindings.h"

namespace bl {

class AudioSource;
class Text;

// The control's name on the rebinding screen ("Throttle", "Brake / reverse", ...).
std::string_view controlLabel(Control control);

class ControlSettings : public Component {
 public:
  enum class Steering { Buttons, Wheel, Tilt };

  // One tick per Steering, shown on the chosen one.
  std::array<Handle<GameObject>, 3> steeringTicks;
  // The rear-view toggle's faces: `rearViewOn` shows while it is on.
  Handle<GameObject> rearViewOn;
  Handle<GameObject> rearViewOff;
  Handle<GameObject> rebindDialog;
  // Per control (Control order): the texts that show its keys and its gamepad button.
  std::vector<Handle<Text>> keyTexts;
  std::vector<Handle<Text>> buttonTexts;
  // "Press a key for Throttle", or what happened to the last press.
  Handle<Text> prompt;
  Handle<AudioSource> click;

  void onStart() override;
  void onUpdate() override;

  void chooseSteering(Steering steering);
  Steering steering() const;
  void RearViewClicked();
  bool rearViewOnSetting() const;

  void RebindButtonClicked();
  void RebindCloseClicked();
  // Waits for the next key (or gamepad button) for the control.
  void captureKey(Control control);
  void captureButton(Control control);
  bool capturing() const { return capture_.has_value(); }
  void ResetBindingsClicked();

  void PrivacyClicked();

 private:
  struct Capture {
    Control control;
    bool pad;
  };
  void refresh();
  void refreshBindings();
  void setPrompt(const std::string& text);

  std::optional<Capture> capture_;
};

}  // namespace bl
