/*
 * Polls the shown vehicle every frame but rewrites the label only when the number differs from the
 * last one drawn.
 */
#include "menus/GarageNameplate.h"

#include "menus/MainMenuScript.h"
#include "platform/ui/Text.h"

namespace bl {

void GarageNameplate::onEnable() {
  // -1 differs from the 0 used without a menu, forcing a redraw.
  shown_ = -1;
  refresh();
}

void GarageNameplate::onUpdate() { refresh(); }

void GarageNameplate::refresh() {
  const int n = menu ? menu->shownVehicle() : 0;
  if (n == shown_ || !label) return;
  shown_ = n;
  if (n < 1 || n > static_cast<int>(names.size())) {
    label->setText("Tap the arrows to browse");
  } else {
    label->setText(std::to_string(n) + " / " + std::to_string(names.size()) + "  \u00B7  " +
                   names[static_cast<std::size_t>(n - 1)]);
  }
}

}  // namespace bl
