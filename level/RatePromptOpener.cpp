/*
 * Waits, frame by frame, until the complete dialog has settled, then opens the rating prompt once;
 * done_ ends the work for good.
 */
#include "level/RatePromptOpener.h"

#include <algorithm>

#include "level/GameplayScript.h"
#include "platform/core/Time.h"

namespace bl {

void RatePromptOpener::onUpdate() {
  GameplayScript* level = GameplayScript::gsh.get();
  if (done_ || level == nullptr || !level->dialogs.LevelCompleteDialog || !level->dialogs.RateUsDialogue) return;
  // A count-up that starts during the wait restarts the full delay.
  if (!level->dialogs.LevelCompleteDialog->activeInHierarchy() || level->pendingCountUps() > 0) {
    waited_ = 0.0f;
    return;
  }
  if (std::find(levels.begin(), levels.end(), level->levelNumber) == levels.end()) {
    done_ = true;
    return;
  }
  waited_ += time().deltaTime();
  if (waited_ < delaySeconds) return;
  done_ = true;
  level->dialogs.RateUsDialogue->setActive(true);
}

}  // namespace bl
