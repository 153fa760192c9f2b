/*
 * Keeps menu labels in step with the game by polling: the nameplate and chapter title compare the
 * current number with the last one written and touch the text only on a change, while chapter
 * progress is read once per enable.
 */
#include "content/menu/MenuWidgets.h"

#include <algorithm>

#include "content/menu/GarageCatalogue.h"
#include "menus/MainMenuScript.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl::content::menu {

void GarageNameplate::onEnable() {
  shown_ = -1;
  refresh();
}

void GarageNameplate::onUpdate() { refresh(); }

void GarageNameplate::refresh() {
  const int n = menu ? menu->shownVehicle() : 0;
  // shown_ is updated only past this check, so a missing label is tried again on the next update.
  if (n == shown_ || !label) return;
  shown_ = n;
  if (n < 1 || n > static_cast<int>(kGarageVehicles.size())) {
    label->setText("Tap the arrows to browse");
  } else {
    label->setText(std::to_string(n) + " / " + std::to_string(kGarageVehicles.size()) + "  \u00B7  " +
                   std::string(garageVehicle(n).name));
  }
}

void ChapterTitle::onEnable() {
  shown_ = -1;
  refresh();
}

void ChapterTitle::onUpdate() { refresh(); }

void ChapterTitle::refresh() {
  const int chapter = GameConstant::currentChapter;
  if (chapter == shown_ || !label) return;
  shown_ = chapter;
  // An out-of-range chapter falls back to the first title, or to empty text when there are none.
  label->setText(chapter >= 0 && static_cast<std::size_t>(chapter) < titles.size()
                     ? titles[static_cast<std::size_t>(chapter)]
                 : titles.empty() ? std::string()
                                  : titles.front());
}

void ChapterProgress::onEnable() {
  if (!label) return;
  // A stored 0 still reads as 1 and a stored 14 of 10 as 10; levels must be at least 1 or the
  // clamp's bounds cross.
  const int open = std::clamp(
      engine().services().require<Store>().getInt(keys::unlockLevelsKey(chapter), keys::kUnlockLevelsDefault), 1,
      levels);
  label->setText(std::to_string(open) + " of " + std::to_string(levels) + " levels open");
}

}  // namespace bl::content::menu
