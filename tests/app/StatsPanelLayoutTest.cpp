// The stats panel (F3) over a level being driven: at desktop and phone sizes it covers nothing of the HUD.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StatsOverlay.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "vehicle/DashBoardControls.h"

namespace bl::test {
namespace {

// Runs each test once per screen size; the parameter is already set when the constructor runs, so
// the fixture can build its UI at that size.
class StatsPanelLayoutTest : public GameplaySceneFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  StatsPanelLayoutTest() : GameplaySceneFixture(UiSettings{.headlessScreenSize = GetParam()}) {}

  // Whether anything of the graphic shows: it and every canvas group above it have some opacity.
  static bool shows(const Graphic& g) {
    if (!g.isActiveAndEnabled() || g.opacity() <= 0.0f) return false;
    // Starts at the graphic's own object, so a group beside the graphic counts as well as those on
    // its ancestors.
    for (const Transform* t = &g.transform(); t != nullptr; t = t->parent()) {
      const auto* group = t->gameObject().getComponent<CanvasGroup>();
      if (group != nullptr && group->alpha() <= 0.0f) return false;
    }
    return true;
  }

  void expectPanelClearOfTheHud(const char* state) {
    SCOPED_TRACE(state);
    runFor(0.5);
    const glm::vec2 screen(GetParam());
    // This rectangle measures y down from the top, so it is flipped below before the comparison.
    // On a screen 720 high, a panel at y 10 with height 100 would get y = 720 - 110 = 610.
    const Rect p = app::StatsOverlay::panelRect(screen);
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x + p.width, screen.x);
    // The HUD's rectangles are in screen space, +Y up.
    const Rect panel{p.x, screen.y - (p.y + p.height), p.width, p.height};
    std::vector<Graphic*> graphics;
    level().hud.Canvas->getComponentsInChildren(graphics);
    int shown = 0;
    for (const Graphic* g : graphics) {
      if (!shows(*g)) continue;
      ++shown;
      const Rect r = g->gameObject().getComponent<RectTransform>()->screenRect();
      EXPECT_TRUE(Rect::intersect(r, panel).empty())
          << g->transform().parent()->gameObject().name() << "/" << g->gameObject().name() << " under the panel";
    }
    // Without a minimum count, a hidden or empty HUD would pass the overlap check with nothing
    // compared.
    EXPECT_GT(shown, 20) << "the HUD shows";
  }
};

TEST_P(StatsPanelLayoutTest, CoversNoPartOfTheHudWhileDriving) {
  for (const int levelNumber : {1, 2}) {
    ASSERT_TRUE(enter({.chapter = 0, .level = levelNumber, .vehicle = 1}).ok());
    // The objective dialog is dismissed and the engine started before measuring, so that the HUD
    // is checked in its driving state.
    click(*level().dialogs.ObjectiveDialog, "Card/OK Button");
    click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, "");
    expectPanelClearOfTheHud(levelNumber == 1 ? "level 1, driving" : "level 2, driving");
    // Changes gear without leaving the level, so the same check covers the controls as they are in
    // reverse.
    level().GearButtonClicked();
    expectPanelClearOfTheHud("reversing");
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StatsPanelLayoutTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(1024, 768),
                                           glm::ivec2(2400, 1080), glm::ivec2(1600, 720), glm::ivec2(2048, 1536)),
                         [](const auto& info) {
                           // GoogleTest allows just letters, digits and underscores in these
                           // names, hence the x in 1280x720.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace bl::test
