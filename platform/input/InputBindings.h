#pragma once
// The default controls: which key or gamepad button drives which action or axis. One table per device, so that the
// README's control list and the code cannot drift apart (InputBindingsTest checks every action is reachable).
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

#include <SDL.h>

#include <span>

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

}  // namespace bl
