/*
 * Keeps the default key and gamepad tables and builds from them a set of bindings that can be
 * queried, rebound and written as text. A rebindable control is first translated by info() into an
 * action, or into an axis with a direction, and lookups, clearing and rebinding match binding rows
 * against that. toText writes the controls in enum order, and fromText starts from the defaults
 * and applies its entries one after another, so a later entry can take a key from an earlier one.
 * The Back and Confirm rows belong to no Control, so rebinding leaves them in place and the text
 * does not mention them.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

namespace bl {

namespace {

// Steer and 0 are fillers here: with isAxis false, readers look at the action alone.
constexpr KeyBinding action(SDL_Scancode key, Action a) { return {key, false, a, Axis::Steer, 0.0f}; }
// Handbrake is the filler in an axis row, so check isAxis before reading action, or an arrow key
// would count as the handbrake.
constexpr KeyBinding axis(SDL_Scancode key, Axis a, float direction) {
  return {key, true, Action::Handbrake, a, direction};
}

// Row order shows outside: keysOf returns keys in this order, so throttle lists Up before W, and
// toText writes them the same way.
constexpr std::array kKeys = {
    axis(SDL_SCANCODE_UP, Axis::Throttle, 1.0f),    axis(SDL_SCANCODE_W, Axis::Throttle, 1.0f),
    axis(SDL_SCANCODE_DOWN, Axis::Brake, 1.0f),     axis(SDL_SCANCODE_S, Axis::Brake, 1.0f),
    axis(SDL_SCANCODE_LEFT, Axis::Steer, -1.0f),    axis(SDL_SCANCODE_A, Axis::Steer, -1.0f),
    axis(SDL_SCANCODE_RIGHT, Axis::Steer, 1.0f),    axis(SDL_SCANCODE_D, Axis::Steer, 1.0f),
    action(SDL_SCANCODE_SPACE, Action::Handbrake),  action(SDL_SCANCODE_R, Action::Gear),
    action(SDL_SCANCODE_C, Action::Camera),         action(SDL_SCANCODE_Q, Action::IndicatorLeft),
    action(SDL_SCANCODE_E, Action::IndicatorRight), action(SDL_SCANCODE_H, Action::Hazard),
    action(SDL_SCANCODE_L, Action::Lights),         action(SDL_SCANCODE_I, Action::StartEngine),
    action(SDL_SCANCODE_P, Action::Pause),          action(SDL_SCANCODE_ESCAPE, Action::Back),
    action(SDL_SCANCODE_AC_BACK, Action::Back),  // the phone's back key arrives as this
    action(SDL_SCANCODE_RETURN, Action::Confirm),   action(SDL_SCANCODE_KP_ENTER, Action::Confirm),
};

// A has two rows on purpose: one press raises both Handbrake and Confirm. bindButton relies on
// them being separate rows when it takes A away from a control.
constexpr std::array kGamepad = {
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_A, Action::Handbrake},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_A, Action::Confirm},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_B, Action::StartEngine},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_X, Action::Gear},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_Y, Action::Camera},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Action::IndicatorLeft},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Action::IndicatorRight},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Action::Hazard},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_DPAD_UP, Action::Lights},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_START, Action::Pause},
    GamepadButtonBinding{SDL_CONTROLLER_BUTTON_BACK, Action::Back},
};

// What a Control stands for. isAxis decides whether action or the axis and direction pair counts;
// the other part is filler. The name doubles as the control's key in the text form.
struct ControlInfo {
  std::string_view name;
  bool isAxis;
  Action action;
  Axis axis;
  float direction;
};

// The one place that maps a Control to its meaning. A name changed here, or in actionName, makes
// fromText refuse text written with the old name.
constexpr ControlInfo info(Control control) {
  switch (control) {
    case Control::Throttle: return {"throttle", true, Action::Handbrake, Axis::Throttle, 1.0f};
    case Control::Brake: return {"brake", true, Action::Handbrake, Axis::Brake, 1.0f};
    case Control::SteerLeft: return {"steer-left", true, Action::Handbrake, Axis::Steer, -1.0f};
    case Control::SteerRight: return {"steer-right", true, Action::Handbrake, Axis::Steer, 1.0f};
    case Control::Handbrake: return {actionName(Action::Handbrake), false, Action::Handbrake, Axis::Steer, 0.0f};
    case Control::Gear: return {actionName(Action::Gear), false, Action::Gear, Axis::Steer, 0.0f};
    case Control::Camera: return {actionName(Action::Camera), false, Action::Camera, Axis::Steer, 0.0f};
    case Control::IndicatorLeft:
      return {actionName(Action::IndicatorLeft), false, Action::IndicatorLeft, Axis::Steer, 0.0f};
    case Control::IndicatorRight:
      return {actionName(Action::IndicatorRight), false, Action::IndicatorRight, Axis::Steer, 0.0f};
    case Control::Hazard: return {actionName(Action::Hazard), false, Action::Hazard, Axis::Steer, 0.0f};
    case Control::Lights: return {actionName(Action::Lights), false, Action::Lights, Axis::Steer, 0.0f};
    case Control::StartEngine: return {actionName(Action::StartEngine), false, Action::StartEngine, Axis::Steer, 0.0f};
    case Control::Pause: return {actionName(Action::Pause), false, Action::Pause, Axis::Steer, 0.0f};
  }
  // Reached only by a value outside the enum; its empty name keeps it apart from the real
  // controls.
  return {"", false, Action::Handbrake, Axis::Steer, 0.0f};
}

bool drives(const KeyBinding& binding, Control control) {
  const ControlInfo c = info(control);
  // Comparing floats exactly works because both directions come from the literals 1 and -1. The A
  // key (Steer, -1) therefore drives SteerLeft and not SteerRight.
  if (c.isAxis) return binding.isAxis && binding.axis == c.axis && binding.direction == c.direction;
  return !binding.isAxis && binding.action == c.action;
}

KeyBinding keyFor(Control control, SDL_Scancode key) {
  const ControlInfo c = info(control);
  return {key, c.isAxis, c.action, c.axis, c.direction};
}

// No control name begins with this, so the prefix alone tells a gamepad entry from a key entry.
constexpr std::string_view kPadPrefix = "pad-";

// Exact, case-sensitive match over all the controls. "back" and "confirm" find nothing, because
// they are actions without a Control.
std::optional<Control> controlNamed(std::string_view name) {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (info(static_cast<Control>(i)).name == name) return static_cast<Control>(i);
  }
  return std::nullopt;
}

}  // namespace

std::span<const KeyBinding> defaultKeyBindings() { return kKeys; }
std::span<const GamepadButtonBinding> defaultGamepadBindings() { return kGamepad; }

std::string_view controlName(Control control) { return info(control).name; }

bool controlHasButton(Control control) { return !info(control).isAxis; }

std::string keyName(SDL_Scancode key) {
  const char* name = SDL_GetScancodeName(key);
  // SDL gives an empty string for a scancode it has no name for; the number is shown then, so that
  // the player never sees a blank.
  return name != nullptr && *name != '\0' ? name : fmt::format("key {}", static_cast<int>(key));
}

std::string buttonName(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A button";
    case SDL_CONTROLLER_BUTTON_B: return "B button";
    case SDL_CONTROLLER_BUTTON_X: return "X button";
    case SDL_CONTROLLER_BUTTON_Y: return "Y button";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "left stick press";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "right stick press";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "left shoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "right shoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "d-pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "d-pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "d-pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "d-pad right";
    default: return fmt::format("button {}", static_cast<int>(button));
  }
}

InputBindings InputBindings::defaults() {
  InputBindings b;
  // Copies, so rebinding changes this set and leaves the constant tables as they were.
  b.keys_.assign(kKeys.begin(), kKeys.end());
  b.buttons_.assign(kGamepad.begin(), kGamepad.end());
  return b;
}

// Both bindKey and fromText refuse these keys, which is what keeps Escape and Enter on Back and
// Confirm. The function keys have no row in the tables.
bool InputBindings::isFixedKey(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_F3:
    case SDL_SCANCODE_F11:
    case SDL_SCANCODE_F12: return true;
    default: return false;
  }
}

// Empty when the control has no key left, for example after its last one was bound to another
// control.
std::vector<SDL_Scancode> InputBindings::keysOf(Control control) const {
  std::vector<SDL_Scancode> out;
  for (const KeyBinding& k : keys_) {
    if (drives(k, control)) out.push_back(k.key);
  }
  return out;
}

std::optional<SDL_GameControllerButton> InputBindings::buttonOf(Control control) const {
  // Needed because a direction's filler action is Handbrake: without this check Throttle would
  // report the handbrake's button.
  if (!controlHasButton(control)) return std::nullopt;
  for (const GamepadButtonBinding& b : buttons_) {
    if (b.action == info(control).action) return b.button;
  }
  return std::nullopt;
}

void InputBindings::clearKeys(Control control) {
  std::erase_if(keys_, [control](const KeyBinding& k) { return drives(k, control); });
}

// Call this only for a control that has a button. A direction carries Handbrake as filler, so
// clearing it would remove the handbrake's button; both callers check controlHasButton first.
void InputBindings::clearButtons(Control control) {
  const Action action = info(control).action;
  std::erase_if(buttons_, [action](const GamepadButtonBinding& b) { return b.action == action; });
}

// Binding W to Brake, from the defaults, removes Down and S from the brake and W from the
// throttle, which keeps Up. The brake is then left with W alone.
bool InputBindings::bindKey(Control control, SDL_Scancode key) {
  // Tested before anything is erased, so a refused key leaves the set as it was.
  if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES || isFixedKey(key)) return false;
  clearKeys(control);
  // A key drives one control: pressing it for two at once would be a trap (throttle and brake together).
  std::erase_if(keys_, [key](const KeyBinding& k) { return k.key == key && !isFixedKey(k.key); });
  keys_.push_back(keyFor(control, key));
  return true;
}

bool InputBindings::bindButton(Control control, SDL_GameControllerButton button) {
  if (!controlHasButton(control) || button <= SDL_CONTROLLER_BUTTON_INVALID || button >= SDL_CONTROLLER_BUTTON_MAX ||
      button == SDL_CONTROLLER_BUTTON_BACK) {
    return false;
  }
  clearButtons(control);
  // Confirm rows are spared because they share a button with a driving action. Binding A to Gear
  // removes the Handbrake row, yet A still confirms as well as changing gear.
  std::erase_if(buttons_, [button](const GamepadButtonBinding& b) {
    return b.button == button && b.action != Action::Confirm && b.action != Action::Back;
  });
  buttons_.push_back({button, info(control).action});
  return true;
}

// A control without keys or button is still written, as "gear=". Leaving it out would bring its
// default back on loading, since fromText begins with the defaults.
std::string InputBindings::toText() const {
  std::string text;
  // Appends one name=value,value entry, with a semicolon before each entry but the first, so the
  // text has no trailing separator.
  const auto entry = [&text](std::string_view name, const auto& values) {
    if (!text.empty()) text += ';';
    text += name;
    text += '=';
    for (std::size_t i = 0; i < values.size(); ++i) text += fmt::format("{}{}", i == 0 ? "" : ",", values[i]);
  };
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const auto control = static_cast<Control>(i);
    std::vector<int> keys;
    for (const SDL_Scancode key : keysOf(control)) keys.push_back(static_cast<int>(key));
    entry(controlName(control), keys);
  }
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const auto control = static_cast<Control>(i);
    if (!controlHasButton(control)) continue;
    std::vector<int> button;
    if (const auto b = buttonOf(control)) button.push_back(static_cast<int>(*b));
    entry(std::string(kPadPrefix) + std::string(controlName(control)), button);
  }
  return text;
}

// Entries apply in order to a local copy, which is dropped at the first error, so the caller gets
// a complete set or a message. "brake=26" leaves Brake with W alone and Throttle with Up alone,
// because W moved.
Result<InputBindings> InputBindings::fromText(std::string_view text) {
  InputBindings b = defaults();
  while (!text.empty()) {
    // The min turns "not found" into the end of the text. At the last entry end equals the size,
    // and the clamped remove_prefix below then empties the text and ends the loop.
    const std::size_t end = std::min(text.find(';'), text.size());
    const std::string_view entry = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Lets a trailing or doubled semicolon pass.
    if (entry.empty()) continue;
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return Error{fmt::format("\"{}\": no \"=\"", entry)};
    std::string_view name = entry.substr(0, equals);
    const bool pad = name.starts_with(kPadPrefix);
    if (pad) name.remove_prefix(kPadPrefix.size());
    const std::optional<Control> control = controlNamed(name);
    if (!control || (pad && !controlHasButton(*control))) {
      return Error{fmt::format("\"{}\": no such control", entry.substr(0, equals))};
    }
    std::vector<int> values;
    // An empty list runs no round and leaves values empty, which unbinds the control. A trailing
    // comma is accepted, while a leading one gives an empty number and fails.
    for (std::string_view rest = entry.substr(equals + 1); !rest.empty();) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      const std::string_view number = rest.substr(0, comma);
      rest.remove_prefix(std::min(comma + 1, rest.size()));
      int value = 0;
      const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
      // from_chars stops at the first character that does not fit, so the pointer check refuses
      // "82x". The error code covers an empty number, a leading space and a value too large for
      // int.
      if (ec != std::errc() || ptr != number.data() + number.size()) {
        return Error{fmt::format("\"{}\": \"{}\" is not a number", entry, number)};
      }
      values.push_back(value);
    }
    if (pad) {
      if (values.size() > 1) return Error{fmt::format("\"{}\": one button at most", entry)};
      // Done here for the empty list, as "pad-gear=" must remove the default button and bindButton
      // is not called then.
      b.clearButtons(*control);
      if (!values.empty() && !b.bindButton(*control, static_cast<SDL_GameControllerButton>(values[0]))) {
        return Error{fmt::format("\"{}\": {} cannot be bound", entry, values[0])};
      }
    } else {
      b.clearKeys(*control);
      for (const int value : values) {
        if (value <= SDL_SCANCODE_UNKNOWN || value >= SDL_NUM_SCANCODES ||
            InputBindings::isFixedKey(static_cast<SDL_Scancode>(value))) {
          return Error{fmt::format("\"{}\": key {} cannot be bound", entry, value)};
        }
        // Added, not bound: a control keeps every key the text gives it (the defaults have two).
        const auto key = static_cast<SDL_Scancode>(value);
        // Takes the key from whichever control has it, this one included, so "throttle=82,82" ends
        // with a single row.
        std::erase_if(b.keys_, [key](const KeyBinding& k) { return k.key == key; });
        b.keys_.push_back(keyFor(*control, key));
      }
    }
  }
  return b;
}

// Equality follows the text form: the order of one control's keys counts, the order of rows
// between different controls does not.
bool InputBindings::operator==(const InputBindings& other) const { return toText() == other.toText(); }

}  // namespace bl
