#pragma once
// InputSystem: keyboard, mouse, touch and game controllers turned into actions, axes and pointers, one snapshot per
// frame. An EngineSystem and a service: the application adds it first of all systems (so the frame's snapshot exists
// before anything else runs) and provides it (`services().get<InputSystem>()`).
//
// Feeding it (the windowed loop's seam):
//   input.startDevices();                       once, after SDL's video is up (opens game controllers)
//   while (SDL_PollEvent(&e)) input.handleEvent(e);
//   engine.tick(dt);                            onFrameBegin turns the events since the last frame into this frame's
// Events that arrive between two frames all count for the next frame: a key tapped within one frame reads pressed
// (and released) in that frame, never lost. Headless runs never call startDevices or handleEvent and touch no SDL
// state; the virtual device (VirtualInput.h) drives them.
//
// Desktop tilt: the device's acceleration (the phone's accelerometer, in g) is made up from the gamepad's left stick,
// else the steer keys: x is the sideways tilt, and the vector keeps length 1 as if the device lay face up and turned.
// Main thread only.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputBindings.h"
#include "platform/input/Pointer.h"
#include "platform/input/VirtualInput.h"

namespace bl {

struct InputSettings {
  // Fractions of full travel below which a stick or trigger reads 0.
  float stickDeadZone = 0.15f;
  float triggerDeadZone = 0.05f;
  // Sideways tilt the steer keys stand for, in g.
  float keyTiltG = 0.5f;
};

class InputSystem : public EngineSystem {
 public:
  static constexpr int kMaxFingers = 10;

  explicit InputSystem(InputSettings settings = {});
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Windowed only: starts SDL's game-controller subsystem; pads already plugged in and later ones arrive as device
  // events through handleEvent. Safe to call twice.
  Status startDevices();
  // One polled SDL event. Events the input does not use are ignored.
  void handleEvent(const SDL_Event& event);
  // The window's size in pixels, for touch positions (SDL reports them as fractions of the window) and for the UI to
  // turn window positions into framebuffer pixels. Learnt from the first mouse or touch event's window unless set;
  // size-change events keep it current.
  void setWindowSize(glm::ivec2 size) { windowSize_ = size; }
  glm::ivec2 windowSize() const { return windowSize_; }

  void onFrameBegin(Engine& engine) override;

  // The keys and gamepad buttons in use (InputBindings.h), the defaults until set. A change counts from the next
  // frame's snapshot.
  const InputBindings& bindings() const { return bindings_; }
  void setBindings(InputBindings bindings);

  // ---- this frame's snapshot
  bool held(Action action) const { return frame_[index(action)].held; }
  // Went down since the previous frame (from any device).
  bool pressed(Action action) const { return frame_[index(action)].pressed; }
  bool released(Action action) const { return frame_[index(action)].released; }
  float axis(Axis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
  // The same axis split by source: the keys alone (digital, −1, 0 or 1) and the analogue rest (gamepads and the
  // virtual device), so a driver can ramp the keys and pass analogue input through as it is.
  float keyAxis(Axis axis) const { return keyAxes_[static_cast<std::size_t>(axis)]; }
  float analogueAxis(Axis axis) const { return analogueAxes_[static_cast<std::size_t>(axis)]; }
  // The back key went down this frame: Escape, the phone's back key or the gamepad's back button.
  bool backPressed() const { return pressed(Action::Back); }
  bool keyHeld(SDL_Scancode key) const { return keysHeld_[key]; }
  bool keyPressed(SDL_Scancode key) const { return keyDownsThisFrame_[key] > 0; }
  // The first key (by scancode) and gamepad button that went down this frame: what a rebinding screen captures.
  std::optional<SDL_Scancode> keyPressedThisFrame() const;
  std::optional<SDL_GameControllerButton> padButtonPressedThisFrame() const;
  // Any key or gamepad button (or virtual action) went down this frame.
  bool anyKeyPressed() const { return anyKeyPressed_; }
  // Pointer changes of this frame in the order they happened; valid until the next frame begins.
  std::span<const PointerInput> pointerEvents() const { return pointerFrame_; }
  bool anyPointerPressed() const;
  // The mouse wheel's turn this frame, in notches (+y away from the player, +x right), and where the mouse is (window
  // pixels, origin top-left).
  glm::vec2 wheel() const { return wheelFrame_; }
  glm::vec2 mousePosition() const { return mousePosition_; }
  // In g; (0, 0, -1) is the device lying flat and level.
  glm::vec3 acceleration() const { return acceleration_; }

  // ---- gamepads
  int gamepadCount() const { return static_cast<int>(pads_.size()); }
  // Rumbles every open gamepad that can (strength 0..1). False when none did.
  bool rumble(float strength, float seconds);

  VirtualInput& virtualInput() { return virtual_; }

 private:
  friend class VirtualInput;

  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;  // null for pads known only from events (tests)
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
  };
  struct PendingAction {
    std::uint16_t downs = 0;
    std::uint16_t ups = 0;
    bool virtualHeld = false;
  };
  struct FrameAction {
    bool held = false;
    bool pressed = false;
    bool released = false;
  };

