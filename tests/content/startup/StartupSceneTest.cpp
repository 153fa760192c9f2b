// The start-up scene as the game builds it: the consent dialog answered through its buttons, its links, its
// layout on desktop and phone screens; the loading scene by name.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/startup/ConsentAutoAnswer.h"
#include "content/startup/ConsentDialog.h"
#include "content/startup/LoadingScene.h"
#include "content/startup/StartupScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VirtualPointer.h"
#include "state/PrefKeys.h"
#include "tests/platform/store/StoreTestSupport.h"
#include "tests/startup/StartupRun.h"

namespace bl::content {
namespace {

using test::StartupRun;

// Reads the config from the source tree's assets, so these tests follow the shipped values. A
// problem in it fails the test, but the loaded config is still returned.
GameConfig shippedConfig() {
  GameConfigLoad load = loadGameConfig(std::filesystem::path(BUSLINE_SOURCE_ASSETS) / "config.json");
  EXPECT_TRUE(load.problems.empty());
  return load.config;
}

// The scene must be registered before its name can be looked up by build index and loaded. A
// failed load leaves this helper, not the calling test.
void startGame(StartupRun& run, bool skipSplash) {
  registerStartupScene(run.engine, {.config = shippedConfig(), .skipSplash = skipSplash});
  ASSERT_TRUE(run.engine.scenes().loadSceneNow(run.engine.scenes().nameOf(kStartupBuildIndex)).ok());
}

bool dialogShown(const StartupRun& run) { return run.engine.find(kConsentDialogPath) != nullptr; }

// Both runs of an answer share one store while the engine is built anew, which stands for quitting
// and starting the game again. The second run must reach the menu without the dialog.
TEST(StartupSceneTest, TheAnswerGoesThroughTheDialogsButtonAndIsNeverAskedAgain) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    auto store = Store::inMemory();
    for (const int runNumber : {1, 2}) {
      SCOPED_TRACE(runNumber);
      StartupRun run(*store);
      ConsentAutoAnswer answer(run.ui, yes);
      run.engine.addSystem(answer);
      startGame(run, false);
      bool asked = false;
      // Gives the game up to 360 frames to reach the menu. The dialog is looked for after each
      // frame because it is gone by the time the loop ends.
      for (int frame = 0; frame < 6 * 60 && run.sceneName() != "MainMenu"; ++frame) {
        run.runFrames(1);
        asked = asked || dialogShown(run);
      }
      EXPECT_EQ(asked, runNumber == 1);
      EXPECT_EQ(answer.clicked(), runNumber == 1);
      // A further second shows that the menu stays and is not built twice.
      run.runFor(1.0);
      EXPECT_EQ(run.sceneName(), "MainMenu");
      EXPECT_EQ(run.mainMenuBuilds, 1);
      EXPECT_EQ(run.ads.userConsent(), yes);
      // The accepted key is 1 after either answer, so it records that the question was answered;
      // the value key holds which answer it was. The default of -1 tells a key never written from
      // a stored 0.
      EXPECT_EQ(store->getInt(keys::kConsentAccepted, -1), 1);
      EXPECT_EQ(store->getInt(keys::kConsentValue, -1), yes ? 1 : 0);
      // The answer is declared after the run and so is destroyed before it; it has to leave the
      // engine while both still exist.
      run.engine.removeSystem(answer);
    }
  }
}

TEST(StartupSceneTest, TheDialogsLinksOpenThePrivacyPolicyAndTheTerms) {
  auto store = Store::inMemory();
  StartupRun run(*store);
  test::RecordedLog log;
  startGame(run, true);
  run.runFrames(3);
  ASSERT_TRUE(dialogShown(run));
  VirtualPointer pointer(run.ui);
  for (const std::string_view path : {kConsentPrivacyPath, kConsentTermsPath}) {
    pointer.click(*run.engine.find(path));
    run.runFrames(2);
  }
  // Headless runs log a link instead of opening it, so the log is where a click shows. A count of
  // exactly one also catches a click handled twice.
  EXPECT_EQ(log.count("open link (headless, not opened): https://busline.example/privacy"), 1u);
  EXPECT_EQ(log.count("open link (headless, not opened): https://busline.example/terms"), 1u);
  EXPECT_TRUE(dialogShown(run)) << "the question is still open";
}

