/*
 * Builds the dialog that asks the player how to steer and wires it to a ControlsChooser component.
 * Three cards stand side by side on the dialog's panel, and a click on one calls the chooser
 * member named in that card's table row. The chooser is given the dialog's root and the gameplay
 * script before it is returned to the caller.
 */
#include "content/gameplay/ControlsChooserBuilder.h"

#include "content/ui/GameIcons.h"
#include "level/BannerClearance.h"
#include "level/ControlsChooser.h"
#include "level/GameplayScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

namespace bl::content {

ControlsChooser& buildControlsChooser(Transform& canvas, GameplayScript& gameplay) {
  const glm::vec2 size{780.0f, 420.0f};
  ui::Dialog dialog = ui::createDialog(
      canvas, "Controls Chooser",
      {.size = size, .title = "HOW DO YOU WANT TO STEER?", .offset = {0, 0}, .titleBar = palette::hud::kBlue});
  dialog.panel.addComponent<BannerClearance>();
  // On the canvas: the dialog waits inactive, and a component there would not start.
  auto& chooser = canvas.gameObject().addComponent<ControlsChooser>();
  chooser.dialog = dialog.root;
  chooser.gameplay = &gameplay;

  Transform& card = dialog.panel.transform();
  ui::createText(
      card, "Hint", ui::Placement::anchored({0.5f, 1.0f}, {0, -84}, {size.x - 60, 36}),
      {.text = "You can change it later in the settings.", .fontSize = 22, .colour = palette::hud::kSoftWhite});
  // One row per card. Another way to steer needs a row here, a higher count in the loop below and
  // room in the panel.
  struct Option {
    const char* name;
    const char* caption;
    Icon left;
    Icon right;  // drawn beside `left` when it differs
    void (ControlsChooser::*choose)();
  };
  const Option options[] = {
      {"Buttons", "BUTTONS", Icon::ArrowLeft, Icon::ArrowRight, &ControlsChooser::ButtonsChosen},
      {"Wheel", "WHEEL", Icon::SteeringWheel, Icon::SteeringWheel, &ControlsChooser::WheelChosen},
      {"Tilt", "TILT", Icon::Tilt, Icon::Tilt, &ControlsChooser::TiltChosen},
  };
  for (int i = 0; i < 3; ++i) {
    const Option& o = options[i];
    // Centres the row: x is -240, 0 and 240, so cards 220 wide leave gaps of 20 and end 350 from
    // the middle, inside the panel's half width of 390.
    const float x = (static_cast<float>(i) - 1.0f) * 240.0f;
    Image& face = ui::createFlatPanel(card, o.name, ui::Placement::anchored({0.5f, 0.0f}, {x, 34}, {220, 240}),
                                      {.colour = palette::hud::kHudBack, .cornerRadius = 22});
    Transform& f = face.transform();
    if (o.left != o.right) {
      createIcon(f, "Picture Left", ui::Placement::anchored({0.5f, 1.0f}, {-44, -28}, {84, 120}), o.left);
      createIcon(f, "Picture Right", ui::Placement::anchored({0.5f, 1.0f}, {44, -28}, {84, 120}), o.right);
    } else {
      createIcon(f, "Picture", ui::Placement::anchored({0.5f, 1.0f}, {0, -20}, {140, 140}), o.left);
    }
    ui::createText(f, "Caption", ui::Placement::anchored({0.5f, 0.0f}, {0, 16}, {200, 48}),
                   {.text = o.caption, .fontSize = 28, .style = FontStyle::Bold});
    face.gameObject().addComponent<Button>().onClick.add(chooser, o.choose);
  }
  return chooser;
}

}  // namespace bl::content
