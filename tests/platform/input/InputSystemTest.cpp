/*
 * Feeds hand-made SDL events to the input system and checks the actions, axes, tilt and pointer
 * events it reports. The helpers build single events, handleEvent takes them in, and frame turns
 * them into the state that the getters return, so a test goes back and forth between the two.
 * Presses, releases and pointer events last for one frame, while held input stays until a release,
 * a lost focus or an unplugged pad ends it. A virtual device adds presses, axes and tilt without
 * events.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"

namespace bl {
namespace {

// Synthetic SDL events: the input system reads them without SDL being initialised.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  // SDL sends further down events while a key stays held and marks them with this field.
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, float fraction) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  // Maps -1 to 1 onto SDL's 16-bit values: 1 gives 32767, and 0.1 gives 3276 after the fraction is
  // cut off.
  e.caxis.value = static_cast<Sint16>(fraction * 32767.0f);
  return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  // SDL gives finger positions as fractions of the window, from 0 to 1, but mouse positions in
  // pixels.
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  // 0 is an ordinary mouse here; SDL_TOUCH_MOUSEID marks mouse events that SDL derives from
  // touches.
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

class InputSystemTest : public ::testing::Test {
 protected:
  Engine engine;
  InputSystem input;
  // Must follow handleEvent before anything is read: the getters report the state as of the last
  // call.
  void frame() { input.onFrameBegin(engine); }
};

TEST_F(InputSystemTest, KeyHeldOverFramesIsPressedOnlyInTheFirst) {
  input.handleEvent(key(SDL_SCANCODE_SPACE, true));
  frame();
  EXPECT_TRUE(input.pressed(Action::Handbrake));
  EXPECT_TRUE(input.held(Action::Handbrake));
  input.handleEvent(key(SDL_SCANCODE_SPACE, true, /*repeat=*/true));
  frame();
  EXPECT_FALSE(input.pressed(Action::Handbrake)) << "auto-repeat is not a new press";
  EXPECT_TRUE(input.held(Action::Handbrake));
  input.handleEvent(key(SDL_SCANCODE_SPACE, false));
  frame();
  EXPECT_TRUE(input.released(Action::Handbrake));
  EXPECT_FALSE(input.held(Action::Handbrake));
  // A frame without events ends the release, just as it ends a press.
  frame();
  EXPECT_FALSE(input.released(Action::Handbrake));
}

TEST_F(InputSystemTest, KeyTappedBetweenTwoFramesIsNotLost) {
  // Both events arrive before the frame, so the key is already up when it begins. A system that
  // only compared the key's state from frame to frame would see nothing.
  input.handleEvent(key(SDL_SCANCODE_P, true));
  input.handleEvent(key(SDL_SCANCODE_P, false));
  frame();
  EXPECT_TRUE(input.pressed(Action::Pause));
  EXPECT_TRUE(input.released(Action::Pause));
  EXPECT_FALSE(input.held(Action::Pause));
  EXPECT_TRUE(input.anyKeyPressed());
  EXPECT_TRUE(input.keyPressed(SDL_SCANCODE_P));
  frame();
  EXPECT_FALSE(input.pressed(Action::Pause));
  EXPECT_FALSE(input.anyKeyPressed());
}

TEST_F(InputSystemTest, BackKeyComesFromEscapeThePhoneBackKeyAndTheGamepad) {
  const SDL_Event downs[] = {key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_AC_BACK, true),
                             padButton(3, SDL_CONTROLLER_BUTTON_BACK, true)};
  for (const SDL_Event& down : downs) {
    // A frame without new events comes first to clear the previous press. The earlier keys are
    // never let go, so this also shows that a key still held does not count as back again.
    frame();
    EXPECT_FALSE(input.backPressed());
    input.handleEvent(down);
    frame();
    EXPECT_TRUE(input.backPressed()) << "event type " << down.type;
  }
}

TEST_F(InputSystemTest, EveryActionHasAKeyAndGamepadButtonsReachTheSameActions) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    bool bound = false;
    // An entry that drives an axis does not count as a key for an action.
    for (const KeyBinding& b : defaultKeyBindings()) bound = bound || (!b.isAxis && b.action == action);
    EXPECT_TRUE(bound) << actionName(action) << " has no key";
  }
  input.handleEvent(padButton(7, SDL_CONTROLLER_BUTTON_X, true));
  frame();
  EXPECT_TRUE(input.pressed(Action::Gear));
  // No event announced the pad; a button event with a new id is enough for it to be counted.
  EXPECT_EQ(input.gamepadCount(), 1);
}

