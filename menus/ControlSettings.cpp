/*
 * Writes the player's control choices to the Store and redraws the dialog from what is stored, so
 * refresh shows the saved state rather than the last click. Rebinding spans several frames:
 * captureKey or captureButton fills capture_, and onUpdate watches the input for as long as it is
 * set. An accepted press goes through useBindings and then refreshBindings. Escape, closing the
 * screen and resetting the bindings empty capture_ without binding a key.
 */
#include "menus/ControlSettings.h"

#include <fmt/format.h>

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "startup/ConsentScript.h"
#include "state/ControlBindings.h"
#include "state/PrefKeys.h"

namespace bl {

using menus_detail::playClick;
using menus_detail::setActive;

namespace {

// The names the rebinding screen shows, in Control order.
constexpr std::array<std::string_view, kControlCount> kControlLabels = {
    "Throttle",       "Brake / reverse", "Steer left", "Steer right", "Handbrake",    "Gear", "Camera",
    "Left indicator", "Right indicator", "Hazard",     "Lights",      "Start engine", "Pause"};

// Joins the names of the control's keys with a comma; a control with no key shows "-".
std::string keysText(const InputBindings& bindings, Control control) {
  std::string text;
  for (const SDL_Scancode key : bindings.keysOf(control)) text += (text.empty() ? "" : ", ") + keyName(key);
  return text.empty() ? "-" : text;
}

}  // namespace

void ControlSettings::onStart() { refresh(); }

ControlSettings::Steering ControlSettings::steering() const {
  const Store& store = engine().services().require<Store>();
  // The wheel is tested first because the tilt key only tells the other two apart: a stored 2
  // gives Wheel whatever kSteeringTilt holds.
  if (store.getInt(keys::kSelectedControls, keys::kSelectedControlsDefault) == 2) return Steering::Wheel;
  return store.getInt(keys::kSteeringTilt, keys::kSteeringTiltDefault) != 0 ? Steering::Tilt : Steering::Buttons;
}

void ControlSettings::chooseSteering(Steering choice) {
  playClick(click);
  Store& store = engine().services().require<Store>();
  // Buttons is stored as 1 with tilt 0, Tilt as 1 with tilt 1, and Wheel as 2 with tilt 0;
  // steering() must read the same pairs back.
  store.setInt(keys::kSelectedControls, choice == Steering::Wheel ? 2 : 1);
  store.setInt(keys::kSteeringTilt, choice == Steering::Tilt ? 1 : 0);
  store.setInt(keys::kControlsChosen, 1);
  refresh();
}

bool ControlSettings::rearViewOnSetting() const {
  return engine().services().require<Store>().getInt(keys::kRearViewCamera, keys::kRearViewCameraDefault) != 0;
}

void ControlSettings::RearViewClicked() {
  playClick(click);
  engine().services().require<Store>().setInt(keys::kRearViewCamera, rearViewOnSetting() ? 0 : 1);
  refresh();
}

void ControlSettings::RebindButtonClicked() {
  playClick(click);
  // The screen opens with no wait left over, and its prompt and rows are filled before it is
  // shown.
  capture_.reset();
  setPrompt("Press a key or button to change it.");
  refreshBindings();
  setActive(rebindDialog, true);
}

void ControlSettings::RebindCloseClicked() {
  playClick(click);
  // onUpdate does not look at whether the dialog is open, so a wait left here could bind a key
  // pressed after closing.
  capture_.reset();
  setActive(rebindDialog, false);
}

void ControlSettings::captureKey(Control control) {
  playClick(click);
  capture_ = Capture{control, false};
  setPrompt(fmt::format("Press a key for {} (Escape: keep it)", kControlLabels[static_cast<std::size_t>(control)]));
}

void ControlSettings::captureButton(Control control) {
  playClick(click);
  // A control without a gamepad button starts no wait, and a wait already running goes on.
  if (!controlHasButton(control)) return;
  capture_ = Capture{control, true};
  setPrompt(fmt::format("Press a gamepad button for {} (Escape: keep it)",
                        kControlLabels[static_cast<std::size_t>(control)]));
}

void ControlSettings::ResetBindingsClicked() {
  playClick(click);
  // A wait left running would put the next key on top of the defaults just restored.
  capture_.reset();
  useBindings(engine(), engine().services().require<Store>(), InputBindings::defaults());
  setPrompt("The default controls are back.");
  refreshBindings();
}

void ControlSettings::PrivacyClicked() {
  playClick(click);
  if (ConsentScript* consent = engine().findObjectOfType<ConsentScript>(true)) {
    consent->askAgain();
  } else {
    log::warn("settings: no consent object in this run; the question cannot be asked again");
  }
}

void ControlSettings::onUpdate() {
  if (!capture_) return;
  const InputSystem* input = engine().services().get<InputSystem>();
  if (input == nullptr) return;
  // Fetched while capture_ is still set, because the messages below use the label after
  // capture_.reset().
  const std::string_view label = kControlLabels[static_cast<std::size_t>(capture_->control)];
  // Edits go to a copy, so a refused press leaves the bindings in use alone.
  InputBindings bindings = input->bindings();
  bool bound = false;
  if (const auto key = input->keyPressedThisFrame()) {
    // Keys are looked at before gamepad buttons, whichever is awaited, so Escape or the back key
    // also ends a wait for a button.
    if (*key == SDL_SCANCODE_ESCAPE || *key == SDL_SCANCODE_AC_BACK) {
      capture_.reset();
      setPrompt(fmt::format("{} is unchanged.", label));
      return;
    }
    if (capture_->pad) return;
    // A refused key leaves capture_ set, so the next press is tried for the same control.
    if (!bindings.bindKey(capture_->control, *key)) {
      setPrompt(fmt::format("{} is kept for the menus; press another key for {}", keyName(*key), label));
      return;
    }
    bound = true;
  } else if (const auto button = input->padButtonPressedThisFrame(); button && capture_->pad) {
    if (!bindings.bindButton(capture_->control, *button)) {
      setPrompt(fmt::format("{} is kept for the menus; press another button for {}", buttonName(*button), label));
      return;
    }
    bound = true;
  }
  // Nothing was pressed, or a gamepad button was pressed while a key is awaited: keep waiting.
  if (!bound) return;
  capture_.reset();
  useBindings(engine(), engine().services().require<Store>(), bindings);
  setPrompt(fmt::format("{} changed.", label));
  refreshBindings();
}

void ControlSettings::refresh() {
  const Steering chosen = steering();
  // The index is the Steering value, so steeringTicks must follow the enum: 0 Buttons, 1 Wheel, 2
  // Tilt.
  for (std::size_t i = 0; i < steeringTicks.size(); ++i)
    setActive(steeringTicks[i], static_cast<Steering>(i) == chosen);
  const bool rearView = rearViewOnSetting();
  setActive(rearViewOn, rearView);
  setActive(rearViewOff, !rearView);
}

void ControlSettings::refreshBindings() {
  const InputSystem* input = engine().services().get<InputSystem>();
  // Without an input service the rows show the default bindings.
  const InputBindings bindings = input != nullptr ? input->bindings() : InputBindings::defaults();
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const auto control = static_cast<Control>(i);
    // The text lists may be shorter than the list of controls; absent or unwired rows are skipped.
    if (i < keyTexts.size() && keyTexts[i]) keyTexts[i]->setText(keysText(bindings, control));
    if (i < buttonTexts.size() && buttonTexts[i]) {
      const auto button = bindings.buttonOf(control);
      buttonTexts[i]->setText(controlHasButton(control) ? (button ? buttonName(*button) : "-") : "stick / triggers");
    }
  }
}

void ControlSettings::setPrompt(const std::string& text) {
  if (Text* shown = prompt.get()) shown->setText(text);
}

std::string_view controlLabel(Control control) { return kControlLabels[static_cast<std::size_t>(control)]; }

}  // namespace bl
