/*
 * Loads the UI demo scene with tweens and an audio mixer that opens no device, then clicks its
 * buttons through the pointer by their scene paths. The tests read the results from the fields of
 * the UiDemo component: texts, gauge, sounds and panel. One test draws the recorded overlay into
 * an image and checks single pixels, with both systems still ticking in the engine.
 */
#include <gtest/gtest.h>

#include "content/demo/UiDemoScene.h"
#include "content/ui/Palette.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/OverlayRaster.h"
#include "tests/platform/ui/UiFixture.h"

namespace bl {
namespace {

using content::UiDemo;

class UiDemoTest : public test::UiFixture {
 protected:
  TweenSystem tweens{engine.random()};
  AudioMixer mixer{{.openDevice = false}};
  ClipLibrary clips;
  test::FakeOverlayTarget target;
  UiDemo* demo = nullptr;

  // The systems and services are in place before the scene loads, so its components can find them
  // from the start. The load is checked with EXPECT because gtest's ASSERT macros return, which a
  // constructor does not allow.
  UiDemoTest() {
    engine.addSystem(tweens);
    engine.addSystem(mixer);
    engine.services().provide<TweenSystem>(&tweens);
    engine.services().provide<AudioMixer>(&mixer);
    engine.services().provide<ClipLibrary>(&clips);
    useOverlay(target);
    content::registerUiDemoScene(engine);
    EXPECT_TRUE(engine.scenes().loadSceneNow(content::kUiDemoScene).ok());
    demo = engine.findObjectOfType<UiDemo>();
  }
  // Members of this class are destroyed before the engine in the base class, so the scene is
  // unloaded while its services still exist, and the engine then lets go of both systems.
  ~UiDemoTest() override {
    engine.scenes().unloadAll();
    engine.removeSystem(mixer);
    engine.removeSystem(tweens);
  }

  // A missing button ends only this helper, not the calling test, so the path is printed to
  // explain the failures that follow.
  void press(const char* path) {
    GameObject* button = engine.find(path);
    ASSERT_NE(button, nullptr) << path;
    pointer.click(*button);
    runFrames(1);
  }
  std::string status() const { return demo->status->text(); }
};

TEST_F(UiDemoTest, ButtonsReactThroughThePointerAndTheLockedOneDoesNot) {
  ASSERT_NE(demo, nullptr);
  runFrames(2);
  press("Canvas/Controls/Play");
  EXPECT_EQ(status(), "Play pressed 1 time.");
  EXPECT_TRUE(demo->jingleSound->isPlaying());
  EXPECT_TRUE(demo->clickSound->isPlaying());
  press("Canvas/Controls/Locked");
  EXPECT_EQ(status(), "Play pressed 1 time.") << "the locked button did nothing";

  // The gauge starts at half. With steps of a quarter, as Fuel down takes below, two presses fill
  // it and the third would make 125% without a limit.
  for (int i = 0; i < 3; ++i) press("Canvas/Gauges/Fuel up");
  EXPECT_EQ(demo->fuelGauge->fillAmount(), 1.0f) << "the gauge stops at full";
  EXPECT_EQ(demo->fuelText->text(), "100%");
  press("Canvas/Gauges/Fuel down");
  EXPECT_EQ(demo->fuelText->text(), "75%");
  EXPECT_TRUE(demo->coinSound->isPlaying() || demo->clickSound->isPlaying());
}

TEST_F(UiDemoTest, MissionPanelSlidesInByItselfAndTheButtonSlidesItOut) {
  RectTransform& panel = *demo->missionPanel;
  EXPECT_EQ(panel.anchoredPosition().x, UiDemo::kPanelHiddenX);
  runFor(1.5);
  EXPECT_NEAR(panel.anchoredPosition().x, UiDemo::kPanelShownX, 1e-3f);
  EXPECT_TRUE(panel.screenRect().max().x <= 1280.0f);
  press("Canvas/Controls/Toggle panel");
  // Short enough to catch the panel between its two positions; the further second below lets it
  // finish.
  runFor(0.3);
  EXPECT_GT(panel.anchoredPosition().x, UiDemo::kPanelShownX) << "on its way out";
  runFor(1.0);
  EXPECT_NEAR(panel.anchoredPosition().x, UiDemo::kPanelHiddenX, 1e-3f);
  EXPECT_GE(panel.screenRect().x, 1280.0f) << "off screen";
}

TEST_F(UiDemoTest, ScreenShowsTheGaugesPanelsAndText) {
  runFor(1.5);
  // Drops what was recorded during the slide-in, so the image shows one frame only.
  target.list.clear();
  runFrames(1);
  test::RgbaImage frame(1280, 720, {1, 0, 1, 1});
  test::rasterise(target, frame);
  (void)frame.writePng("ui-demo.png");  // beside the test binary, to look at

  // Compares colour without alpha. The limit of 0.06 is about 15 steps of 255 in a single channel,
  // which leaves room for blending and rounding.
  const auto close = [](glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)) < 0.06f; };
  // Overlay pixels (+Y down). The fuel gauge at half: its left part filled, its right part the empty track.
  const Rect gauge = demo->fuelGauge->gameObject().getComponent<RectTransform>()->screenRect();
  // screenRect() counts y upwards from the bottom and the image counts it downwards, hence the
  // flip against the height of 720.
  const int gaugeY = 720 - static_cast<int>(gauge.center().y);
  EXPECT_TRUE(close(frame.at(static_cast<int>(gauge.x + 0.25f * gauge.width), gaugeY), content::palette::kWarning));
  EXPECT_FALSE(close(frame.at(static_cast<int>(gauge.x + 0.75f * gauge.width), gaugeY), content::palette::kWarning));
  // Sky around the panels, the dark controls panel, the light mission panel.
  EXPECT_TRUE(close(frame.at(1270, 600), glm::vec4(0.42f, 0.68f, 0.90f, 1.0f)));
  EXPECT_TRUE(close(frame.at(60, 460), content::palette::kPanel));
  EXPECT_TRUE(close(frame.at(1200, 460), glm::vec4(0.98f, 0.97f, 0.93f, 1.0f)));
  // No magenta left: everything is covered by something drawn.
  int uncovered = 0;
  // Every eighth pixel each way gives 160 x 90 = 14,400 samples, so a gap narrower than 8 pixels
  // can slip through.
  for (int y = 0; y < 720; y += 8) {
    for (int x = 0; x < 1280; x += 8) uncovered += close(frame.at(x, y), glm::vec4(1, 0, 1, 1)) ? 1 : 0;
  }
  EXPECT_EQ(uncovered, 0);
}

}  // namespace
}  // namespace bl
