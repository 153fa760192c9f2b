#include "platform/input/InputBindings.h"

#include <array>

namespace bl {

namespace {

constexpr KeyBinding action(SDL_Scancode key, Action a) { return {key, false, a, Axis::Steer, 0.0f}; }
constexpr KeyBinding axis(SDL_Scancode key, Axis a, float direction) {
  return {key, true, Action::Handbrake, a, direction};
}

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

}  // namespace

std::span<const KeyBinding> defaultKeyBindings() { return kKeys; }
std::span<const GamepadButtonBinding> defaultGamepadBindings() { return kGamepad; }

}  // namespace bl
