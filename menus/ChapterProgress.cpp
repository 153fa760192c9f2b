#include "menus/ChapterProgress.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"

namespace bl {

void ChapterProgress::onEnable() {
  if (!label) return;
  const int open = std::clamp(
      engine().services().require<Store>().getInt(keys::unlockLevelsKey(chapter), keys::kUnlockLevelsDefault), 1,
      levels);
  label->setText(std::to_string(open) + " of " + std::to_string(levels) + " levels open");
}

}  // namespace bl
