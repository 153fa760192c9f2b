// The test adverts on screen: the card comes and goes with the service's advert, its buttons reach the service
// through real pointer events, it covers the game underneath, and the banners follow the service's views.

#include <gtest/gtest.h>

#include "platform/adservice/AdOverlay.h"
#include "platform/ui/Button.h"
#include "tests/platform/adservice/AdEventRecorder.h"
#include "tests/platform/ui/UiFixture.h"

namespace bl {
namespace {

using Events = std::vector<std::string>;

class AdOverlayTest : public test::UiFixture {
 protected:
  // The service is registered as a system and provided to the engine before the overlay is
  // created. The 0.6 s lets it become ready, and take() then drops the "initialized" event, so
  // tests start with an empty list.
  explicit AdOverlayTest(AdServiceSettings settings = {}) : ads(std::move(settings)) {
    engine.addSystem(ads);
    engine.services().provide<AdService>(&ads);
    makeCanvas();
    AdOverlay::create(engine);
    ads.initialize(false);
    runFor(0.6);
    recorder.take();
  }
  // The service is a member here and is destroyed before the engine in the base class. The scenes
  // go first, while the service still exists, and then the engine lets go of the service itself.
  ~AdOverlayTest() override {
    engine.scenes().unloadAll();
    engine.removeSystem(ads);
  }

  // Gives null for a part that is not on screen, which is how the tests check that something is
  // hidden.
  GameObject* part(const char* path) const { return engine.find(path); }
  // Returns a readable word for a missing part, so a failed comparison prints it and does not
  // dereference null.
  std::string text(const char* path) const {
    GameObject* object = engine.find(path);
    return object != nullptr ? object->getComponent<Text>()->text() : "(hidden)";
  }
  // ASSERT_NE leaves only this helper, not the calling test. The two frames let the click arrive
  // and the overlay follow the service's new state.
  void press(const char* path) {
    GameObject* target = part(path);
    ASSERT_NE(target, nullptr) << path << " is not shown";
    pointer.click(*target);
    runFrames(2);
  }
  // Loads for the Default placement although the tests show at others: a loaded advert is not tied
  // to the placement that asked for it.
  void loadAndWait(bool rewarded) {
    rewarded ? ads.loadRewardedVideo(AdPlacement::Default) : ads.loadInterstitial(AdPlacement::Default);
    runFor(0.6);
  }

