// The settings' control entries: the steering choice writes the keys the level reads (and spares a new player the
// chooser), the rear-view switch flips its key, a key pressed on the rebinding screen drives its control at once
// and after a restart, Escape keeps the old key, and reset to defaults restores them.

#include <gtest/gtest.h>

#include "menus/ControlSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "state/ControlBindings.h"
#include "state/PrefKeys.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {
namespace {

// Builds an event with just the type and scancode filled in; the remaining fields stay zero.
SDL_Event key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

// Feeds hand-made key events into a real InputSystem and keeps the settings in an in-memory store,
// so a test can check both what is saved and what the controls do.
class ControlSettingsTest : public EngineFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  InputSystem input;
  ControlSettings* settings = nullptr;

  ControlSettingsTest() {
    // Registered twice for two uses: as a system it is updated with the frames, and as a service
    // the settings component can find it.
    engine.addSystem(input);
    engine.services().provide<InputSystem>(&input);
    engine.services().provide<Store>(store.get());
  }
  ~ControlSettingsTest() override {
    // The store and the input system are members of this class and are destroyed before the base's
    // engine. The scene must therefore go first, while its components can still use them.
    engine.scenes().unloadAll();
    engine.removeSystem(input);
  }
  void SetUp() override {
    loadScene("Menu", [this](Scene& s) { settings = &s.createObject("Settings").addComponent<ControlSettings>(); });
    runFrames(1);
  }
  // A frame runs between press and release, so the press is seen before it is undone.
  void tap(SDL_Scancode code) {
    input.handleEvent(key(code, true));
    runFrames(1);
    input.handleEvent(key(code, false));
    runFrames(1);
  }
  float throttleWith(SDL_Scancode code) {
    input.handleEvent(key(code, true));
    runFrames(1);
    // Read while the key is still down; the release afterwards keeps it from leaking into the next
    // measurement.
    const float throttle = input.axis(Axis::Throttle);
    input.handleEvent(key(code, false));
    runFrames(1);
    return throttle;
  }
};

// Three choices are stored in two keys. Tilt and Buttons share scheme 1 and differ only in the
// tilt key; Wheel is scheme 2 with tilt off.
TEST_F(ControlSettingsTest, TheSteeringChoiceWritesTheKeysTheLevelReads) {
  const struct {
    ControlSettings::Steering steering;
    int scheme;
    int tilt;
  } choices[] = {{ControlSettings::Steering::Tilt, 1, 1},
                 {ControlSettings::Steering::Wheel, 2, 0},
                 {ControlSettings::Steering::Buttons, 1, 0}};
  for (const auto& c : choices) {
    settings->chooseSteering(c.steering);
    EXPECT_EQ(store->getInt(keys::kSelectedControls, 0), c.scheme);
    // The fallback of -1 makes a missing key differ from a stored 0, which two of the choices
    // expect.
    EXPECT_EQ(store->getInt(keys::kSteeringTilt, -1), c.tilt);
    EXPECT_EQ(store->getInt(keys::kControlsChosen, 0), 1) << "the chooser need not ask";
    EXPECT_EQ(settings->steering(), c.steering);
  }
}

// Nothing is stored at first, yet the setting reads as on, so the first click must write 0 and not
// 1.
TEST_F(ControlSettingsTest, TheRearViewIsOnByDefaultAndTheSwitchFlipsIt) {
  EXPECT_TRUE(settings->rearViewOnSetting());
  settings->RearViewClicked();
  EXPECT_EQ(store->getInt(keys::kRearViewCamera, -1), 0);
  settings->RearViewClicked();
  EXPECT_EQ(store->getInt(keys::kRearViewCamera, -1), 1);
}

TEST_F(ControlSettingsTest, ARecordedKeyDrivesAtOnceAndAfterARestartAndResetRestoresTheDefaults) {
  settings->captureKey(Control::Throttle);
  EXPECT_TRUE(settings->capturing());
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(settings->capturing()) << "Escape gives up";
  // The fallback text comes back, which proves that giving up wrote nothing at all.
  EXPECT_EQ(store->getString(keys::kKeyBindings, "unset"), "unset");

  settings->captureKey(Control::Throttle);
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(settings->capturing()) << "a fixed key is refused and the screen waits on";
  tap(SDL_SCANCODE_T);
  EXPECT_FALSE(settings->capturing());
  // The recorded key replaces the default one instead of joining it: T gives full throttle and W
  // no longer does anything.
  EXPECT_EQ(throttleWith(SDL_SCANCODE_T), 1.0f);
  EXPECT_EQ(throttleWith(SDL_SCANCODE_W), 0.0f);
  // What the next run starts with.
  EXPECT_EQ(storedBindings(*store).keysOf(Control::Throttle), std::vector<SDL_Scancode>{SDL_SCANCODE_T});

  // Reset must reach both the store and the running input system, so the saved bindings and the
  // live keys are each checked.
  settings->ResetBindingsClicked();
  EXPECT_EQ(store->getString(keys::kKeyBindings, "unset"), "");
  EXPECT_EQ(storedBindings(*store), InputBindings::defaults());
  EXPECT_EQ(throttleWith(SDL_SCANCODE_W), 1.0f);
  EXPECT_EQ(throttleWith(SDL_SCANCODE_T), 0.0f);
}

TEST_F(ControlSettingsTest, ADamagedStoredBindingGivesTheDefaults) {
  for (const char* damaged : {"throttle=banana", "warp=4", "gear=41"}) {
    store->setString(keys::kKeyBindings, damaged);
    // The whole set of bindings is compared, so no part of a damaged entry may survive beside the
    // defaults.
    EXPECT_EQ(storedBindings(*store), InputBindings::defaults()) << damaged;
  }
}

}  // namespace
}  // namespace bl::test
