/*
 * Writes the level's time limit to the clock text each time it changes, until the level starts. It
 * reads the limit from the running GameplayScript and uses that class's own formatting, so the
 * text looks the same when the level takes the clock over.
 */
#include "level/ClockPreview.h"

#include "level/GameplayScript.h"
#include "platform/ui/Text.h"

namespace bl {

void ClockPreview::onUpdate() {
  const GameplayScript* level = GameplayScript::gsh.get();
  if (level == nullptr || level->IsGameStarted || level->isGameComplete || !level->hud.TimeText) return;
  if (level->totalTime == shown_) return;
  // Remembered only once a text was there to write to, so a clock that turns up later still gets
  // the limit.
  shown_ = level->totalTime;
  level->hud.TimeText->setText(GameplayScript::ToMinuteSeconds(shown_));
}

}  // namespace bl
