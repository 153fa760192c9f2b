/*
 * Each update turns on the table at the index of the menu's shown vehicle and turns off the
 * others, squaring up each table as it stops.
 */
#include "content/menu/ShowroomTurntable.h"

#include "menus/MainMenuScript.h"
#include "platform/core/Transform.h"
#include "vehicle/RotateCar.h"

namespace bl::content::menu {

void ShowroomTurntable::onUpdate() {
  const MainMenuScript* script = menu.get();
  // Vehicle 3 gives index 2; without a menu, -1 matches no table.
  const int shown = script != nullptr ? script->shownVehicle() - 1 : -1;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    RotateCar* table = tables[i].get();
    if (table == nullptr) continue;
    const bool turning = static_cast<int>(i) == shown;
    if (table->enabled() == turning) continue;
    table->setEnabled(turning);
    if (!turning) table->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

}  // namespace bl::content::menu