// Landscape screens with their diagonal: a desktop window and phones and a tablet from 4:3 to 21:9.
TEST(StartupSceneTest, TheDialogFitsAndReadsOnDesktopAndPhoneScreens) {
  struct Screen {
    glm::ivec2 pixels;
    float diagonalInches;  // 0: a desktop window, judged in pixels
  };
  const Screen screens[] = {{{1280, 720}, 0},     {{1920, 1080}, 0},    {{2340, 1080}, 6.1f},
                            {{2520, 1080}, 6.5f}, {{2048, 1536}, 9.7f}, {{1600, 720}, 6.5f}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.pixels.x << "x" << screen.pixels.y);
    auto store = Store::inMemory();
    StartupRun run(*store, {}, {.headlessScreenSize = screen.pixels});
    startGame(run, true);
    run.runFrames(3);
    ASSERT_TRUE(dialogShown(run));
    // Diagonal pixels over diagonal inches over 25.4. For 2340x1080 at 6.1 inches that is about
    // 2577 / 6.1 / 25.4 = 16.6 pixels per mm, so text needs about 33 pixels and buttons about 108.
    const float pixelsPerMm =
        screen.diagonalInches > 0 ? glm::length(glm::vec2(screen.pixels)) / screen.diagonalInches / 25.4f : 0.0f;
    // Text at least 20 pixels on a desktop and 2 mm on a device; buttons at least 6.5 mm tall on a device.
    const float minTextPx = pixelsPerMm > 0 ? 2.0f * pixelsPerMm : 20.0f;
    const float minButtonPx = pixelsPerMm > 0 ? 6.5f * pixelsPerMm : 44.0f;

    GameObject* panel = run.engine.find("Consent/Dialog/Panel");
    ASSERT_NE(panel, nullptr);
    const Rect screenRect{0, 0, static_cast<float>(screen.pixels.x), static_cast<float>(screen.pixels.y)};
    const Rect panelRect = panel->getComponent<RectTransform>()->screenRect();
    // The intersection equals the panel just when no part of it lies off the screen.
    EXPECT_EQ(Rect::intersect(panelRect, screenRect), panelRect) << "the panel is cut off";
    const float scale = run.engine.find(kConsentDialogPath)->getComponent<Canvas>()->scaleFactor();

    std::vector<Text*> texts;
    panel->getComponentsInChildren(texts);
    // Without a minimum count, a panel with no texts would pass the loop below unchecked.
    ASSERT_GE(texts.size(), 7u);
    for (const Text* text : texts) {
      SCOPED_TRACE(text->text());
      const Rect box = text->gameObject().getComponent<RectTransform>()->screenRect();
      // Font sizes are in canvas units; the canvas scale turns them into screen pixels.
      EXPECT_GE(static_cast<float>(text->fontSize()) * scale, minTextPx);
      // A text with no lines laid out would pass the overflow checks below without showing
      // anything.
      ASSERT_FALSE(text->layout().lines().empty());
      EXPECT_LE(text->layout().height(), box.height + 1.0f) << "the text overflows its box";
      EXPECT_LE(text->layout().width(), box.width + 1.0f);
    }

    std::vector<Button*> buttons;
    panel->getComponentsInChildren(buttons);
    ASSERT_EQ(buttons.size(), 4u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Rect a = buttons[i]->gameObject().getComponent<RectTransform>()->screenRect();
      EXPECT_GE(a.height, minButtonPx) << buttons[i]->gameObject().name();
      EXPECT_EQ(Rect::intersect(a, panelRect), a);
      // Starting at i + 1 compares each pair once, six pairs for four buttons.
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const Rect b = buttons[j]->gameObject().getComponent<RectTransform>()->screenRect();
        EXPECT_TRUE(Rect::intersect(a, b).empty())
            << buttons[i]->gameObject().name() << " overlaps " << buttons[j]->gameObject().name();
      }
    }
  }
}

TEST(StartupSceneTest, TheLoadingSceneIsLoadedByNameAndLoadsNextScene) {
  auto store = Store::inMemory();
  StartupRun run(*store);
  registerLoadingScene(run.engine);
  // The loading scene must not take any of the build indices 0 to 7, so it is reached by its name.
  for (int index = 0; index < 8; ++index) EXPECT_NE(run.engine.scenes().nameOf(index), kLoadingSceneName);
  // The target has to be stored before the loading scene runs, since that is where it learns which
  // scene comes next.
  store->setString(keys::kNextScene, "MainMenu");
  ASSERT_TRUE(run.engine.scenes().loadScene(kLoadingSceneName));
  run.runFrames(1);
  EXPECT_EQ(run.sceneName(), kLoadingSceneName);
  run.runFrames(4);
  EXPECT_EQ(run.sceneName(), "MainMenu");
  EXPECT_EQ(run.mainMenuBuilds, 1);
}

}  // namespace
}  // namespace bl::content
