// The loading screen: the bar's geometry from the design space, the reveal of the full bar by progress, and the
// background load of the scene named by "NextScene".

#include <gtest/gtest.h>

#include "platform/store/Store.h"
#include "startup/LoadingScript.h"
#include "state/PrefKeys.h"
#include "tests/platform/ui/OverlayRaster.h"

namespace bl {
namespace {

// Empty, full and background differ by a whole channel, so the comparison in near cannot take one
// for another.
constexpr glm::vec4 kEmpty{0.0f, 0.0f, 1.0f, 1.0f};
constexpr glm::vec4 kFull{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 1.0f};

// Builds a 4 by 4 sprite of one colour, 16 pixels of four bytes each, so stretching it over the
// bar gives the same colour everywhere.
std::shared_ptr<const Sprite> solid(glm::vec4 colour) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 4; ++c) rgba.push_back(static_cast<std::uint8_t>(colour[c] * 255.0f));
  }
  return std::make_shared<const Sprite>(4, 4, std::move(rgba));
}

// Each channel, alpha included, may differ by just under 0.02, about five steps of 255, which
// absorbs the rounding to bytes.
bool near(glm::vec4 a, glm::vec4 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.02f))); }

class LoadingScriptTest : public test::UiFixture {
 protected:
  LoadingScriptTest() {
    engine.services().provide<Store>(store.get());
    useOverlay(target);
    // The Arrived object is the evidence that this scene was really built, beyond its name being
    // the active one.
    engine.scenes().registerScene({"Target", -1, [](Scene& scene) -> Status {
                                     scene.createObject("Arrived");
                                     return {};
                                   }});
  }

  // The overlay of one frame, drawn over black.
  test::RgbaImage drawFrame() {
    // The draw list is emptied first, so the image holds this frame's draws and none from earlier
    // frames.
    target.list.clear();
    runFrames(1);
    test::RgbaImage image(target.size.x, target.size.y, kBackground);
    test::rasterise(target, image);
    return image;
  }

  // Centre and size are in design units. They are set while the scene is being built, before the
  // component's first frame, because the component later overwrites the same fields with screen
  // pixels.
  LoadingScript& loadLoadingScreen(glm::vec2 centre, glm::vec2 size) {
    LoadingScript* script = nullptr;
    loadScene("Loading", [&](Scene& scene) {
      script = &scene.createObject("LoadingScreen").addComponent<LoadingScript>();
      script->emptyProgressBar = solid(kEmpty);
      script->fullProgressBar = solid(kFull);
      script->x = centre.x;
      script->y = centre.y;
      script->width = size.x;
      script->height = size.y;
    });
    return *script;
  }

  std::unique_ptr<Store> store = Store::inMemory();
  test::FakeOverlayTarget target;
};

// Draws the bar at a fixed progress, as the component does for its load's progress.
class FixedProgressBar final : public GuiDrawer {
 public:
  explicit FixedProgressBar(float progress) : progress_(progress) {}
  void onGui(Gui& gui) override {
    // The pixel columns and rows in the test below are worked out from this rectangle, so both
    // have to change together.
    LoadingScript::drawBar(gui, {100, 100, 400, 40}, progress_, solid(kEmpty), solid(kFull));
  }

 private:
  float progress_;
};

