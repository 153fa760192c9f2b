#pragma once
// The controls: which key or gamepad button drives which action or axis. The defaults are one table per device, so
// that the README's control list and the code cannot drift apart (InputBindingsTest checks every action is
// reachable); InputBindings is the set in use, the defaults unless the player rebinds a control.
//
//   action            keyboard            gamepad
//   throttle          Up, W               right trigger
//   brake / reverse   Down, S             left trigger
//   steer             Left/Right, A/D     left stick
//   handbrake         Space               A
//   gear (F/R)        R                   X
//   camera            C                   Y
//   indicators        Q / E               left / right shoulder
//   hazard lights     H                   d-pad down
//   lights            L                   d-pad up
//   start engine      I                   B
//   pause             P                   Start
//   back              Escape              Back
//   confirm           Enter               A
//
// Back and confirm are fixed (they leave and answer the rebinding screen itself), and so are F3, F11 and F12; the
// gamepad's sticks and triggers are not buttons and stay as they are.

#include <SDL.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/input/InputAction.h"

namespace bl {

// A key drives either an action or an axis towards direction (+1 or -1).
struct KeyBinding {
  SDL_Scancode key;
  bool isAxis;
  Action action;
  Axis axis;
  float direction;
};

struct GamepadButtonBinding {
  SDL_GameControllerButton button;
  Action action;
};

std::span<const KeyBinding> defaultKeyBindings();
std::span<const GamepadButtonBinding> defaultGamepadBindings();

// What the player can rebind: the four driving directions (keys only) and the driving actions.
enum class Control : std::uint8_t {
  Throttle,
  Brake,
  SteerLeft,
  SteerRight,
  Handbrake,
  Gear,
  Camera,
  IndicatorLeft,
  IndicatorRight,
  Hazard,
  Lights,
  StartEngine,
  Pause,
};
inline constexpr std::size_t kControlCount = 13;

// "throttle", "brake", "steer-left", "steer-right", then the action's name (actionName).
std::string_view controlName(Control control);
// False for the four directions: they have no gamepad button.
bool controlHasButton(Control control);
// The key's or button's name for the player ("W", "Left", "A button"); main thread, no SDL set-up needed.
std::string keyName(SDL_Scancode key);
std::string buttonName(SDL_GameControllerButton button);

class InputBindings {
 public:
  // The tables above.
  static InputBindings defaults();
  // The text form (toText), starting from the defaults: a control the text leaves out keeps its default. An entry
  // that names no control, a key or button out of range or a fixed key fails with a message that names the entry.
  static Result<InputBindings> fromText(std::string_view text);
  // Every control's keys and buttons, "throttle=82,26;...;pad-handbrake=0;...", with SDL's scancode and button
  // numbers (stable across SDL versions).
  std::string toText() const;

  std::span<const KeyBinding> keys() const { return keys_; }
  std::span<const GamepadButtonBinding> buttons() const { return buttons_; }
  std::vector<SDL_Scancode> keysOf(Control control) const;
  std::optional<SDL_GameControllerButton> buttonOf(Control control) const;

  // Makes key the control's only key, and takes it off any other control. False (and nothing changes) for a fixed
  // key (Escape, the back key, Enter, F3, F11, F12) or one out of range.
  bool bindKey(Control control, SDL_Scancode key);
  // Makes button the control's button, and takes it off any other control (the A button stays confirm). False for a
  // direction, the Back button or one out of range.
  bool bindButton(Control control, SDL_GameControllerButton button);

  static bool isFixedKey(SDL_Scancode key);

  bool operator==(const InputBindings&) const;

 private:
  void clearKeys(Control control);
  void clearButtons(Control control);

  std::vector<KeyBinding> keys_;
  std::vector<GamepadButtonBinding> buttons_;
};

}  // namespace bl
