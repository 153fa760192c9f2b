/*
 * The tests lay out widgets on a canvas, run a frame and inspect the overlay list that the UI
 * hands to a fake render target. Covered area and bounds are computed from the triangles, and
 * texels are looked up in the textures the target has recorded. This checks fills, slicing, text,
 * batching and clipping without a GPU. The last tests cover immediate-mode drawers, which take
 * part in a frame for as long as their connection lives.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SpriteRaster.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace bl {
namespace {

class DrawingTest : public test::UiFixture {
 protected:
  test::FakeOverlayTarget target;

  DrawingTest() { useOverlay(target); }

  // One frame's overlay, as the renderer would see it before clearing it.
  const OverlayList& drawFrame() {
    // Without clearing, the list could still hold what earlier frames drew. The returned reference
    // is to the target's own list, so the next call changes what an earlier caller still holds.
    target.list.clear();
    runFrames(1);
    return target.list;
  }

  // Sums the triangle areas as half the cross product of two edges. The absolute value makes the
  // winding irrelevant, and overlapping triangles count twice, so an exact total also rules out
  // overlaps.
  static float area(const OverlayList& list) {
    float total = 0.0f;
    // Written as i + 2 < size because size - 2 would wrap around on an empty list, the size being
    // unsigned.
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
      const glm::vec2 a = list.vertices[list.indices[i]].position;
      const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
      const glm::vec2 c = list.vertices[list.indices[i + 2]].position;
      total += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return total;
  }
  // Goes over the vertices, whether or not an index uses them. With an empty list the limits stay
  // inverted, so the result only means something when something was drawn.
  static Rect bounds(const OverlayList& list) {
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(-std::numeric_limits<float>::max());
    for (const OverlayVertex& v : list.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return Rect::fromMinMax(lo, hi);
  }
};

// An icon is painted when the UI first needs its pixels (drawing it), once, and the same as one painted at once.
TEST_F(DrawingTest, APaintedSpriteIsPaintedOnceWhenFirstDrawn) {
  auto paintDisc = [] {
    Raster r(32);
    // The function is a signed distance, negative inside the disc: the centre gives -0.8 and a
    // point 0.8 away gives 0.
    r.add([](glm::vec2 p) { return glm::length(p) - 0.8f; });
    return r;
  };
  int paints = 0;
  // The size is passed separately from the paint function, so layout can ask for the native size
  // without painting. The counter shows when painting really happens.
  const auto painted = std::make_shared<const Sprite>(32, 32, [&] {
    ++paints;
    return paintDisc().rgba();
  });
  makeCanvas();
  imageElement("Icon", {0, 0}, {64, 64}).setSprite(painted);
  EXPECT_EQ(painted->nativeSize(), glm::vec2(32, 32));
  EXPECT_EQ(paints, 0) << "laid out, not yet drawn";
  drawFrame();
  EXPECT_EQ(paints, 1);
  drawFrame();
  EXPECT_EQ(paints, 1);
  // The expected pixels come from a second raster built the same way, so painting late must not
  // change the result.
  EXPECT_EQ(painted->pixels(), paintDisc().sprite()->pixels());
}

TEST_F(DrawingTest, FillAmountIsClampedToZeroToOne) {
  makeCanvas();
  Image& gauge = imageElement("Fuel", {0, 0}, {100, 10});
  // NaN needs a row of its own: comparisons with it are false, so a plain std::clamp would hand it
  // back unchanged.
  const struct {
    float given, kept;
  } cases[] = {{-2.0f, 0.0f},
               {0.0f, 0.0f},
               {0.25f, 0.25f},
               {1.0f, 1.0f},
               {1.3f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& c : cases) {
    gauge.setFillAmount(c.given);
    EXPECT_EQ(gauge.fillAmount(), c.kept) << "given " << c.given;
  }
}

TEST_F(DrawingTest, FilledImagesDrawOnlyTheirShare) {
  struct Case {
    const char* what;
    FillMethod method;
    FillOrigin origin;
    float amount;
    Rect expectedBounds;  // overlay pixels, +Y down; the image covers x 540..740, y 310..410
  };
  // A quarter of 200 is 50 pixels, starting at 540 from the left or at 740 - 50 = 690 from the
  // right. In height, 0.3 of 100 is 30 pixels, which from the bottom starts at 410 - 30 = 380. The
  // last row has its amount of 7 limited to a full image.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, FillOrigin::Left, 0.25f, {540, 310, 50, 100}},
      {"horizontal from the right", FillMethod::Horizontal, FillOrigin::Right, 0.25f, {690, 310, 50, 100}},
      {"vertical from the bottom", FillMethod::Vertical, FillOrigin::Bottom, 0.3f, {540, 380, 200, 30}},
      {"vertical from the top", FillMethod::Vertical, FillOrigin::Top, 0.3f, {540, 310, 200, 30}},
      {"overfilled horizontal", FillMethod::Horizontal, FillOrigin::Left, 7.0f, {540, 310, 200, 100}},
  };
  for (const Case& c : cases) {
    // The expected bounds only hold if nothing of the previous case is drawn, so each case starts
    // from a new canvas.
    makeCanvas();
    Image& image = imageElement("Gauge", {0, 0}, {200, 100});
    image.setType(ImageType::Filled);
    image.setFillMethod(c.method);
    image.setFillOrigin(c.origin);
    image.setFillAmount(c.amount);
    const OverlayList& list = drawFrame();
    const Rect b = bounds(list);
    EXPECT_NEAR(b.x, c.expectedBounds.x, 1e-3f) << c.what;
    EXPECT_NEAR(b.y, c.expectedBounds.y, 1e-3f) << c.what;
    EXPECT_NEAR(b.width, c.expectedBounds.width, 1e-3f) << c.what;
    EXPECT_NEAR(b.height, c.expectedBounds.height, 1e-3f) << c.what;
  }
}

TEST_F(DrawingTest, RadialFillSweepsItsShareOfTheArea) {
  // The sweep is even in angle, so the area share equals the fill at every eighth of a turn.
  for (const float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
    makeCanvas();
    Image& dial = imageElement("Dial", {0, 0}, {200, 100});
    dial.setType(ImageType::Filled);
    dial.setFillMethod(FillMethod::Radial360);
    dial.setFillOrigin(FillOrigin::Top);
    dial.setFillAmount(amount);
    const OverlayList& list = drawFrame();
    // An eighth has to reach the corner of the image: the triangle of centre, top middle and
    // corner is 0.5 * 100 * 50 = 2500, an eighth of 20000. The sweep is thus stretched with the
    // rectangle; 45 degrees measured in pixels would cover only 1250.
    EXPECT_NEAR(area(list), amount * 200.0f * 100.0f, 1.0f) << "fill " << amount;
    // The sweep starts straight up and turns clockwise: a quarter covers the top-right part.
    if (amount == 0.25f) {
      const Rect b = bounds(list);
      EXPECT_NEAR(b.x, 640, 1e-3f);
      EXPECT_NEAR(b.y, 310, 1e-3f);
      EXPECT_NEAR(b.width, 100, 1e-3f);
      EXPECT_NEAR(b.height, 50, 1e-3f);
    }
  }
  makeCanvas();
  Image& empty = imageElement("Empty", {0, 0}, {200, 100});
  empty.setType(ImageType::Filled);
  empty.setFillMethod(FillMethod::Radial360);
  empty.setFillAmount(0.0f);
  // An empty dial must add no triangles at all, not ones without area.
  EXPECT_TRUE(drawFrame().indices.empty());
}

TEST_F(DrawingTest, SlicedPanelKeepsItsCornersAtAnySize) {
  makeCanvas();
  Image& panel = imageElement("Panel", {0, 0}, {400, 100});
  panel.setSprite(ui.sprites().roundedRect(24));
  panel.setType(ImageType::Sliced);
  const OverlayList& list = drawFrame();
  // The edges and the middle are stretched separately from the four corners, giving a grid of
  // three by three quads with six indices each.
  ASSERT_EQ(list.indices.size(), 9u * 6u) << "nine parts";
  // The exact total shows that the nine parts neither overlap nor leave gaps.
  EXPECT_NEAR(area(list), 400.0f * 100.0f, 1e-2f);
  // The first part is the bottom-left corner: 24 x 24 pixels, with the sprite's whole corner in it.
  const OverlayVertex& bottomLeft = list.vertices[0];
  // Vertices of a quad start at the bottom left and go by way of the top left, so the third is the
  // top right. With y pointing down, the bottom one has the larger y.
  const OverlayVertex& topRight = list.vertices[2];
  EXPECT_NEAR(topRight.position.x - bottomLeft.position.x, 24.0f, 1e-3f);
  EXPECT_NEAR(bottomLeft.position.y - topRight.position.y, 24.0f, 1e-3f);
  const auto& page = target.textures.at(list.draws[0].texture);
  // The sprite sits on a larger page, so the texture coordinates are scaled by the page's width to
  // count texels.
  EXPECT_NEAR((topRight.uv.x - bottomLeft.uv.x) * static_cast<float>(page.width), 24.0f, 1e-3f)
      << "24 of the sprite's 50 texels";
  // Smaller than its corners, the panel shrinks them to fit instead of overlapping them.
  panel.gameObject().getComponent<RectTransform>()->setSizeDelta({30, 20});
  // Two corners of 24 need 48 pixels, more than either side here. Corners kept at full size would
  // overlap and push the sum above 600.
  EXPECT_NEAR(area(drawFrame()), 30.0f * 20.0f, 1e-2f);
}

TEST_F(DrawingTest, OverlayIsInPixelsFromTheTopLeftWithGroupAlphaAndColour) {
  makeCanvas();
  GameObject& corner = element("Corner", {0, 0}, {0, 0});
  auto& rect = *corner.getComponent<RectTransform>();
  // With both anchors and the pivot at zero, the rectangle starts in the screen's bottom-left
  // corner and the size delta is its whole size.
  rect.setAnchors({0, 0}, {0, 0});
  rect.setPivot({0, 0});
  rect.setSizeDelta({100, 50});
  Image& image = corner.addComponent<Image>();
  image.setColour({1.0f, 0.5f, 0.0f, 1.0f});
  corner.addComponent<CanvasGroup>().setAlpha(0.5f);
  const OverlayList& list = drawFrame();
  // The rectangle covers 0 to 50 above the bottom edge, so its top is at 720 - 50 = 670 in the
  // overlay.
  EXPECT_EQ(bounds(list), (Rect{0, 670, 100, 50})) << "the screen's bottom-left is the overlay's y = 720";
  ASSERT_FALSE(list.vertices.empty());
  // Half of 255 is 127.5, rounded to 128. The last 128 is the image's alpha of 1 times the group's
  // 0.5.
  EXPECT_EQ(list.vertices[0].colour, glm::u8vec4(255, 128, 0, 128));
  ASSERT_EQ(list.draws.size(), 1u);
  const auto& page = target.textures.at(list.draws[0].texture);
  for (std::size_t i = 0; i < 4; ++i) {
    // Truncates each corner's coordinates to the texel it falls in; the page has four bytes per
    // texel, row by row.
    const glm::ivec2 texel(list.vertices[i].uv * glm::vec2(page.width, page.height));
    const std::size_t at = (static_cast<std::size_t>(texel.y) * page.width + texel.x) * 4;
    EXPECT_EQ(glm::u8vec4(page.pixels[at], page.pixels[at + 1], page.pixels[at + 2], page.pixels[at + 3]),
              glm::u8vec4(255))
        << "no sprite: a plain white texel";
  }

  image.setEnabled(false);
  EXPECT_TRUE(drawFrame().vertices.empty());
}

TEST_F(DrawingTest, UnfilteredSpriteTextureIsUploadedOnceAndFreedWhenNobodyHoldsIt) {
  makeCanvas();
  // Lets the UI create its atlas first, so that the count below contains only textures made for
  // the sprite.
  runFrames(1);
  const int atlasPages = target.created;
  Image& a = imageElement("A", {-100, 0}, {64, 64});
  Image& b = imageElement("B", {100, 0}, {64, 64});
  // Pixel art keeps a texture of its own: the atlas filters.
  auto star = std::make_shared<Sprite>(2, 2, std::vector<std::uint8_t>(16, 255), SpriteSettings{.smooth = false});
  a.setSprite(star);
  b.setSprite(star);
  // Several frames show that the texture is made once and not once a frame or once an image.
  runFrames(10);
  EXPECT_EQ(target.created, atlasPages + 1);
  const OverlayList& list = drawFrame();
  ASSERT_EQ(list.draws.size(), 1u) << "the two images share one draw";
  // Two quads of six indices each.
  EXPECT_EQ(list.draws[0].indexCount, 12u);
  a.setSprite(nullptr);
  b.setSprite(nullptr);
  // Both images and this local pointer have to let go before nobody holds the sprite.
  star.reset();
  // A generous number of frames: the test requires the texture to be freed within them, not at a
  // particular frame.
  runFrames(300);
  EXPECT_EQ(target.destroyed, 1);
}

TEST_F(DrawingTest, TextDrawsWhiteGlyphsWithCoverageAsAlphaFromTheAtlasInsideItsRectangle) {
  makeCanvas();
  GameObject& label = element("Label", {0, 0}, {300, 40});
  auto& text = label.addComponent<Text>();
  text.setText("Bus 42");
  text.setFontSize(30);
  text.setAlignment(TextAnchor::MiddleCenter);
  const OverlayList& list = drawFrame();
  ASSERT_EQ(list.draws.size(), 1u);
  // Text uses the same four-channel page as images instead of an alpha-only texture, which is what
  // lets both share a draw.
  EXPECT_FALSE(list.draws[0].alphaTexture);
  EXPECT_EQ(list.indices.size(), 5u * 6u) << "five visible glyphs, the space has none";
  const Rect b = bounds(list);
  // The label is 300 wide and centred on 640, so the glyphs must lie between 490 and 790.
  EXPECT_GT(b.x, 490.0f);
  EXPECT_LT(b.x + b.width, 790.0f);
  // The tolerance allows for the glyphs not filling their advance evenly on both sides.
  EXPECT_NEAR(b.x + 0.5f * b.width, 640.0f, 6.0f) << "centred";
  const auto& page = target.textures.at(list.draws[0].texture);
  EXPECT_EQ(page.channels, 4);
  // The glyph of 'B': its texels are white, with some coverage.
  const glm::ivec2 lo(list.vertices[1].uv * glm::vec2(page.width, page.height));
  // Vertices 1 and 3 are the top-left and bottom-right corners of the first glyph's quad, so
  // together they give the range of texels to scan.
  const glm::ivec2 hi(list.vertices[3].uv * glm::vec2(page.width, page.height));
  int covered = 0;
  for (int y = lo.y; y < hi.y; ++y) {
    for (int x = lo.x; x < hi.x; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * page.width + x) * 4;
      // The colour must be white even where the coverage is zero, as filtering would otherwise mix
      // a darker colour into the edges.
      EXPECT_EQ(page.pixels[at], 255);
      if (page.pixels[at + 3] > 128) ++covered;
    }
  }
  EXPECT_GT(covered, 20);
}

// Images and texts share one draw from the atlas; a batch breaks only where the texture or the clip changes, and
// the draws keep the widgets' order.
TEST_F(DrawingTest, BatchesKeepPaintersOrderAndBreakOnlyOnTextureOrClip) {
  makeCanvas();
  // Without smoothing this sprite needs a texture outside the atlas, which is what forces a break
  // in the middle of the list.
  auto pixelArt = std::make_shared<Sprite>(2, 2, std::vector<std::uint8_t>(16, 255), SpriteSettings{.smooth = false});
  imageElement("Panel", {0, 0}, {400, 300}).setSprite(ui.sprites().roundedRect(12));
  GameObject& label = element("Label", {0, 100}, {300, 40});
  label.addComponent<Text>().setText("Bus 42");
  imageElement("Plain", {0, 50}, {100, 20});
  GameObject& viewport = element("Viewport", {0, -50}, {200, 100});
  viewport.addComponent<RectMask>();
  // At 300 wide this image sticks out of the 200 wide viewport, so its draw must carry the
  // viewport's clip.
  imageElement("Inside A", {0, 0}, {300, 40}, &viewport).setSprite(ui.sprites().circle());
  element("Inside B", {0, 20}, {300, 40}, &viewport).addComponent<Text>().setText("clipped");
  imageElement("Pixel Art", {0, -120}, {32, 32}).setSprite(pixelArt);
  imageElement("Last", {100, -120}, {32, 32});

  const OverlayList& list = drawFrame();
  ASSERT_EQ(list.draws.size(), 4u);
  const TextureId page = list.draws[0].texture;
  EXPECT_NE(page, 0u);
  EXPECT_EQ(list.draws[0].clip, glm::ivec4(0)) << "panel, label and plain image in one draw";
  // One quad for the panel, five for the visible glyphs and one for the plain image: 7 * 6 = 42.
  EXPECT_EQ(list.draws[0].indexCount, (1u + 5u + 1u) * 6u);
  EXPECT_EQ(list.draws[1].texture, page);
  EXPECT_EQ(glm::ivec2(list.draws[1].clip.z, list.draws[1].clip.w), glm::ivec2(200, 100))
      << "the masked children, clipped together";
  EXPECT_NE(list.draws[2].texture, page) << "the unfiltered sprite has its own texture";
  // Merging this image into the earlier draw of the same page would save a draw but paint it
  // before the pixel art.
  EXPECT_EQ(list.draws[3].texture, page) << "after it, not merged into the first draw";
  // Each draw must begin where the one before ended, and the last must end with the list, so no
  // index is skipped or drawn twice.
  std::uint32_t next = 0;
  for (const OverlayDraw& d : list.draws) {
    EXPECT_EQ(d.firstIndex, next) << "in order, one after the other";
    next = d.firstIndex + d.indexCount;
  }
  EXPECT_EQ(next, list.indices.size());
}

TEST_F(DrawingTest, ImmediateGroupClipsTheProgressBarToItsShare) {
  // A loading bar centred at (960, 540) on a 1920 x 1080 screen, 1200 x 67.5, half loaded.
  target.size = {1920, 1080};
  // Draws the empty bar in full and the full bar on top, cut off by a group as wide as the
  // progress.
  struct Bar : GuiDrawer {
    std::shared_ptr<const Sprite> empty, full;
    float progress = 0.5f;
    void onGui(Gui& gui) override {
      const Rect r{960 - 600, 540 - 33.75f, 1200, 67.5f};
      gui.drawTexture(r, empty);
      // A group clips and also moves the origin: inside it, (0, 0) is the bar's own corner at
      // (360, 506.25). The full bar keeps its width of 1200 and the group shows the first 600.
      gui.beginGroup({r.x, r.y, r.width * progress, r.height});
      gui.drawTexture({0, 0, r.width, r.height}, full);
      gui.endGroup();
    }
  } bar;
  bar.empty = ui.sprites().roundedRect(8);
  bar.full = ui.sprites().circle();
  makeCanvas();
  // The connection has to stay in scope, since the drawer is no longer called once it ends.
  const auto connection = ui.addGuiDrawer(bar);
  const OverlayList& list = drawFrame();
  ASSERT_EQ(list.draws.size(), 2u);
  EXPECT_EQ(list.draws[0].clip, glm::ivec4(0)) << "the empty bar is not clipped";
  // Whole pixels outwards: 506.25 .. 573.75 becomes 506 .. 574.
  EXPECT_EQ(list.draws[1].clip, glm::ivec4(360, 506, 600, 68));
  // The empty bar uses vertices 0 to 3, so 5 and 6 are the top-left and top-right corners of the
  // full bar. It ends at 360 + 1200 = 1560, well outside the clip.
  const OverlayVertex& fullTopLeft = list.vertices[5];
  EXPECT_NEAR(fullTopLeft.position.x, 360.0f, 1e-3f) << "the full bar is drawn whole and clipped";
  EXPECT_NEAR(fullTopLeft.position.y, 506.25f, 1e-3f);
  EXPECT_NEAR(list.vertices[6].position.x, 1560.0f, 1e-3f);
}

TEST_F(DrawingTest, DrawerStopsDrawingWhenItsConnectionEnds) {
  struct Counter : GuiDrawer {
    int calls = 0;
    void onGui(Gui&) override { ++calls; }
  } counter;
  makeCanvas();
  {
    // The inner block ends the connection through its destructor, without an explicit disconnect.
    const auto connection = ui.addGuiDrawer(counter);
    drawFrame();
    EXPECT_EQ(counter.calls, 1);
  }
  drawFrame();
  EXPECT_EQ(counter.calls, 1);
  // Taking away the overlay target while the drawer is connected shows that a frame then runs
  // without calling onGui.
  engine.services().provide<OverlayTarget>(nullptr);
  const auto headless = ui.addGuiDrawer(counter);
  runFrames(1);
  EXPECT_EQ(counter.calls, 1) << "headless draws nothing";
}

TEST_F(DrawingTest, DrawersMayEndOrStartConnectionsWhileDrawing) {
  // The first drawer ends its own connection and starts a new drawer's: every other drawer of the frame still
  // draws once, the new one from the next frame.
  struct Recorder : GuiDrawer {
    std::function<void()> action;
    int calls = 0;
    void onGui(Gui&) override {
      ++calls;
      // Only the first drawer is given an action; calling an empty std::function would throw.
      if (action) action();
    }
  } first, second, third, late;
  makeCanvas();
  UiSystem::GuiConnection firstConnection = ui.addGuiDrawer(first);
  const auto secondConnection = ui.addGuiDrawer(second);
  const auto thirdConnection = ui.addGuiDrawer(third, 5);
  // Declared outside the action, so the new connection outlives the callback that creates it. The
  // connections also come after the drawers, so they end before the drawers are destroyed.
  UiSystem::GuiConnection lateConnection;
  first.action = [&] {
    // The drawer disconnects itself while its own onGui is still running, so the system's list of
    // drawers changes in the middle of a pass.
    firstConnection.disconnect();
    lateConnection = ui.addGuiDrawer(late, -1);
  };
  drawFrame();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1) << "the drawer after a removed one is not skipped";
  EXPECT_EQ(third.calls, 1);
  EXPECT_EQ(late.calls, 0);
  // The first drawer is gone, so its action does not run again and the late one is added only
  // once.
  drawFrame();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 2);
  EXPECT_EQ(late.calls, 1);
  EXPECT_TRUE(lateConnection.connected());
}

}  // namespace
}  // namespace bl
