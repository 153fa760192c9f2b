/*
 * Gathers SDL events as they arrive and, once per frame, turns them into a state that stays put
 * until the next frame. Handlers record what is down now and count press and release edges as
 * pending; onFrameBegin combines keys, gamepads and the virtual device, moves the pending values
 * into the frame's copies and clears them. A tap that starts and ends between two frames is
 * therefore still seen. VirtualInput writes into the same pending state, so its input takes the
 * same path as that of real devices. Events handled after onFrameBegin count for the following
 * frame.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"

namespace bl {

InputSystem::InputSystem(InputSettings settings) : settings_(settings), virtual_(*this) {
  // Both lists get the room because onFrameBegin swaps them. 64 is a starting capacity, not a
  // limit.
  pointerPending_.reserve(64);
  pointerFrame_.reserve(64);
  pads_.reserve(4);
}

InputSystem::~InputSystem() {
  // Controllers are closed before the subsystem that owns them shuts down. An entry made by padFor
  // alone has no controller to close.
  for (Pad& pad : pads_) {
    if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
  }
  // SDL counts subsystem starts, so this gives back just the one that startDevices took.
  if (devicesStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Calling it again after success does nothing, which keeps the start and the destructor's quit
// paired. After a failure the flag stays false, so a later call tries again.
Status InputSystem::startDevices() {
  if (devicesStarted_) return {};
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    return fail(std::string("game controllers are not available: ") + SDL_GetError());
  }
  devicesStarted_ = true;
  return {};
}

void InputSystem::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat of a held key is not a new press.
      if (event.key.repeat == 0) onKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      break;
    // SDL puts a device index in which for an added pad, but the joystick's instance id for a
    // removed one; the two must not be mixed.
    case SDL_CONTROLLERDEVICEADDED: onPadAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: onPadRemoved(event.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: onPadAxis(event.caxis.which, event.caxis.axis, event.caxis.value); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      onPadButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: onMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN); break;
    case SDL_MOUSEMOTION:
      // Touches also arrive as synthesised mouse events; the finger events already carry them.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      mousePosition_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      // Moves are reported only during a press; hovering just updates the stored position.
      if (mouseDown_) pushPointer(kMousePointerId, PointerPhase::Move, mousePosition_);
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      {
        // SDL reports a flipped wheel with opposite signs, and the factor turns them back. Several
        // wheel events within one frame add up.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        wheelPending_ += glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: onFinger(event.tfinger); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        windowSize_ = {event.window.data1, event.window.data2};
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        loseFocus();
      }
      break;
    default: break;
  }
}

void InputSystem::onKey(SDL_Scancode key, bool down) {
  if (key < 0 || key >= SDL_NUM_SCANCODES) return;
  if (keysHeld_[key] == down) return;  // a release we never saw pressed (focus came back), or a doubled event
  keysHeld_[key] = down;
  if (down) {
    anyKeyPending_ = true;
    if (keyDownsPending_[key] < 255) ++keyDownsPending_[key];
  }
  // One key can raise several actions. Axis rows are skipped because onFrameBegin reads axes from
  // keysHeld_, not from edges.
  for (const KeyBinding& binding : bindings_.keys()) {
    if (binding.key == key && !binding.isAxis) actionEdge(binding.action, down);
  }
}

// Presses and releases are counted apart, so a quick tap makes the action both pressed and
// released in one frame. The counts stop at 0xFFFF instead of wrapping to 0, which would read as
// no press.
void InputSystem::actionEdge(Action action, bool down) {
  PendingAction& pending = pending_[index(action)];
  if (down) {
    if (pending.downs < 0xFFFF) ++pending.downs;
  } else {
    if (pending.ups < 0xFFFF) ++pending.ups;
  }
}

// Adds an entry without a controller for an unknown id, so button and axis events work for a pad
// that was not opened here. Use the reference at once: adding or removing a pad can invalidate it.
InputSystem::Pad& InputSystem::padFor(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) return pad;
  }
  pads_.push_back(Pad{.id = id});
  return pads_.back();
}

void InputSystem::onPadAdded(int deviceIndex) {
  // Without the started subsystem there is nothing to open, and the destructor would not shut it
  // down.
  if (!devicesStarted_) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    log::warn("gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  // The device index can change as pads come and go; the instance id is what later button, axis
  // and removal events carry.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  Pad& pad = padFor(id);
  if (pad.controller != nullptr && pad.controller != controller) SDL_GameControllerClose(pad.controller);
  pad.controller = controller;
  const char* name = SDL_GameControllerName(controller);
  log::info("gamepad connected: {}", name != nullptr ? name : "unnamed");
}

void InputSystem::onPadRemoved(SDL_JoystickID id) {
  const auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
  if (it == pads_.end()) return;
  // Held buttons are released first so their actions get a release edge. This must precede the
  // erase: onPadButton looks the pad up by id and would otherwise add it again.
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    if (it->buttons[button]) onPadButton(id, button, false);
  }
  if (it->controller != nullptr) SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  log::info("gamepad disconnected");
}

void InputSystem::onPadButton(SDL_JoystickID id, int button, bool down) {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
  Pad& pad = padFor(id);
  // Only a change of state makes an edge, so a doubled event does not count twice.
  if (pad.buttons[button] == down) return;
  pad.buttons[button] = down;
  if (down) {
    anyKeyPending_ = true;
    padDownsPending_[static_cast<std::size_t>(button)] = true;
  }
  for (const GamepadButtonBinding& binding : bindings_.buttons()) {
    if (binding.button == button) actionEdge(binding.action, down);
  }
}

void InputSystem::onPadAxis(SDL_JoystickID id, int axis, std::int16_t value) {
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
  // The raw range is -32768 to 32767, so full left would come out slightly below -1 without the
  // clamp. Dead zones are applied later, when the frame is built.
  padFor(id).axes[axis] = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

// With a dead zone of 0.2, a stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and full deflection still
// gives 1. The sign is kept.
float InputSystem::padStick(const Pad& pad, SDL_GameControllerAxis axis) const {
  const float v = pad.axes[axis];
  const float dead = settings_.stickDeadZone;
  if (std::abs(v) <= dead) return 0.0f;
  // Rescaled so that the value starts from 0 at the edge of the dead zone.
  return std::copysign((std::abs(v) - dead) / (1.0f - dead), v);
}

// Same rescaling as the stick, for a one-sided range: negative values count as 0. With a dead zone
// of 0.1, 0.55 gives 0.5.
float InputSystem::padTrigger(const Pad& pad, SDL_GameControllerAxis axis) const {
  const float v = std::max(pad.axes[axis], 0.0f);
  const float dead = settings_.triggerDeadZone;
  return v <= dead ? 0.0f : (v - dead) / (1.0f - dead);
}

// Drives both motors of each open pad at the same level; a strength of 0.5 becomes 32767. True
// means at least one pad accepted it, so it is false with no pad connected.
bool InputSystem::rumble(float strength, float seconds) {
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  const auto ms = static_cast<Uint32>(std::max(seconds, 0.0f) * 1000.0f);
  bool any = false;
  for (Pad& pad : pads_) {
    if (pad.controller != nullptr && SDL_GameControllerRumble(pad.controller, level, level, ms) == 0) any = true;
  }
  return any;
}

void InputSystem::onMouseButton(const SDL_MouseButtonEvent& event, bool down) {
  if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
  learnWindowSize(event.windowID);
  mousePosition_ = {static_cast<float>(event.x), static_cast<float>(event.y)};
  // Drops a release whose press was already cancelled by loseFocus, so a pointer does not end
  // twice.
  if (down == mouseDown_) return;
  mouseDown_ = down;
  pushPointer(kMousePointerId, down ? PointerPhase::Down : PointerPhase::Up, mousePosition_);
}

void InputSystem::learnWindowSize(std::uint32_t windowId) {
  // Only events of a real window lead here, so SDL's video is up; synthetic events in tests have no window.
  if ((windowSize_.x > 0 && windowSize_.y > 0) || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &windowSize_.x, &windowSize_.y);
}

// SDL gives touches as fractions of the window, so x = 0.5 in a window 1280 wide becomes 640.
glm::vec2 InputSystem::touchToWindow(float x, float y, std::uint32_t windowId) {
  learnWindowSize(windowId);
  return {x * static_cast<float>(windowSize_.x), y * static_cast<float>(windowSize_.y)};
}

// A finger's slot number is its pointer id. It stays the same from Down to Up or Cancel and is
// then free for another finger.
void InputSystem::onFinger(const SDL_TouchFingerEvent& event) {
  int slot = -1;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingerUsed_[i] && fingers_[i] == event.fingerId) slot = i;
  }
  const glm::vec2 position = touchToWindow(event.x, event.y, event.windowID);
  if (event.type == SDL_FINGERDOWN) {
    if (slot >= 0) return;  // already down
    for (int i = 0; i < kMaxFingers && slot < 0; ++i) {
      if (!fingerUsed_[i]) slot = i;
    }
    if (slot < 0) return;  // more fingers than we track
    fingerUsed_[slot] = true;
    fingers_[slot] = event.fingerId;
    fingerPositions_[slot] = position;
    pushPointer(slot, PointerPhase::Down, position);
    return;
  }
  // A finger beyond the limit, or one cancelled by loseFocus, has no slot, so its moves and
  // release are ignored.
  if (slot < 0) return;
  fingerPositions_[slot] = position;
  if (event.type == SDL_FINGERMOTION) {
    pushPointer(slot, PointerPhase::Move, position);
  } else {
    fingerUsed_[slot] = false;
    pushPointer(slot, PointerPhase::Up, position);
  }
}

void InputSystem::loseFocus() {
  // Keys and buttons held while the window loses focus never report their release: let go of them now.
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
    // Going through onKey gives the bound actions their release edge; clearing the array directly
    // would lose it.
    if (keysHeld_[key]) onKey(static_cast<SDL_Scancode>(key), false);
  }
  if (mouseDown_) {
    mouseDown_ = false;
    // Cancel instead of Up, so that a receiver can tell a lost press from a finished click.
    pushPointer(kMousePointerId, PointerPhase::Cancel, mousePosition_);
  }
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingerUsed_[i]) {
      fingerUsed_[i] = false;
      pushPointer(i, PointerPhase::Cancel, fingerPositions_[i]);
    }
  }
}

void InputSystem::pushPointer(int id, PointerPhase phase, glm::vec2 position) {
  pointerPending_.push_back({.pointerId = id, .phase = phase, .windowPosition = position});
}

// Edges already counted stay with their old actions, while held state and axes follow the new set
// from the next onFrameBegin.
void InputSystem::setBindings(InputBindings bindings) { bindings_ = std::move(bindings); }

// Reads raw scancodes, so it also finds keys bound to nothing. Index 0 is SDL's unknown key and is
// skipped; of several keys the lowest number wins.
std::optional<SDL_Scancode> InputSystem::keyPressedThisFrame() const {
  for (std::size_t key = 1; key < keyDownsThisFrame_.size(); ++key) {
    if (keyDownsThisFrame_[key] > 0) return static_cast<SDL_Scancode>(key);
  }
  return std::nullopt;
}

std::optional<SDL_GameControllerButton> InputSystem::padButtonPressedThisFrame() const {
  for (std::size_t button = 0; button < padDownsThisFrame_.size(); ++button) {
    if (padDownsThisFrame_[button]) return static_cast<SDL_GameControllerButton>(button);
  }
  return std::nullopt;
}

bool InputSystem::anyPointerPressed() const {
  return std::any_of(pointerFrame_.begin(), pointerFrame_.end(),
                     [](const PointerInput& p) { return p.phase == PointerPhase::Down; });
}

void InputSystem::onFrameBegin(Engine& /*engine*/) {
  // Held state comes from what is down now; pressed and released from the edges since the last frame.
  std::array<bool, kActionCount> held{};
  for (const KeyBinding& binding : bindings_.keys()) {
    if (!binding.isAxis && keysHeld_[binding.key]) held[index(binding.action)] = true;
  }
  for (const Pad& pad : pads_) {
    for (const GamepadButtonBinding& binding : bindings_.buttons()) {
      if (pad.buttons[binding.button]) held[index(binding.action)] = true;
    }
  }
  for (std::size_t i = 0; i < kActionCount; ++i) {
    PendingAction& pending = pending_[i];
    // After a tap shorter than a frame, pressed and released are both true while held is false, so
    // code that reads held alone misses it.
    frame_[i] = {.held = held[i] || pending.virtualHeld, .pressed = pending.downs > 0, .released = pending.ups > 0};
    pending.downs = 0;
    pending.ups = 0;
  }
  keyDownsThisFrame_ = keyDownsPending_;
  keyDownsPending_.fill(0);
  padDownsThisFrame_ = padDownsPending_;
  padDownsPending_.fill(false);
  anyKeyPressed_ = anyKeyPending_;
  anyKeyPending_ = false;

  std::array<float, kAxisCount> keys{};
  for (const KeyBinding& binding : bindings_.keys()) {
    // Opposite keys cancel out: Left and Right together give 0. Up and W together give 2, which
    // the clamps below bring back to 1.
    if (binding.isAxis && keysHeld_[binding.key]) keys[static_cast<std::size_t>(binding.axis)] += binding.direction;
  }
  // The indices 0, 1 and 2 follow the order of Axis: Steer, Throttle, Brake. Reordering the enum
  // would mix them up.
  const float keySteer = std::clamp(keys[0], -1.0f, 1.0f);
  float padSteer = 0.0f;
  float padThrottle = 0.0f;
  float padBrake = 0.0f;
  for (const Pad& pad : pads_) {
    // Sticks of several pads add up, while for the triggers the strongest pull wins.
    padSteer += padStick(pad, SDL_CONTROLLER_AXIS_LEFTX);
    padThrottle = std::max(padThrottle, padTrigger(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    padBrake = std::max(padBrake, padTrigger(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  }
  padSteer = std::clamp(padSteer, -1.0f, 1.0f);
  // The same input is kept split by source, keys here and analogue below, besides the joined
  // values in axes_. The virtual device counts as analogue.
  keyAxes_ = {keySteer, std::clamp(keys[1], 0.0f, 1.0f), std::clamp(keys[2], 0.0f, 1.0f)};
  analogueAxes_ = {std::clamp(padSteer + virtualAxes_[0], -1.0f, 1.0f),
                   std::clamp(padThrottle + virtualAxes_[1], 0.0f, 1.0f),
                   std::clamp(padBrake + virtualAxes_[2], 0.0f, 1.0f)};
  // keySteer is already clamped, so Left and A together weigh -1, and a stick fully right brings
  // the sum to 0.
  axes_[static_cast<std::size_t>(Axis::Steer)] = std::clamp(keySteer + padSteer + virtualAxes_[0], -1.0f, 1.0f);
  axes_[static_cast<std::size_t>(Axis::Throttle)] =
      std::clamp(std::max(keys[1], padThrottle) + virtualAxes_[1], 0.0f, 1.0f);
  axes_[static_cast<std::size_t>(Axis::Brake)] = std::clamp(std::max(keys[2], padBrake) + virtualAxes_[2], 0.0f, 1.0f);

  float tilt = 0.0f;
  // A virtual tilt wins even when it is 0; then comes a stick outside its dead zone, and last the
  // keys, scaled by keyTiltG.
  if (virtualTilt_) {
    tilt = *virtualTilt_;
  } else if (padSteer != 0.0f) {
    tilt = padSteer;
  } else {
    tilt = keySteer * settings_.keyTiltG;
  }
  tilt = std::clamp(tilt, -1.0f, 1.0f);
  // Builds a vector of length 1: a tilt of 0.6 gives (0.6, 0, -0.8). The clamp above keeps the
  // square root's argument from going negative.
  acceleration_ = {tilt, 0.0f, -std::sqrt(1.0f - tilt * tilt)};

  // Swapping and then clearing reuses the storage of both lists from frame to frame.
  std::swap(pointerFrame_, pointerPending_);
  pointerPending_.clear();
  wheelFrame_ = wheelPending_;
  wheelPending_ = glm::vec2(0.0f);
}

// ---- the virtual device

void VirtualInput::press(Action action) {
  // Both edges at once make a tap: the next frame shows the action pressed and released, but not
  // held by this call.
  input_.actionEdge(action, true);
  input_.actionEdge(action, false);
  input_.anyKeyPending_ = true;
}

void VirtualInput::setHeld(Action action, bool held) {
  auto& pending = input_.pending_[InputSystem::index(action)];
  // Repeating the same state adds no edge, so this can be called every frame.
  if (pending.virtualHeld == held) return;
  pending.virtualHeld = held;
  input_.actionEdge(action, held);
  if (held) input_.anyKeyPending_ = true;
}

// The value stays until it is set again or reset. It is not limited here; onFrameBegin clamps the
// sum.
void VirtualInput::setAxis(Axis axis, float value) { input_.virtualAxes_[static_cast<std::size_t>(axis)] = value; }

// An empty value hands the tilt back to the stick and the keys.
void VirtualInput::setTilt(std::optional<float> sidewaysG) { input_.virtualTilt_ = sidewaysG; }

void VirtualInput::reset() {
  // Uses setHeld so that held actions get their release edge in the next frame. Taps already
  // pending are still delivered.
  for (std::size_t i = 0; i < kActionCount; ++i) setHeld(static_cast<Action>(i), false);
  input_.virtualAxes_.fill(0.0f);
  input_.virtualTilt_.reset();
}

}  // namespace bl
