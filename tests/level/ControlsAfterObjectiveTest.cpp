// The objective dialog that a mission's scene opens brings the driving controls back when it is confirmed, once the
// engine runs; before the engine starts, confirming leaves them to the engine's start button.

#include <gtest/gtest.h>

#include "level/ControlsAfterObjective.h"
#include "tests/support/LevelFixture.h"

namespace bl::test {
namespace {

class ControlsAfterObjectiveTest : public LevelFixture {};

TEST_F(ControlsAfterObjectiveTest, ConfirmingAMissionsObjectiveShowsTheControlsOnlyOnceTheEngineRuns) {
  startLevel();
  GameObject& start = engine.createObject("Engine start button");
  auto& back = engine.createObject("Controls back").addComponent<ControlsAfterObjective>();
  back.engineStart = &start;
  struct Case {
    bool engineRunning;
    bool shownAfter;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.engineRunning);
    start.setActive(!c.engineRunning);
    // A scene hides the controls and opens the objective; the player confirms it.
    level->HideControls();
    level->ShowObjectiveDialog();
    confirmObjective();
    back.confirmed();
    EXPECT_EQ(active(level->hud.controls[0]), c.shownAfter);
    EXPECT_EQ(active(level->hud.remainingControls[0]), c.shownAfter);
  }
}

}  // namespace
}  // namespace bl::test
