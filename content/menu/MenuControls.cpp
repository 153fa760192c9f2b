// The settings dialog's control entries and the rebinding screen (ControlSettings).

#include "content/menu/MenuBuild.h"
#include "menus/ControlSettings.h"
#include "platform/ui/UiSystem.h"

namespace bl::content::menu {

namespace {

// Builds one row per control and hands ControlSettings the texts it has to keep up to date. Both
// text lists are filled in row order, so a control's number is also its index in them.
void buildRebindDialog(MenuBuild& b, ControlSettings& settings) {
  Dialog dialog = createDialog(b.canvas, "Rebind Dialog", {980, 640}, "Keys and gamepad");
  settings.rebindDialog = dialog.root;
  Transform& p = dialog.panel.transform();
  closeButton(p).onClick.add(settings, &ControlSettings::RebindCloseClicked);

  label(p, "Key Heading", anchored({0, 1}, {330, -80}, {300, 34}), "Keyboard", palette::kSmallSize, FontStyle::Bold,
        palette::kTextMuted);
  label(p, "Pad Heading", anchored({0, 1}, {650, -80}, {300, 34}), "Gamepad", palette::kSmallSize, FontStyle::Bold,
        palette::kTextMuted);
  constexpr float kRow = 32.0f;
  for (std::size_t i = 0; i < kControlCount; ++i) {
    // Relies on the values of Control running from 0 to kControlCount - 1 without gaps.
    const auto control = static_cast<Control>(i);
    // Rows go down from just below the headings: row 3 is at -114 - 96 = -210.
    const float y = -114.0f - kRow * static_cast<float>(i);
    const std::string name(controlName(control));
    label(p, name + " Label", anchored({0, 1}, {40, y}, {280, kRow}), std::string(controlLabel(control)),
          palette::kSmallSize, FontStyle::Regular, palette::kText, TextAnchor::MiddleLeft);
    Button& key = ui::createButton(p, name + " Key", anchored({0, 1}, {330, y}, {300, kRow - 4}),
                                   {.label = "-",
                                    .colour = palette::kPanelRaised,
                                    .labelColour = palette::kText,
                                    .fontSize = 20,
                                    .cornerRadius = 8});
    // The control is captured by value, since the loop variable is gone by the time of a click;
    // settings is the scene's component, not a local.
    key.onClick.add(settings, [&settings, control] { settings.captureKey(control); });
    settings.keyTexts.emplace_back(ui::buttonLabel(key));
    Button& pad = ui::createButton(p, name + " Pad", anchored({0, 1}, {650, y}, {290, kRow - 4}),
                                   {.label = "-",
                                    .colour = palette::kPanelRaised,
                                    .labelColour = palette::kText,
                                    .fontSize = 20,
                                    .cornerRadius = 8});
    if (controlHasButton(control)) {
      pad.onClick.add(settings, [&settings, control] { settings.captureButton(control); });
    } else {
      // A control that has no gamepad button still gets its pad field, but one that cannot be
      // pressed.
      pad.setInteractable(false);
    }
    // Added for fixed controls as well; skipping one would shift the texts of all later controls.
    settings.buttonTexts.emplace_back(ui::buttonLabel(pad));
  }
  settings.prompt = label(p, "Prompt", anchored({0, 0}, {40, 30}, {600, 60}), "", palette::kSmallSize, FontStyle::Bold,
                          palette::kPrimary, TextAnchor::MiddleLeft);
  Button& reset = ui::createButton(p, "Reset", anchored({1, 0}, {-40, 22}, {280, 60}),
                                   {.label = "Reset to defaults", .colour = palette::kSecondary, .fontSize = 24});
  reset.onClick.add(settings, &ControlSettings::ResetBindingsClicked);
}

}  // namespace

void buildControlSettings(MenuBuild& b, Transform& p, float top) {
  // The component is made first because everything below stores its widgets in it or calls it.
  // Only the steering and rear-view rows follow `top`; the two buttons hang on the panel's lower
  // corners.
  auto& settings = b.scene.createObject("Control Settings").addComponent<ControlSettings>();
  settings.click = &b.click;

  auto row = [&](const char* text, float y) {
    label(p, text, anchored({0, 1}, {50, y}, {300, 60}), text, 30, FontStyle::Bold, palette::kText,
          TextAnchor::MiddleLeft);
  };
  row("Steering", top);
  // Must stay in the order of ControlSettings::Steering, because the index is cast to it below and
  // also picks the tick.
  const char* names[] = {"Buttons", "Wheel", "Tilt"};
  for (int i = 0; i < 3; ++i) {
    // The choices start at x = 260, 420 and 580; at 150 wide they leave gaps of 10.
    Button& choice = ui::createButton(
        p, std::string(names[i]) + " Steering",
        anchored({0, 1}, {260.0f + 160.0f * static_cast<float>(i), top}, {150, 60}),
        {.label = names[i], .colour = palette::kPanelRaised, .labelColour = palette::kText, .fontSize = 26});
    const auto steering = static_cast<ControlSettings::Steering>(i);
    choice.onClick.add(settings, [&settings, steering] { settings.chooseSteering(steering); });
    // Each choice gets its own tick at its top-right corner, so choosing needs only switching
    // objects on and off, not moving one.
    Image& tick =
        ui::createImage(choice.transform(), "Tick", anchored({1, 1}, {12, 12}, {38, 38}),
                        b.scene.engine().services().require<UiSystem>().sprites().circle(), palette::kSuccess);
    // The tick overlaps its button, so it is kept out of pointer hits and that corner still
    // belongs to the button.
    tick.setRaycastTarget(false);
    createIcon(tick.transform(), "Check", Placement::fill(7), Icon::Check, palette::kText);
    settings.steeringTicks[static_cast<std::size_t>(i)] = tick.gameObject();
  }

  // One row further down: 60 for the steering row and a gap of 16.
  row("Rear view when reversing", top - 76);
  Toggle rearView = createToggle(p, "RearViewToggle", anchored({1, 1}, {-50, top - 76}, {200, 60}));
  rearView.button.onClick.add(settings, &ControlSettings::RearViewClicked);
  // The toggle's two faces are separate objects, and the settings need both to show the current
  // state.
  settings.rearViewOn = rearView.on;
  settings.rearViewOff = rearView.off;

  Button& keys = ui::createButton(p, "Keys Button", anchored({0, 0}, {50, 34}, {320, 68}),
                                  {.label = "Keys and gamepad", .colour = palette::kSecondary, .fontSize = 26});
  keys.onClick.add(settings, &ControlSettings::RebindButtonClicked);
  Button& privacy = ui::createButton(
      p, "Privacy Button", anchored({1, 0}, {-50, 34}, {320, 68}),
      {.label = "Privacy", .colour = palette::kPanelRaised, .labelColour = palette::kText, .fontSize = 26});
  privacy.onClick.add(settings, &ControlSettings::PrivacyClicked);

  // Uses the same component, so the keys button above and the dialog it opens share one state.
  buildRebindDialog(b, settings);
}

}  // namespace bl::content::menu