TEST_F(LoadingScriptTest, TheFullBarShowsFromTheLeftInProportionToTheProgress) {
  for (const float progress : {0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(progress);
    FixedProgressBar bar(progress);
    // Declared after the bar, so the connection is destroyed before the drawer it refers to.
    const UiSystem::GuiConnection drawing = ui.addGuiDrawer(bar);
    const test::RgbaImage image = drawFrame();
    // The first column that shows the empty bar. At 0.25 it is 200: columns 100 to 199 are full
    // and 200 to 499 empty. At 0 no column is full, at 1 none is empty.
    const int edge = 100 + static_cast<int>(400.0f * progress);
    for (const int y : {101, 120, 138}) {
      for (int x = 100; x < 500; ++x) {
        ASSERT_TRUE(near(image.at(x, y), x < edge ? kFull : kEmpty)) << "x " << x << ", y " << y;
      }
      EXPECT_TRUE(near(image.at(99, y), kBackground));
      EXPECT_TRUE(near(image.at(500, y), kBackground));
    }
  }
}

TEST_F(LoadingScriptTest, TheDesignRectangleBecomesScreenPixels) {
  target.size = {1920, 1080};
  loadLoadingScreen({480, 320}, {600, 40});
  // The scene is already built, but the name is still in time, since the load starts only in the
  // first frame.
  store->setString(keys::kNextScene, "Target");
  auto& script = *engine.findObjectOfType<LoadingScript>();
  // Held back so that the bar can be looked at.
  runFrames(1);
  ASSERT_NE(script.load(), nullptr);
  // Without this the finished load would switch scenes and take the bar away; while held back, its
  // progress rests at 0.9.
  script.load()->allowSceneActivation = false;
  runFrames(2);
  // Each axis has its own factor: across, 480 becomes 960 and 600 becomes 1200, a factor of 2;
  // down, 320 becomes 540 and 40 becomes 67.5, a factor of 1.6875. This fits a design space of 960
  // by 640.
  EXPECT_FLOAT_EQ(script.x, 960.0f);
  EXPECT_FLOAT_EQ(script.width, 1200.0f);
  EXPECT_FLOAT_EQ(script.y, 540.0f);
  EXPECT_FLOAT_EQ(script.height, 67.5f);

  // Centred at 960 and 1200 wide: columns 360 to 1559; at 0.9, the full bar up to 360 + 1080.
  const test::RgbaImage image = drawFrame();
  EXPECT_FLOAT_EQ(script.load()->progress(), 0.9f);
  EXPECT_TRUE(near(image.at(359, 540), kBackground));
  EXPECT_TRUE(near(image.at(360, 540), kFull));
  EXPECT_TRUE(near(image.at(1439, 540), kFull));
  EXPECT_TRUE(near(image.at(1440, 540), kEmpty));
  EXPECT_TRUE(near(image.at(1559, 540), kEmpty));
  EXPECT_TRUE(near(image.at(1560, 540), kBackground));
  // From 540 - 33.75 to 540 + 33.75: rows 506 to 573 (pixel centres inside).
  EXPECT_TRUE(near(image.at(960, 505), kBackground));
  // The bar's top edge is at 506.25, so the centre of row 506 at 506.5 is inside and that of row
  // 505 is not. At the bottom, 573.5 is inside the edge at 573.75 and 574.5 is outside.
  EXPECT_TRUE(near(image.at(960, 506), kFull));
  EXPECT_TRUE(near(image.at(960, 573), kFull));
  EXPECT_TRUE(near(image.at(960, 574), kBackground));
}

TEST_F(LoadingScriptTest, TheSceneNamedByNextSceneReplacesTheLoadingScreen) {
  store->setString(keys::kNextScene, "Target");
  loadLoadingScreen({480, 320}, {600, 40});
  runFrames(4);
  EXPECT_EQ(engine.activeScene().name(), "Target");
  EXPECT_NE(engine.find("Arrived"), nullptr);
}

TEST_F(LoadingScriptTest, WithNoSceneToLoadNothingIsDrawnUntilALoadIsStarted) {
  // An empty name and an unknown one must behave alike: no load, no bar and no change of scene.
  for (const char* next : {"", "NoSuchScene"}) {
    SCOPED_TRACE(next);
    store->setString(keys::kNextScene, next);
    LoadingScript& script = loadLoadingScreen({480, 320}, {600, 40});
    runFor(1.0);
    EXPECT_EQ(engine.activeScene().name(), "Loading");
    EXPECT_EQ(script.load(), nullptr);
    // Only the draw list matters here; a black image could also come from a bar drawn in black.
    drawFrame();
    EXPECT_TRUE(target.list.draws.empty());

    // A load started by hand still works after the stored name led nowhere. The script belongs to
    // the scene being replaced, so it is not used after this.
    script.SyncLoadLevel("Target");
    runFrames(3);
    EXPECT_EQ(engine.activeScene().name(), "Target");
  }
}

}  // namespace
}  // namespace bl