  // Must stay above the recorder, which is constructed from it and has to be destroyed before it.
  AdService ads;
  test::AdEventRecorder recorder{ads};
};

TEST_F(AdOverlayTest, AnInterstitialCardClosesByItsButtonAndReportsItsClicks) {
  EXPECT_EQ(part("AdOverlay/Card"), nullptr);
  loadAndWait(false);
  ads.showInterstitial(AdPlacement::LevelEnd);
  runFrames(2);
  ASSERT_NE(part("AdOverlay/Card"), nullptr);
  EXPECT_EQ(part("AdOverlay/Card/Advert/Rewarded"), nullptr);
  EXPECT_EQ(text("AdOverlay/Card/Advert/Placement"), "Interstitial at the LevelEnd placement");

  press("AdOverlay/Card/Advert/Interstitial/LearnMore");
  // Only a few frames have passed, far less than the time after which an interstitial closes by
  // itself, so the close event below comes from this button.
  press("AdOverlay/Card/Close");
  EXPECT_EQ(recorder.take(),
            (Events{"interstitialShown:LevelEnd", "interstitialClicked", "interstitialClosed:LevelEnd"}));
  EXPECT_EQ(part("AdOverlay/Card"), nullptr);
}

TEST_F(AdOverlayTest, TheCardTakesThePressesMeantForTheGameUnderIt) {
  int gamePresses = 0;
  GameObject& play = element("Play", {0, 0}, {300, 100});
  play.addComponent<Image>();
  play.addComponent<Button>().onClick.add([&] { ++gamePresses; });
  loadAndWait(false);
  ads.showInterstitial(AdPlacement::MainMenu);
  runFrames(2);

  pointer.click(play);
  runFrames(2);
  EXPECT_EQ(gamePresses, 0);
  press("AdOverlay/Card/Close");
  // The same click as before, now with the card gone. It shows that the button works and that the
  // card was what kept the first click away.
  pointer.click(play);
  runFrames(2);
  EXPECT_EQ(gamePresses, 1);
}

TEST_F(AdOverlayTest, ARewardedCardCountsDownAndOnlyAFullWatchCompletes) {
  // Both rounds share one service. Showing uses the advert up, so each round has to load a new
  // one.
  for (const bool watchToTheEnd : {true, false}) {
    SCOPED_TRACE(watchToTheEnd ? "watched" : "closed early");
    loadAndWait(true);
    ads.showRewardedVideo(AdPlacement::Reward);
    runFrames(2);
    EXPECT_EQ(part("AdOverlay/Card/Advert/Interstitial"), nullptr);
    // Remaining time is rounded up: after two frames 4.97 s are left and it says 5, and after 2.03
    // s there are 2.97 s left and it says 3.
    EXPECT_EQ(text("AdOverlay/Card/Advert/Rewarded/Countdown"), "Reward in 5 s");
    runFor(2.0);
    EXPECT_EQ(text("AdOverlay/Card/Advert/Rewarded/Countdown"), "Reward in 3 s");
    const float filled = part("AdOverlay/Card/Advert/Rewarded/Progress/Fill")->getComponent<Image>()->fillAmount();
    // 2.03 s out of 5 s is 0.407, within the tolerance of 0.4.
    EXPECT_NEAR(filled, 0.4f, 0.02f);

    if (watchToTheEnd) {
      runFor(3.1);
      EXPECT_EQ(recorder.take(), (Events{"rewardedShown:Reward", "rewardedCompleted:Reward", "rewardedClosed:Reward"}));
    } else {
      press("AdOverlay/Card/Close");
      // Runs past the moment at which the full five seconds would have ended, so a completion that
      // still came after closing would be caught.
      runFor(4.0);
      EXPECT_EQ(recorder.take(), (Events{"rewardedShown:Reward", "rewardedClosed:Reward"}));
    }
    EXPECT_EQ(part("AdOverlay/Card"), nullptr);
  }
}

TEST_F(AdOverlayTest, BannersShowWhileTheServiceShowsThemAndReportClicks) {
  const BannerView strip = ads.createBannerView(BannerSize::Strip);
  const BannerView rectangle = ads.createBannerView(BannerSize::Rectangle);
  ads.showBanner(strip, AdPlacement::AppExit);
  runFrames(2);
  EXPECT_NE(part("AdOverlay/Strip"), nullptr);
  EXPECT_EQ(part("AdOverlay/Rectangle"), nullptr);

  ads.showBanner(rectangle, AdPlacement::AppExit);
  ads.hideBanner(strip);
  runFrames(2);
  EXPECT_EQ(part("AdOverlay/Strip"), nullptr);
  ASSERT_NE(part("AdOverlay/Rectangle"), nullptr);
  // Drops the events raised by showing the two banners, so that only the click remains to be
  // compared.
  recorder.take();
  press("AdOverlay/Rectangle");
  EXPECT_EQ(recorder.take(), Events{"bannerClicked"});
}

// The base constructor already builds and initializes the service, so the settings have to be
// handed to it. noFill() is static because it runs before any part of the object exists.
class AdOverlayNoFillTest : public AdOverlayTest {
 protected:
  AdOverlayNoFillTest() : AdOverlayTest(noFill()) {}
  static AdServiceSettings noFill() {
    AdServiceSettings settings;
    settings.fill = 0.0f;
    return settings;
  }
};

TEST_F(AdOverlayNoFillTest, WithoutFillNoBannerAppears) {
  const BannerView strip = ads.createBannerView(BannerSize::Strip);
  ads.showBanner(strip, AdPlacement::AppExit);
  runFor(1.0);
  EXPECT_EQ(part("AdOverlay/Strip"), nullptr);
  EXPECT_EQ(recorder.take(), Events{"bannerFailed"});
}

}  // namespace
}  // namespace bl
