// The player's bindings: rebinding a key or gamepad button moves it to the control, the text form keeps every
// control, a damaged text is refused with the entry it stumbled on, and the input system drives with what it is
// given.

#include <gtest/gtest.h>

#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"

namespace bl::test {
namespace {

// Fills in only what tells one key event from another; e{} sets the rest to zero.
SDL_Event key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event padButton(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  // The same id for each event, so they all come from one pad.
  e.cbutton.which = 3;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

class InputBindingsTest : public ::testing::Test {
 protected:
  Engine engine;
  InputSystem input;
  void runFrames(int n) {
    // Steps the input system alone; the engine is merely passed along and its own loop does not
    // run.
    for (int i = 0; i < n; ++i) input.onFrameBegin(engine);
  }

  // Holds the key for one frame and reads the throttle, then lets go.
  float throttleWith(SDL_Scancode code) {
    input.handleEvent(key(code, true));
    runFrames(1);
    const float throttle = input.axis(Axis::Throttle);
    input.handleEvent(key(code, false));
    // The release needs a frame of its own, or the key would still count in the next reading.
    runFrames(1);
    return throttle;
  }
};

TEST_F(InputBindingsTest, ARecordedKeyDrivesItsControlAloneAndResetRestoresTheDefaults) {
  EXPECT_EQ(throttleWith(SDL_SCANCODE_W), 1.0f) << "the default";
  InputBindings bindings = InputBindings::defaults();
  // Binding replaces all the keys of a control, here W and Up, with the one given.
  ASSERT_TRUE(bindings.bindKey(Control::Throttle, SDL_SCANCODE_T));
  input.setBindings(bindings);
  EXPECT_EQ(throttleWith(SDL_SCANCODE_T), 1.0f);
  EXPECT_EQ(throttleWith(SDL_SCANCODE_W), 0.0f) << "the control's old keys go";
  EXPECT_EQ(throttleWith(SDL_SCANCODE_UP), 0.0f);

  // Taking a key from another control leaves that control its other keys.
  ASSERT_TRUE(bindings.bindKey(Control::Throttle, SDL_SCANCODE_S));
  // S and Down both braked by default; S has gone to the throttle and Down stays.
  EXPECT_EQ(bindings.keysOf(Control::Brake), std::vector<SDL_Scancode>{SDL_SCANCODE_DOWN});
  // L is the only key of the lights, so this leaves them with none, which is allowed.
  ASSERT_TRUE(bindings.bindKey(Control::Gear, SDL_SCANCODE_L));
  EXPECT_TRUE(bindings.keysOf(Control::Lights).empty()) << "a key drives one control";
  input.setBindings(bindings);
  input.handleEvent(key(SDL_SCANCODE_L, true));
  runFrames(1);
  EXPECT_TRUE(input.pressed(Action::Gear));
  EXPECT_FALSE(input.pressed(Action::Lights));
  // Let go before the defaults return, so that no held key is carried over into the checks below.
  input.handleEvent(key(SDL_SCANCODE_L, false));

  input.setBindings(InputBindings::defaults());
  EXPECT_EQ(throttleWith(SDL_SCANCODE_W), 1.0f);
  EXPECT_EQ(throttleWith(SDL_SCANCODE_T), 0.0f);
}

TEST_F(InputBindingsTest, AGamepadButtonMovesToItsActionAndTheAButtonStillConfirms) {
  InputBindings bindings = InputBindings::defaults();
  // An action has one gamepad button: the handbrake gives up A for Y, and the camera is left
  // without any.
  ASSERT_TRUE(bindings.bindButton(Control::Handbrake, SDL_CONTROLLER_BUTTON_Y));
  EXPECT_EQ(bindings.buttonOf(Control::Camera), std::nullopt) << "Y was the camera's";
  input.setBindings(bindings);
  input.handleEvent(padButton(SDL_CONTROLLER_BUTTON_Y, true));
  runFrames(1);
  EXPECT_TRUE(input.held(Action::Handbrake));
  EXPECT_FALSE(input.held(Action::Camera));
  input.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, true));
  runFrames(1);
  EXPECT_TRUE(input.held(Action::Confirm));
  // Asks for pressed and not held, because Y is still down and keeps the handbrake held. A new
  // press could only have come from A.
  EXPECT_FALSE(input.pressed(Action::Handbrake)) << "A was the handbrake's";
}

TEST_F(InputBindingsTest, FixedKeysAndButtonsAndDirectionsOnAPadAreRefused) {
  // One object goes through all the refused calls, so the comparison at the end shows that none of
  // them left a trace.
  InputBindings bindings = InputBindings::defaults();
  for (const SDL_Scancode fixed :
       {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_F3,
        SDL_SCANCODE_F11, SDL_SCANCODE_F12, SDL_SCANCODE_UNKNOWN}) {
    EXPECT_FALSE(bindings.bindKey(Control::Pause, fixed)) << fixed;
  }
  EXPECT_FALSE(bindings.bindButton(Control::Pause, SDL_CONTROLLER_BUTTON_BACK));
  EXPECT_FALSE(bindings.bindButton(Control::Throttle, SDL_CONTROLLER_BUTTON_X)) << "the triggers drive it";
  EXPECT_EQ(bindings, InputBindings::defaults()) << "nothing changed";
}

TEST_F(InputBindingsTest, TheTextFormKeepsEveryControlAndRefusesDamage) {
  InputBindings rebound = InputBindings::defaults();
  ASSERT_TRUE(rebound.bindKey(Control::SteerLeft, SDL_SCANCODE_J));
  ASSERT_TRUE(rebound.bindButton(Control::Pause, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  // The rebound set differs from the defaults in a key and a button, so a parser that just
  // returned the defaults would not pass.
  for (const InputBindings& b : {InputBindings::defaults(), rebound}) {
    auto back = InputBindings::fromText(b.toText());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), b) << b.toText();
  }
  auto empty = InputBindings::fromText("");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value(), InputBindings::defaults());
  // Keys are written as SDL scancode numbers, and 10 is G.
  auto partial = InputBindings::fromText("gear=10");
  ASSERT_TRUE(partial.ok()) << partial.error();
  EXPECT_EQ(partial.value().keysOf(Control::Gear), std::vector<SDL_Scancode>{SDL_SCANCODE_G});
  EXPECT_EQ(partial.value().keysOf(Control::Throttle), InputBindings::defaults().keysOf(Control::Throttle))
      << "left out: the default";

  // In order: an unknown name, a missing value, a value that is no number, the scancode of Escape,
  // which cannot be bound, a number beyond SDL's scancodes, a button for a control the triggers
  // drive, the Back button (4 in SDL), which is fixed too, and two buttons where one is allowed.
  // named is the piece of the text that the message has to quote.
  const struct {
    const char* text;
    const char* named;
  } damaged[] = {
      {"warp=4", "warp"},           {"gear", "gear"},
      {"gear=x", "\"x\""},          {"gear=41", "41"},
      {"gear=9999", "9999"},        {"pad-throttle=1", "pad-throttle"},
      {"pad-gear=4", "pad-gear=4"}, {"pad-gear=1,2", "pad-gear"},
  };
  for (const auto& d : damaged) {
    auto parsed = InputBindings::fromText(d.text);
    // Asserted because error() is read next, which only makes sense for a refused text.
    ASSERT_FALSE(parsed.ok()) << d.text;
    EXPECT_NE(parsed.error().find(d.named), std::string::npos) << parsed.error();
  }
}

}  // namespace
}  // namespace bl::test
