// The level's interface around the advert banners: at 16:9, 4:3 and 21:9, in every state of a level, no control a
// finger could press lies under a banner that shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsUtility.h"
#include "level/BannerClearance.h"
#include "platform/adservice/AdOverlay.h"
#include "platform/adservice/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "vehicle/DashBoardControls.h"

namespace bl::test {
namespace {

// Drops each URL it is given, so an advert pressed in a test opens nothing.
class NoLinks final : public LinkHandler {
 public:
  void openURL(std::string_view /*url*/) override {}
};

// The parameter is the screen size in pixels. It reaches the scene fixture as the headless screen
// size, so each rectangle below is measured at that aspect.
class HudBannerLayoutTest : public GameplaySceneFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  // GetParam() is static and set before the fixture is constructed, so the base initialiser can
  // read it. The service joins the engine before AdsUtility is attached to it, and the overlay
  // exists before the banners are asked for; the second of running lets the service and overlay
  // update.
  HudBannerLayoutTest() : GameplaySceneFixture(UiSettings{.headlessScreenSize = GetParam()}) {
    engine.addSystem(ads);
    engine.services().provide<AdService>(&ads);
    attachment = AdsUtility::attach(ads, links,
                                    {.packageIdentifier = "test", .productName = "Busline", .platformName = "Linux"});
    overlay = &AdOverlay::create(engine);
    ads.initialize(true);
    AdsUtility::initBannerObjects();
    runFor(1.0);
  }
  // The members of this class die before the inherited engine, so the scenes go first, then the
  // attachment, and the engine lets go of the service last, while all three still exist.
  ~HudBannerLayoutTest() override {
    engine.scenes().unloadAll();
    attachment = {};
    engine.removeSystem(ads);
  }

  struct Shown {
    std::string name;
    Rect rect;
  };
  // A banner that is missing or inactive is left out, so the result may be empty; callers have to
  // check that.
  std::vector<Shown> shownBanners() const {
    std::vector<Shown> shown;
    for (const char* name : {"Strip", "Rectangle"}) {
      const Transform* banner = overlay->transform().find(name);
      if (banner != nullptr && banner->gameObject().activeInHierarchy()) {
        shown.push_back({name, banner->gameObject().getComponent<RectTransform>()->screenRect()});
      }
    }
    return shown;
  }

  // Every control of the level's canvas that a finger could reach now, were no banner over it: showing, and the
  // topmost widget at its centre apart from the adverts.
  std::vector<const GameObject*> reachableControls() {
    // With the overlay on, a banner above a control would take the raycast and the control would
    // drop out of the list, hiding the very overlap the test looks for. It must be switched on
    // again before returning.
    overlay->gameObject().setActive(false);
    std::vector<const GameObject*> controls;
    std::vector<Button*> buttons;
    level().hud.Canvas->getComponentsInChildren(buttons);
    std::vector<EventTrigger*> holds;
    level().hud.Canvas->getComponentsInChildren(holds);
    std::vector<const GameObject*> candidates;
    // Plain buttons and press-and-hold controls are gathered alike. An object with both components
    // is listed twice, which only repeats its check.
    for (const Button* b : buttons) candidates.push_back(&b->gameObject());
    for (const EventTrigger* t : holds) candidates.push_back(&t->gameObject());
    for (const GameObject* control : candidates) {
      if (!control->activeInHierarchy()) continue;
      const auto* rect = control->getComponent<RectTransform>();
      const GameObject* hit = ui.raycast(rect->screenCenter());
      // The ray may stop at a child of the control, such as its label, which still counts. A
      // control whose centre lies behind another widget, such as an open dialog, is left out.
      if (hit != nullptr && (hit == control || hit->transform().isChildOf(control->transform()))) {
        controls.push_back(control);
      }
    }
    overlay->gameObject().setActive(true);
    return controls;
  }

