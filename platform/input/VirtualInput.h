#pragma once
// The virtual input device: what the autopilot and tests use to drive the same actions and axes as a player.
// Owned by the InputSystem (InputSystem::virtualInput()); its changes count from the next frame, like a key's.

#include <optional>

#include "platform/input/InputAction.h"

namespace bl {

class InputSystem;

class VirtualInput {
 public:
  explicit VirtualInput(InputSystem& input) : input_(input) {}
  VirtualInput(const VirtualInput&) = delete;
  VirtualInput& operator=(const VirtualInput&) = delete;

  // A tap: the action reads pressed (and released) in the next frame, held never.
  void press(Action action);
  // Holds the action down until released; pressed in the first frame, released in the frame after the release.
  void setHeld(Action action, bool held);
  // Stays until changed; added to the devices' values and clamped (steer -1..1, throttle and brake 0..1).
  void setAxis(Axis axis, float value);
  // Sideways tilt of the device in g (-1..1), replacing the gamepad's and the keys' tilt; nullopt gives them back.
  void setTilt(std::optional<float> sidewaysG);
  // Lets go of everything.
  void reset();

 private:
  InputSystem& input_;
};

}  // namespace bl
