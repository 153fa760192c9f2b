/*
 * Checks where RectTransform and Canvas put rectangles, in screen coordinates with y up. The tests
 * build elements under the fixture's canvas, set anchors, pivot, size and position, and compare
 * the result with numbers worked out by hand. Without an overlay target those numbers assume a
 * 1280 x 720 screen at scale 1. Tests that need another size hand the engine a FakeOverlayTarget
 * of their own and provide nullptr at the end, because the target is a local that the engine must
 * not go on using.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/UiFixture.h"

namespace bl {
namespace {

class LayoutTest : public test::UiFixture {};

// Compares field by field, so a failure names both the side that is off and, through what, the
// table row it came from.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;
  };
  // Against 1280 x 720 the scale is the width ratio at match 0 and the height ratio at match 1:
  // 2400 x 1080 gives 2400 / 1280 = 1.875 or 1080 / 720 = 1.5. In between, the logarithms are
  // mixed: ratios 2 and 1 at 0.5 give the square root of 2, where a plain average would give 1.5.
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1.0f},     {{1920, 1080}, 0.0f, 1.5f},
      {{1920, 1080}, 1.0f, 1.5f},    {{2400, 1080}, 0.0f, 1.875f},  // a long phone, matching width
      {{2400, 1080}, 1.0f, 1.5f},                                   // matching height: more room across
      {{2560, 720}, 0.5f, 1.41421f},                                // twice as wide: half way in log space
  };
  for (const Case& c : cases) {
    test::FakeOverlayTarget target;
    target.size = c.screen;
    useOverlay(target);
    makeCanvas();
    auto& canvasComponent = *canvas->getComponent<Canvas>();
    canvasComponent.setMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvasComponent.scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    const Rect root = canvasComponent.rootLayout().rect;
    // The root rectangle is in canvas units, so the scale brings it back to pixels: 2400 pixels at
    // 1.5 are 1600 units. The tolerance is wide because 1.41421 is rounded, which alone costs
    // about 0.006 over 2560 pixels.
    EXPECT_NEAR(root.width * c.scale, static_cast<float>(c.screen.x), 1e-2f);
    engine.services().provide<OverlayTarget>(nullptr);
  }
}

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectangleOnScreen) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;
  };
  // The size is the span between the anchors plus sizeDelta, and the pivot lands at the anchor
  // point plus position. With the margin, 1280 - 40 = 1240 wide around the centre starts at x 20.
  // In the top-right case the pivot is at (1270, 710), and taking off 200 x 100 gives (1070, 610).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {"top-right corner, pivot at its own corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {200, 100},
       {1070, 610, 200, 100}},
      {"bottom-left, pivot centred", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {0, 0, 200, 100}},
      {"stretched full screen with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1240, 680}},
      {"stretched across the top, 80 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
  };
  makeCanvas();
  for (const Case& c : cases) {
    GameObject& o = element(c.what, {0, 0}, {0, 0});
    auto& rect = *o.getComponent<RectTransform>();
    rect.setAnchors(c.anchorMin, c.anchorMax);
    rect.setPivot(c.pivot);
    rect.setSizeDelta(c.sizeDelta);
    rect.setAnchoredPosition(c.position);
    expectRect(rect.screenRect(), c.screen, c.what);
    // Reading the position back guards the round trip through the stored local position.
    EXPECT_NEAR(rect.anchoredPosition().x, c.position.x, 1e-3f) << c.what;
  }
}

TEST_F(LayoutTest, LocalPositionAndAnchoredPositionStayOneAndTheSame) {
  makeCanvas();
  GameObject& o = element("Bar", {0, 0}, {100, 20});
  auto& rect = *o.getComponent<RectTransform>();
  rect.setAnchors({0, 0}, {0, 0});  // the anchor point is the canvas's bottom-left, (-640, -360) from its centre
  rect.setAnchoredPosition({30, 40});
  // The anchor point plus the offset: -640 + 30 and -360 + 40.
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(-610, -320, 0));
  // A tween or game code moving the transform reads back as the anchored position.
  o.transform().setLocalPosition({-600, -300, 0});
  EXPECT_EQ(rect.anchoredPosition(), glm::vec2(40, 60));
  // The canvas's bottom-left is the screen's origin at scale 1 and the pivot is central, so here
  // the anchored position is also the screen centre.
  EXPECT_EQ(rect.screenCenter(), glm::vec2(40, 60));
}

TEST_F(LayoutTest, ResizedParentKeepsAnchoredPositionsOfItsChildren) {
  makeCanvas();
  GameObject& panel = element("Panel", {0, 0}, {400, 300});
  GameObject& close = element("Close", {0, 0}, {40, 40}, &panel);
  auto& closeRect = *close.getComponent<RectTransform>();
  closeRect.setAnchors({1, 1}, {1, 1});
  closeRect.setPivot({1, 1});
  closeRect.setAnchoredPosition({-8, -8});
  // The panel's top-right corner is its centre (640, 360) plus half its size, and the button's own
  // corner sits 8 inside it.
  ASSERT_EQ(closeRect.screenRect().max(), glm::vec2(640 + 200 - 8, 360 + 150 - 8));
  // The panel grows about its centre, so its corner moves by (100, 100) and the child's local
  // position has to follow for the anchored one to stay. No frame runs before the reads, so the
  // new size must count at once.
  panel.getComponent<RectTransform>()->setSizeDelta({600, 500});
  EXPECT_EQ(closeRect.anchoredPosition(), glm::vec2(-8, -8));
  EXPECT_EQ(closeRect.screenRect().max(), glm::vec2(640 + 300 - 8, 360 + 250 - 8)) << "still in the top-right corner";

  // The same for a window resize, which changes the canvas under everything.
  test::FakeOverlayTarget target;
  target.size = {1920, 1080};
  useOverlay(target);
  const float s = 1.5f;
  // The margin of 8 scales with everything else: 960 + 1.5 * 292 = 1398 across and 540 + 1.5 * 242
  // = 903 up.
  EXPECT_EQ(closeRect.screenRect().max(), glm::vec2(960 + s * (300 - 8), 540 + s * (250 - 8)));
  engine.services().provide<OverlayTarget>(nullptr);
}

// Anchoring reads only rectangles (rectOf); drawing reads whole layouts (layoutOf): through stretched panels, a
// group without a RectTransform and window resizes, both see the same rectangle of every node.
TEST_F(LayoutTest, AnchoringSeesTheRectanglesTheLayoutHas) {
  makeCanvas();
  GameObject& panel = element("Panel", {30, -20}, {-100, -60});
  panel.getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
  // Made through the scene rather than element(), so it has a plain transform. Its children still
  // need a parent rectangle to anchor to.
  GameObject& group = engine.activeScene().createObject("Group", &panel.transform());
  group.transform().setLocalScale({1.5f, 0.5f, 1.0f});
  group.transform().setLocalEulerAngles({0, 0, 30});
  GameObject& bar = element("Bar", {0, 12}, {-20, 40}, &group);
  bar.getComponent<RectTransform>()->setAnchors({0, 1}, {1, 1});
  GameObject& mark = element("Mark", {-6, 3}, {16, 16}, &bar);
  mark.getComponent<RectTransform>()->setAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
  test::FakeOverlayTarget target;
  // The first two sizes share one aspect ratio and differ only in scale. The third is wider, so
  // the canvas's own rectangle changes in units and the stretched elements change size with it.
  for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(2400, 1080)}) {
    target.size = screen;
    useOverlay(target);
    for (const GameObject* node : {canvas.get(), &panel, &group, &bar, &mark}) {
      const Rect expected = ui_detail::layoutOf(node->transform()).rect;
      const Rect seen = ui_detail::rectOf(node->transform());
      // Compared exactly, without a tolerance: both paths must arrive at the same floats.
      EXPECT_EQ(seen.min(), expected.min()) << node->name() << " at " << screen.x << "x" << screen.y;
      EXPECT_EQ(seen.size(), expected.size()) << node->name() << " at " << screen.x << "x" << screen.y;
    }
    // Placing by anchors after a resize lands where the whole layout puts it.
    mark.getComponent<RectTransform>()->setAnchoredPosition({-6, 3});
    EXPECT_EQ(mark.getComponent<RectTransform>()->anchoredPosition(), glm::vec2(-6, 3));
  }
  engine.services().provide<OverlayTarget>(nullptr);
}

TEST_F(LayoutTest, WorldCornersFollowRotationAndScaleInTheirOrder) {
  makeCanvas();
  GameObject& o = element("Wheel", {0, 0}, {200, 100});
  o.transform().setLocalScale({2, 1, 0});  // a zero depth scale must not break the 2D layout
  o.transform().setLocalEulerAngles({0, 0, 90});
  const auto corners = o.getComponent<RectTransform>()->worldCorners();
  // Unrotated the 400 x 100 rectangle's corners go bottom-left, top-left, top-right, bottom-right; turned a quarter
  // anticlockwise, bottom-left lands at the bottom-right.
  const glm::vec2 expected[4] = {
      {640 + 50, 360 - 200}, {640 - 50, 360 - 200}, {640 - 50, 360 + 200}, {640 + 50, 360 + 200}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << "corner " << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << "corner " << i;
  }
  // Inside only because the turned rectangle reaches 200 above its centre; unrotated it would
  // reach 50.
  EXPECT_TRUE(o.getComponent<RectTransform>()->containsScreenPoint({640, 360 + 190}));
  // Scaled to nothing, the rectangle has no area and its transform no inverse, so even its centre
  // must count as outside.
  o.transform().setLocalScale({0, 0, 1});
  EXPECT_FALSE(o.getComponent<RectTransform>()->containsScreenPoint({640, 360}));
}

}  // namespace
}  // namespace bl
