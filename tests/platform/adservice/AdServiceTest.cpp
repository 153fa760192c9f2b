// The local test-ads service: readiness by mode, fill, the advert cards' timings, and banners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adservice/AdService.h"
#include "tests/platform/adservice/AdEventRecorder.h"

namespace bl {
namespace {

using test::AdEventRecorder;
using test::advance;
using Events = std::vector<std::string>;

// Uses EXPECT_TRUE because the ASSERT macros need a function returning void. A mode that is not
// known fails the test and carries on with default settings.
AdServiceSettings modeSettings(const char* mode) {
  auto settings = adServiceSettingsFor(mode);
  EXPECT_TRUE(settings.ok()) << settings.error();
  return settings.valueOr({});
}

TEST(AdServiceTest, ReadinessFollowsTheMode) {
  struct Case {
    const char* mode;
    double notReadyAt;
    double readyAt;  // < 0: never
  };
  // Each pair of times brackets the expected moment: about 0.5 s for "ready" and 10 s for "slow".
  // "nofill" gets ready just like "ready"; it differs only in what its loads bring.
  const Case cases[] = {{"ready", 0.45, 0.55}, {"slow", 9.9, 10.1}, {"none", 60.0, -1.0}, {"nofill", 0.45, 0.55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    AdService service(modeSettings(c.mode));
    AdEventRecorder recorder(service);
    service.initialize(false);
    advance(service, c.notReadyAt);
    EXPECT_FALSE(service.isInitialized());
    // "none" has no second time to check: staying unready for 60 s is the whole case.
    if (c.readyAt < 0) continue;
    advance(service, c.readyAt - c.notReadyAt);
    EXPECT_TRUE(service.isInitialized());
    // Another second of updates, to show that the notification is raised once and not again on
    // later frames.
    advance(service, 1.0);
    EXPECT_EQ(recorder.take(), Events{"initialized"});
  }
}

TEST(AdServiceTest, NothingHappensBeforeInitialize) {
  AdService service;
  advance(service, 5.0);
  EXPECT_FALSE(service.isInitialized());
  // The consent is empty, not false, until initialize() supplies it.
  EXPECT_FALSE(service.userConsent().has_value());
}

TEST(AdServiceTest, KeepsTheFirstConsentFlag) {
  AdService service;
  service.initialize(false);
  service.initialize(true);
  // The optional must hold false: an empty one would not compare equal, so this also proves that
  // the first call stored its flag.
  EXPECT_EQ(service.userConsent(), false);
}

TEST(AdServiceTest, UnknownModeIsAnErrorNamingTheKnownOnes) {
  auto settings = adServiceSettingsFor("sometimes");
  ASSERT_FALSE(settings.ok());
  EXPECT_NE(settings.error().find("sometimes"), std::string::npos);
  EXPECT_NE(settings.error().find("nofill"), std::string::npos);
}

// Early requests are neither kept for later nor reported as failures, so "initialized" is the only
// event. Once the service is ready, showing an interstitial that is not loaded does raise a
// failure.
TEST(AdServiceTest, RequestsBeforeReadinessAreDropped) {
  AdService service;
  AdEventRecorder recorder(service);
  service.initialize(true);
  service.loadInterstitial(AdPlacement::Default);
  service.loadRewardedVideo(AdPlacement::Default);
  service.showInterstitial(AdPlacement::Pause);
  advance(service, 3.0);
  EXPECT_FALSE(service.isInterstitialAvailable(AdPlacement::Default));
  EXPECT_FALSE(service.isRewardedVideoAvailable(AdPlacement::Default));
  EXPECT_EQ(recorder.take(), Events{"initialized"});
}

// The fills come at regular intervals, not at random. Adding up the share per load, 0.25 reaches a
// whole on the fourth load, and 0.5 on the second and the fourth.
TEST(AdServiceTest, LoadsFillInTheConfiguredShare) {
  struct Case {
    float fill;
    std::vector<bool> available;  // after each of four loads
  };
  const Case cases[] = {{1.0f, {true, true, true, true}},
                        {0.0f, {false, false, false, false}},
                        {0.5f, {false, true, false, true}},
                        {0.25f, {false, false, false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    AdServiceSettings settings;
    settings.fill = c.fill;
    AdService service(settings);
    service.initialize(true);
    advance(service, 1.0);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
      service.loadRewardedVideo(AdPlacement::Default);
      advance(service, 0.6);
      seen.push_back(service.isRewardedVideoAvailable(AdPlacement::Reward));
      // An advert that arrived is shown and closed to use it up. If it stayed loaded, the next
      // round would find it still available, whatever its own load had brought.
      if (seen.back()) {
        service.showRewardedVideo(AdPlacement::Reward);
        service.closeShownAd();
        advance(service, 0.1);
      }
    }
    EXPECT_EQ(seen, c.available);
  }
}

// Starts each test with a service that is ready and a recorder that has already dropped
// "initialized".
class ReadyAdServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.initialize(true);
    advance(service, 1.0);
    recorder.take();
  }
  void loadBoth() {
    service.loadInterstitial(AdPlacement::Default);
    service.loadRewardedVideo(AdPlacement::Default);
    advance(service, 0.6);
  }

  // Declared before the recorder, whose initializer refers to it; in reverse order the recorder is
  // then destroyed first.
  AdService service;
  AdEventRecorder recorder{service};
};

TEST_F(ReadyAdServiceTest, RewardedVideoCompletesAfterFiveSecondsOfWatching) {
  loadBoth();
  service.showRewardedVideo(AdPlacement::Reward);
  EXPECT_TRUE(recorder.take().empty()) << "notifications come from update, not from the request";
  advance(service, 1.0 / 60.0);
  EXPECT_EQ(recorder.take(), Events{"rewardedShown:Reward"});
  // With the single frame above, 4.92 s have been watched, just short of five; the next 0.2 s
  // brings it to 5.12 s. The completion has to come before the close.
  advance(service, 4.9);
  EXPECT_TRUE(recorder.take().empty());
  advance(service, 0.2);
  EXPECT_EQ(recorder.take(), (Events{"rewardedCompleted:Reward", "rewardedClosed:Reward"}));
  EXPECT_FALSE(service.shownAd().has_value());
  EXPECT_FALSE(service.isRewardedVideoAvailable(AdPlacement::Reward)) << "a shown advert is used up";
}

TEST_F(ReadyAdServiceTest, RewardedVideoClosedEarlyDoesNotComplete) {
  loadBoth();
  service.showRewardedVideo(AdPlacement::Reward);
  advance(service, 4.0);
  service.closeShownAd();
  // 4 s and 3 s together pass the five-second mark, so a completion raised in spite of the early
  // close would be recorded.
  advance(service, 3.0);
  EXPECT_EQ(recorder.take(), (Events{"rewardedShown:Reward", "rewardedClosed:Reward"}));
}

// Unlike an interstitial, a rewarded video that is not loaded gives no failure event, so a caller
// has to ask isRewardedVideoAvailable() beforehand.
TEST_F(ReadyAdServiceTest, RewardedVideoWithNothingLoadedRaisesNothing) {
  service.showRewardedVideo(AdPlacement::Reward);
  advance(service, 10.0);
  EXPECT_TRUE(recorder.take().empty());
}

TEST_F(ReadyAdServiceTest, InterstitialShowsOnceLoadedAndClosesByItself) {
  // Nothing is loaded yet, so this request fails; its event is raised during the updates in
  // loadBoth().
  service.showInterstitial(AdPlacement::Pause);
  loadBoth();
  service.showInterstitial(AdPlacement::LevelEnd);
  service.showInterstitial(AdPlacement::MainMenu);  // a card is up
  advance(service, 1.0);
  service.clickShownAd();
  // 3.5 s in all without a call to closeShownAd(), so the close comes from the service's own
  // timer.
  advance(service, 2.5);
  // The MainMenu failure comes before the LevelEnd show although it was requested later: both wait
  // for the same update, which reports the refusal first.
  EXPECT_EQ(recorder.take(),
            (Events{"interstitialFailed:Pause", "interstitialFailed:MainMenu", "interstitialShown:LevelEnd",
                    "interstitialClicked", "interstitialClosed:LevelEnd"}));
}

TEST_F(ReadyAdServiceTest, AHandlerMayRequestTheNextAdvert) {
  loadBoth();
  // The handler runs inside update(), so the service must accept new requests while it is raising
  // events. The interstitial asked for here has to wait until the rewarded card has closed.
  Connection again = service.rewardedVideoCompleted().connect([&](AdPlacement) {
    service.loadRewardedVideo(AdPlacement::Default);
    service.showInterstitial(AdPlacement::LevelEnd);
  });
  service.showRewardedVideo(AdPlacement::Reward);
  // The video completes after about 5 s, which leaves about 1 s: enough for the new rewarded
  // advert to load, but too short for the interstitial to close, so no close event is expected.
  advance(service, 6.0);
  EXPECT_TRUE(service.isRewardedVideoAvailable(AdPlacement::Default));
  EXPECT_EQ(recorder.take(), (Events{"rewardedShown:Reward", "rewardedCompleted:Reward", "rewardedClosed:Reward",
                                     "interstitialShown:LevelEnd"}));
}

TEST_F(ReadyAdServiceTest, BannersShowRefreshAndHide) {
  const BannerView strip = service.createBannerView(BannerSize::Strip);
  const BannerView rectangle = service.createBannerView(BannerSize::Rectangle);
  EXPECT_NE(strip, rectangle);
  service.showBanner(strip, AdPlacement::AppExit);
  advance(service, 1.0 / 60.0);
  EXPECT_EQ(recorder.take(), Events{"bannerShown"});
  // The list follows the order of creation: index 0 is the strip and index 1 the rectangle, which
  // was never shown.
  EXPECT_TRUE(service.banners()[0].shown);
  EXPECT_FALSE(service.banners()[1].shown);
  // Just over 30 s on screen brings exactly one refresh.
  advance(service, 30.1);
  service.clickBanner(strip);
  service.hideBanner(strip);
  // Time enough for two more refreshes if a hidden banner kept counting; none may be recorded.
  advance(service, 60.0);
  EXPECT_EQ(recorder.take(), (Events{"bannerRefreshed", "bannerClicked"}));
  EXPECT_FALSE(service.banners()[0].shown);
}

// The empty load itself raises no event: the interstitial reports its failure only when it is to
// be shown, the banner as soon as it is shown.
TEST(AdServiceNoFillTest, BannersAndInterstitialsFailWithoutFill) {
  AdService service(modeSettings("nofill"));
  AdEventRecorder recorder(service);
  service.initialize(true);
  advance(service, 1.0);
  service.loadInterstitial(AdPlacement::Default);
  advance(service, 1.0);
  service.showInterstitial(AdPlacement::Pause);
  service.showBanner(service.createBannerView(BannerSize::Strip), AdPlacement::AppExit);
  advance(service, 1.0);
  EXPECT_EQ(recorder.take(), (Events{"initialized", "interstitialFailed:Pause", "bannerFailed"}));
}

// No placement has the value 0, so the cast makes one without a name, and its number is given as
// text.
TEST(AdPlacementTest, UnnamedValueIsNamedByItsNumber) {
  EXPECT_EQ(placementName(AdPlacement::AppExit), "AppExit");
  EXPECT_EQ(placementName(static_cast<AdPlacement>(0)), "0");
}

}  // namespace
}  // namespace bl