  static std::size_t index(Action action) { return static_cast<std::size_t>(action); }
  void onKey(SDL_Scancode key, bool down);
  void onPadButton(SDL_JoystickID id, int button, bool down);
  void onPadAxis(SDL_JoystickID id, int axis, std::int16_t value);
  void onPadAdded(int deviceIndex);
  void onPadRemoved(SDL_JoystickID id);
  Pad& padFor(SDL_JoystickID id);
  void onMouseButton(const SDL_MouseButtonEvent& event, bool down);
  void onFinger(const SDL_TouchFingerEvent& event);
  void loseFocus();
  void actionEdge(Action action, bool down);
  void pushPointer(int id, PointerPhase phase, glm::vec2 position);
  glm::vec2 touchToWindow(float x, float y, std::uint32_t windowId);
  // Asks SDL for the size of the window an event came from, until someone has told it.
  void learnWindowSize(std::uint32_t windowId);
  float padStick(const Pad& pad, SDL_GameControllerAxis axis) const;
  float padTrigger(const Pad& pad, SDL_GameControllerAxis axis) const;

  InputSettings settings_;
  InputBindings bindings_ = InputBindings::defaults();
  VirtualInput virtual_;
  bool devicesStarted_ = false;
  glm::ivec2 windowSize_{0, 0};

  std::array<bool, SDL_NUM_SCANCODES> keysHeld_{};
  std::array<std::uint8_t, SDL_NUM_SCANCODES> keyDownsPending_{};
  std::array<std::uint8_t, SDL_NUM_SCANCODES> keyDownsThisFrame_{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padDownsPending_{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padDownsThisFrame_{};
  std::vector<Pad> pads_;
  std::array<PendingAction, kActionCount> pending_{};
  std::array<FrameAction, kActionCount> frame_{};
  std::array<float, kAxisCount> virtualAxes_{};
  std::array<float, kAxisCount> axes_{};
  std::array<float, kAxisCount> keyAxes_{};
  std::array<float, kAxisCount> analogueAxes_{};
  std::optional<float> virtualTilt_;
  glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
  bool anyKeyPending_ = false;
  bool anyKeyPressed_ = false;

  bool mouseDown_ = false;
  std::array<SDL_FingerID, kMaxFingers> fingers_{};
  std::array<bool, kMaxFingers> fingerUsed_{};
  std::array<glm::vec2, kMaxFingers> fingerPositions_{};
  std::vector<PointerInput> pointerPending_;
  std::vector<PointerInput> pointerFrame_;
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 wheelPending_{0.0f};
  glm::vec2 wheelFrame_{0.0f};
};

}  // namespace bl
