#pragma once
// What the player can do, independent of the device: buttons (actions) and analogue axes. Keyboard, gamepad and the
// virtual device all feed the same actions (InputBindings.h lists the defaults).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bl {

enum class Action : std::uint8_t {
  Handbrake,
  Gear,    // forward / reverse
  Camera,  // next camera mode
  IndicatorLeft,
  IndicatorRight,
  Hazard,
  Lights,
  StartEngine,
  Pause,
  Back,     // Escape and the gamepad's back button: the phone's back key
  Confirm,  // Enter, the gamepad's start: default button of a dialog
};
inline constexpr std::size_t kActionCount = 11;

enum class Axis : std::uint8_t {
  Steer,     // -1 full left .. 1 full right
  Throttle,  // 0 .. 1
  Brake,     // 0 .. 1 (brake, then reverse)
};
inline constexpr std::size_t kAxisCount = 3;

constexpr std::string_view actionName(Action action) {
  constexpr std::string_view kNames[kActionCount] = {"handbrake",       "gear",   "camera", "indicator-left",
                                                     "indicator-right", "hazard", "lights", "start-engine",
                                                     "pause",           "back",   "confirm"};
  return kNames[static_cast<std::size_t>(action)];
}

}  // namespace bl
