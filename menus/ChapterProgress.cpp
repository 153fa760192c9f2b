/*
 * Fills a chapter card's two labels from the store whenever the component is enabled; each label
 * is optional by itself, so a card may show stars without the level count.
 */
#include "menus/ChapterProgress.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"
#include "state/Stars.h"

namespace bl {

void ChapterProgress::onEnable() {
  const Store& store = engine().services().require<Store>();
  if (starsLabel) {
    starsLabel->setText(std::to_string(stars::chapterTotal(store, chapter, levels)) + " / " +
                        std::to_string(levels * stars::kMost));
  }
  if (!label) return;
  // levels must be at least 1, or the clamp's bounds cross. With 10 levels, a stored 14 shows as
  // 10.
  const int open = std::clamp(store.getInt(keys::unlockLevelsKey(chapter), keys::kUnlockLevelsDefault), 1, levels);
  label->setText(std::to_string(open) + " of " + std::to_string(levels) + " levels open");
}

}  // namespace bl