  // Checks the level as it stands and leaves its state alone, so calls can follow each step of a
  // run; the state name appears in failure messages.
  void expectNoControlUnderABanner(const char* state) {
    SCOPED_TRACE(state);
    runFor(0.5);  // the service shows what was asked at its next update, the overlay mirrors it
    const std::vector<Shown> banners = shownBanners();
    // An empty list of banners or controls would let the loops below pass without comparing
    // anything, so both lists must hold something.
    EXPECT_FALSE(banners.empty()) << "a banner should show";
    const std::vector<const GameObject*> controls = reachableControls();
    EXPECT_FALSE(controls.empty());
    for (const GameObject* control : controls) {
      const Rect r = control->getComponent<RectTransform>()->screenRect();
      for (const Shown& banner : banners) {
        // The whole rectangles are compared, not just centres: a control with only its edge under
        // a banner fails too.
        EXPECT_TRUE(Rect::intersect(r, banner.rect).empty()) << control->transform().parent()->gameObject().name()
                                                             << "/" << control->name() << " under the " << banner.name;
      }
    }
  }

  // Declared before the attachment made from them, so the service and link handler outlive it.
  AdService ads;
  NoLinks links;
  AdsUtility::Attachment attachment;
  AdOverlay* overlay = nullptr;
};

TEST_P(HudBannerLayoutTest, NoControlLiesUnderAShownBannerInAnyStateOfALevel) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  expectNoControlUnderABanner("objective");
  click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
  click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, "");
  expectNoControlUnderABanner("driving");
  // Two presses, each checked, so the layout after the second is covered as well as the one after
  // the first.
  for (int scheme = 0; scheme < 2; ++scheme) {
    g.ControlSelectedButtonClicked();
    expectNoControlUnderABanner("the other control scheme");
  }
  g.GearButtonClicked();
  expectNoControlUnderABanner("reversing");
  g.pauseButtonClicked();
  expectNoControlUnderABanner("paused");
  g.resumeButtonClicked();
  expectNoControlUnderABanner("resumed");
  g.GameOver();
  runFor(3.0);
  expectNoControlUnderABanner("failed");

  // The first run ended in failure, so completion needs a fresh entry. From here the script is
  // fetched through level() again, as g was taken from the earlier entry.
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  click(*level().dialogs.ObjectiveDialog, "Card/OK Button");
  level().GameComplete();
  runFor(3.0);
  expectNoControlUnderABanner("completed");
  level().pauseButtonClicked();
  expectNoControlUnderABanner("paused over the complete dialog");
}

// The minimap is read at a glance while driving: no control may sit on it at any aspect.
TEST_P(HudBannerLayoutTest, NoControlCoversTheMinimapWhileDriving) {
  ASSERT_TRUE(enter({.chapter = 0, .level = 2, .vehicle = 1}).ok());
  GameplayScript& g = level();
  click(*g.dialogs.ObjectiveDialog, "Card/OK Button");
  click(*engine.findObjectOfType<DashBoardControls>()->engineStarUi, "");
  runFor(0.5);
  const Transform* map = g.hud.Canvas->transform().find("Minimap");
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->gameObject().activeInHierarchy());
  const Rect mapRect = map->gameObject().getComponent<RectTransform>()->screenRect();
  // The map's own rectangle is the target here, so the banners play no part: they are hidden while
  // the controls are collected.
  const std::vector<const GameObject*> controls = reachableControls();
  EXPECT_FALSE(controls.empty());
  for (const GameObject* control : controls) {
    const Rect r = control->getComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(Rect::intersect(r, mapRect).empty())
        << control->transform().parent()->gameObject().name() << "/" << control->name() << " covers the minimap";
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, HudBannerLayoutTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(960, 720), glm::ivec2(1680, 720)),
                         [](const auto& info) {
                           // The height is 720 in each size, so the width alone picks the name:
                           // 1680 / 720 is 21:9. A further size needs its own branch, or it would
                           // repeat the last name, and googletest wants unique ones.
                           const glm::ivec2 s = info.param;
                           return s.x == 1280  ? std::string("Wide16x9")
                                  : s.x == 960 ? std::string("Classic4x3")
                                               : std::string("Ultrawide21x9");
                         });

}  // namespace
}  // namespace bl::test