TEST_F(InputSystemTest, AxesCombineKeysStickAndTriggersWithinTheirRanges) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    float steer, throttle, brake;
  };
  // Keys and stick are added up and then limited to the full range: D with the stick fully right
  // stays at 1, and left with right gives 0. A stick moved by only 0.1 reads as 0.
  const Case cases[] = {
      {"nothing", {}, 0.0f, 0.0f, 0.0f},
      {"right key", {key(SDL_SCANCODE_D, true)}, 1.0f, 0.0f, 0.0f},
      {"left and right keys cancel", {key(SDL_SCANCODE_LEFT, true), key(SDL_SCANCODE_RIGHT, true)}, 0.0f, 0.0f, 0.0f},
      {"two left keys do not exceed full", {key(SDL_SCANCODE_LEFT, true), key(SDL_SCANCODE_A, true)}, -1.0f, 0, 0},
      {"stick in the dead zone", {padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 0.1f)}, 0.0f, 0.0f, 0.0f},
      {"stick full left", {padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, -1.0f)}, -1.0f, 0.0f, 0.0f},
      {"key and stick clamp", {key(SDL_SCANCODE_D, true), padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 1.0f)}, 1.0f, 0, 0},
      {"right trigger throttles", {padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f)}, 0.0f, 1.0f, 0.0f},
      {"up key and left trigger",
       {key(SDL_SCANCODE_W, true), padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f)},
       0.0f,
       1.0f,
       1.0f},
  };
  for (const Case& c : cases) {
    // A new input system for each case, because the events press keys and never release them.
    InputSystem fresh;
    for (const SDL_Event& e : c.events) fresh.handleEvent(e);
    fresh.onFrameBegin(engine);
    // The tolerance allows for the conversion to 16-bit values and back.
    EXPECT_NEAR(fresh.axis(Axis::Steer), c.steer, 1e-3f) << c.what;
    EXPECT_NEAR(fresh.axis(Axis::Throttle), c.throttle, 1e-3f) << c.what;
    EXPECT_NEAR(fresh.axis(Axis::Brake), c.brake, 1e-3f) << c.what;
  }
}

TEST_F(InputSystemTest, AccelerationTiltsWithTheStickOrTheKeysAndKeepsUnitLength) {
  frame();
  EXPECT_EQ(input.acceleration(), glm::vec3(0, 0, -1));
  input.handleEvent(key(SDL_SCANCODE_RIGHT, true));
  frame();
  // A key tilts by half. To keep the length at 1, the rest of the vector shrinks to the square
  // root of 1 - 0.25, about 0.87.
  EXPECT_NEAR(input.acceleration().x, 0.5f, 1e-5f);
  EXPECT_NEAR(glm::length(input.acceleration()), 1.0f, 1e-5f);
  // The right key is still down and pulls the other way. Added together the two would give -0.5,
  // so a result of -1 shows that the key is left out.
  input.handleEvent(padAxis(2, SDL_CONTROLLER_AXIS_LEFTX, -1.0f));
  frame();
  EXPECT_NEAR(input.acceleration().x, -1.0f, 1e-3f) << "the stick wins over the keys";
  // The virtual tilt goes before both, though the stick is still fully left and the key still
  // held.
  input.virtualInput().setTilt(0.25f);
  frame();
  EXPECT_NEAR(input.acceleration().x, 0.25f, 1e-5f);
}

TEST_F(InputSystemTest, FingersBecomePointersWithTheSmallestFreeNumber) {
  // The size turns the fractions into window pixels: (0.5, 0.5) becomes (500, 250).
  input.setWindowSize({1000, 500});
  input.handleEvent(finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f));
  input.handleEvent(finger(SDL_FINGERDOWN, 502, 0.1f, 0.2f));
  input.handleEvent(finger(SDL_FINGERUP, 501, 0.5f, 0.5f));
  // This finger lands in the same frame in which 501 was lifted, so numbers have to be freed as
  // events arrive and not when the frame begins. 502 keeps number 1 throughout.
  input.handleEvent(finger(SDL_FINGERDOWN, 503, 1.0f, 1.0f));
  input.handleEvent(finger(SDL_FINGERMOTION, 502, 0.2f, 0.2f));
  frame();
  const auto events = input.pointerEvents();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_EQ(events[0].windowPosition, glm::vec2(500, 250));
  EXPECT_EQ(events[1].pointerId, 1);
  EXPECT_EQ(events[2].phase, PointerPhase::Up);
  EXPECT_EQ(events[3].pointerId, 0) << "a lifted finger's number is reused";
  EXPECT_EQ(events[3].windowPosition, glm::vec2(1000, 500));
  EXPECT_EQ(events[4].pointerId, 1);
  EXPECT_EQ(events[4].phase, PointerPhase::Move);
  EXPECT_TRUE(input.anyPointerPressed());
  frame();
  EXPECT_TRUE(input.pointerEvents().empty());
}

