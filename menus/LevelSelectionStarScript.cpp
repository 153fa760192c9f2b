/*
 * Reads the unlocked count once at start, hides the holders past it, then lights stars level by
 * level from the store. Images are only switched on here, so they have to start disabled.
 */
#include "menus/LevelSelectionStarScript.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "state/PrefKeys.h"

namespace bl {

void LevelSelectionStarScript::onStart() {
  Store& store = menus_detail::store(engine());
  UnlockedLevels = store.getInt(keys::kLevelsUnlocked, keys::kLevelsUnlockedDefault);
  if (UnlockedLevels < 0) {
    log::warn("level stars: \"Levels Unlocked\" is {}; 1 is used", UnlockedLevels);
    UnlockedLevels = keys::kLevelsUnlockedDefault;
  }

  // With 3 unlocked levels, indexes 3 to 9 are hidden, or fewer if the list is shorter. From 10
  // upwards nothing is hidden.
  if (UnlockedLevels <= kListedLevels - 1) {
    for (int i = UnlockedLevels; i < kListedLevels && static_cast<std::size_t>(i) < Stars.size(); ++i) {
      menus_detail::setActive(Stars[static_cast<std::size_t>(i)], false);
    }
  }

  for (int i = 0; i < UnlockedLevels; ++i) {
    if (static_cast<std::size_t>(i) >= Stars.size()) {
      log::warn("level stars: {} levels unlocked, but the list has {} star holders", UnlockedLevels, Stars.size());
      break;
    }
    const int earned = store.getInt(keys::sceneStarsKey(i + 1), keys::kSceneStarsDefault);
    const GameObject* holder = Stars[static_cast<std::size_t>(i)].get();
    if (holder == nullptr || earned < 1 || earned > 3) continue;
    // Counting starts at 1 because child 0 is not a star. A holder with too few children lights
    // only those it has.
    for (int star = 1; star <= earned && static_cast<std::size_t>(star) < holder->transform().childCount(); ++star) {
      if (Image* image = holder->transform().child(static_cast<std::size_t>(star)).gameObject().getComponent<Image>()) {
        image->setEnabled(true);
      }
    }
  }
}

}  // namespace bl
