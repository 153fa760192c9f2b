// The clock shows the level's time limit while the objective waits, and is left to the level once it runs.

#include <gtest/gtest.h>

#include "level/ClockPreview.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

class ClockPreviewTest : public LevelFixture {};

TEST_F(ClockPreviewTest, ShowsTheTimeLimitBeforeTheObjectiveIsConfirmedThenTheRunningClock) {
  setup.timeLimit = 130.0f;
  startLevel();
  level->hud.TimeText->setText("");
  engine.createObject("Clock Preview").addComponent<ClockPreview>();
  runFor(2.0);
  EXPECT_EQ(level->hud.TimeText->text(), "2 : 10") << "the whole limit, not counting down";
  // A limit changed while waiting (a time offer) shows too.
  level->totalTime = 95.0f;
  runFrames(1);
  EXPECT_EQ(level->hud.TimeText->text(), "1 : 35");

  confirmObjective();
  runFor(3.0);
  EXPECT_EQ(level->hud.TimeText->text(), GameplayScript::ToMinuteSeconds(level->totalTime));
  EXPECT_LT(level->totalTime, 93.0f) << "the level's own clock runs";
}

}  // namespace
}  // namespace bl::test