TEST_F(InputSystemTest, MouseIsPointerMinusOneAndTouchSynthesisedMouseIsIgnored) {
  // SDL can report a touch a second time as a mouse event. If that counted as well, one tap would
  // act as two pointers.
  input.handleEvent(mouseButton(true, 10, 20, SDL_TOUCH_MOUSEID));
  input.handleEvent(mouseButton(true, 30, 40));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 35;
  move.motion.y = 45;
  input.handleEvent(move);
  input.handleEvent(mouseButton(false, 35, 45));
  frame();
  const auto events = input.pointerEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].pointerId, kMousePointerId);
  EXPECT_EQ(events[0].windowPosition, glm::vec2(30, 40));
  EXPECT_EQ(events[1].phase, PointerPhase::Move);
  EXPECT_EQ(events[2].phase, PointerPhase::Up);
}

TEST_F(InputSystemTest, LosingFocusLetsGoOfKeysAndCancelsPointers) {
  input.handleEvent(key(SDL_SCANCODE_UP, true));
  input.handleEvent(key(SDL_SCANCODE_SPACE, true));
  input.handleEvent(mouseButton(true, 5, 5));
  frame();
  EXPECT_EQ(input.axis(Axis::Throttle), 1.0f);
  // Keys let go while another window has the focus send no release here, so the input system has
  // to end all held input itself.
  input.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  frame();
  EXPECT_EQ(input.axis(Axis::Throttle), 0.0f);
  EXPECT_TRUE(input.released(Action::Handbrake));
  ASSERT_EQ(input.pointerEvents().size(), 1u);
  // Cancel and not Up, so that a reader does not take the lost pointer for a finished click.
  EXPECT_EQ(input.pointerEvents()[0].phase, PointerPhase::Cancel);
  // The key's late release once focus is back is not a second release.
  input.handleEvent(key(SDL_SCANCODE_SPACE, false));
  frame();
  EXPECT_FALSE(input.released(Action::Handbrake));
}

TEST_F(InputSystemTest, UnpluggedGamepadReleasesItsButtons) {
  input.handleEvent(padButton(4, SDL_CONTROLLER_BUTTON_A, true));
  frame();
  EXPECT_TRUE(input.held(Action::Handbrake));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 4;
  // An unplugged pad sends no release for its buttons, so its removal has to count as one.
  input.handleEvent(removed);
  frame();
  EXPECT_FALSE(input.held(Action::Handbrake));
  EXPECT_TRUE(input.released(Action::Handbrake));
  EXPECT_EQ(input.gamepadCount(), 0);
  EXPECT_FALSE(input.rumble(1.0f, 0.2f)) << "no pad to rumble";
}

TEST_F(InputSystemTest, VirtualDeviceDrivesTheSameActionsAndAxes) {
  VirtualInput& pad = input.virtualInput();
  // press acts for a single frame, so the camera is pressed without being held, while setHeld
  // lasts until it is changed or reset.
  pad.press(Action::Camera);
  pad.setHeld(Action::Handbrake, true);
  pad.setAxis(Axis::Throttle, 0.7f);
  // Beyond the axis range on purpose: it is cut to -1 when read.
  pad.setAxis(Axis::Steer, -3.0f);
  frame();
  EXPECT_TRUE(input.pressed(Action::Camera));
  EXPECT_FALSE(input.held(Action::Camera));
  EXPECT_TRUE(input.pressed(Action::Handbrake));
  EXPECT_TRUE(input.held(Action::Handbrake));
  EXPECT_FLOAT_EQ(input.axis(Axis::Throttle), 0.7f);
  EXPECT_FLOAT_EQ(input.axis(Axis::Steer), -1.0f);
  frame();
  EXPECT_FALSE(input.pressed(Action::Camera));
  EXPECT_TRUE(input.held(Action::Handbrake));
  // The reset also drops the held handbrake, which the next frame reports as a release like that
  // of a real key.
  pad.reset();
  frame();
  EXPECT_TRUE(input.released(Action::Handbrake));
  EXPECT_EQ(input.axis(Axis::Throttle), 0.0f);
}

}  // namespace
}  // namespace bl
