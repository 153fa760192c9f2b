// The advertising facade over the test service: the frequency rule, readiness, banners, rewarded videos and links.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsUtility.h"
#include "state/GameState.h"
#include "tests/platform/adservice/AdEventRecorder.h"

namespace bl {
namespace {

using test::advance;
using Events = std::vector<std::string>;

class RecordingLinks final : public LinkHandler {
 public:
  // Copies the text, since a string_view does not keep its characters alive after the call.
  void openURL(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;
};

// Attaches the facade to a fresh service for each test. The state is reset before attaching,
// because a reset afterwards would drop the new attachment. The destructor body resets again
// before the members are destroyed, so the game state lets go of the service while it still
// exists.
class AdsUtilityTest : public ::testing::Test {
 protected:
  explicit AdsUtilityTest(AdServiceSettings settings = {}) : service(settings) {
    gameState().reset();
    attachment = AdsUtility::attach(
        service, links,
        {.packageIdentifier = "com.example.busline", .productName = "Busline", .platformName = "Linux"});
  }
  ~AdsUtilityTest() override { gameState().reset(); }

  // The service is not ready straight after initialize; the simulated second takes it there.
  void startService() {
    service.initialize(true);
    advance(service, 1.0);
  }
  // Interstitial placements the service was asked to show, in order (shown or failed: a card may be up).
  std::vector<std::string> interstitialPlacements() {
    std::vector<std::string> placements;
    for (const std::string& event : recorder.take()) {
      for (const char* prefix : {"interstitialShown:", "interstitialFailed:"}) {
        // What follows the prefix is the placement: "interstitialShown:Pause" gives "Pause".
        if (event.starts_with(prefix)) placements.push_back(event.substr(std::string(prefix).size()));
      }
    }
    return placements;
  }

  AdService service;
  RecordingLinks links;
  test::AdEventRecorder recorder{service};
  AdsUtility::Attachment attachment;
};

// Checks which placement each request reaches and what the counter holds afterwards. The third
// counted request goes to AppExit and sets the counter back to 0, so of seven requests the third
// and sixth are redirected and the seventh leaves 1.
TEST_F(AdsUtilityTest, EveryThirdRequestWhileReadyGoesToTheAppExitPlacement) {
  struct Request {
    bool ready;  // the service is ready when the request is made
    AdPlacement placement;
  };
  using P = AdPlacement;
  struct Case {
    const char* name;
    std::vector<Request> requests;
    std::vector<std::string> shownAt;
    int counterAfter;
  };
  const Case cases[] = {
      {"pause, level end, main menu",
       {{true, P::Pause}, {true, P::LevelEnd}, {true, P::MainMenu}},
       {"Pause", "LevelEnd", "AppExit"},
       0},
      {"seven main-menu requests",
       {{true, P::MainMenu},
        {true, P::MainMenu},
        {true, P::MainMenu},
        {true, P::MainMenu},
        {true, P::MainMenu},
        {true, P::MainMenu},
        {true, P::MainMenu}},
       {"MainMenu", "MainMenu", "AppExit", "MainMenu", "MainMenu", "AppExit", "MainMenu"},
       1},
      {"requests before readiness are not counted",
       {{false, P::Pause}, {false, P::Pause}, {true, P::SelectionScene}, {true, P::LevelEnd}, {true, P::Pause}},
       {"SelectionScene", "LevelEnd", "AppExit"},
       0},
      {"the exit prompt's value 0 counts like any other",
       {{true, static_cast<P>(0)}, {true, static_cast<P>(0)}, {true, static_cast<P>(0)}, {true, P::Pause}},
       {"0", "0", "AppExit", "Pause"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdService local;
    // Clears the counter and the previous attachment, so each case counts from 0 on its own
    // service.
    gameState().reset();
    // Declared after local, so the attachment ends before the service it points to is destroyed.
    AdsUtility::Attachment attached = AdsUtility::attach(local, links, {});
    test::AdEventRecorder localRecorder(local);
    local.initialize(false);
    std::vector<std::string> shownAt;
    for (const Request& request : c.requests) {
      // The service becomes ready at the first request marked ready and stays so; rows marked
      // false must therefore come first in a case, and the assertion below stops a case that
      // breaks this.
      if (request.ready && !local.isInitialized()) advance(local, 1.0);
      ASSERT_EQ(local.isInitialized(), request.ready);
      AdsUtility::showAd(request.placement);
      advance(local, 1.0 / 60.0);
    }
    for (const std::string& event : localRecorder.take()) {
      for (const char* prefix : {"interstitialShown:", "interstitialFailed:"}) {
        if (event.starts_with(prefix)) shownAt.push_back(event.substr(std::string(prefix).size()));
      }
    }
    EXPECT_EQ(shownAt, c.shownAt);
    EXPECT_EQ(AdsUtility::adCounter(), c.counterAfter);
  }
}

TEST_F(AdsUtilityTest, RequestsWhileNotReadyDoNothingAtAll) {
  // Creates the views first, so that showBanner below is turned down for readiness and not for
  // want of a view.
  AdsUtility::initBannerObjects();
  AdsUtility::showAd(AdPlacement::Pause);
  AdsUtility::showExitAd();
  AdsUtility::showRewardedVideo(AdPlacement::Reward);
  AdsUtility::showBanner(AdsUtility::BannerViewNormal, AdPlacement::AppExit);
  startService();
  // Five seconds after readiness are enough for an early request that had been queued to show up
  // as an event or a loaded ad.
  advance(service, 5.0);
  // No preload was asked for either.
  EXPECT_FALSE(service.isInterstitialAvailable(AdPlacement::Default));
  EXPECT_FALSE(service.isRewardedVideoAvailable(AdPlacement::Default));
  EXPECT_EQ(recorder.take(), Events{"initialized"});
  EXPECT_EQ(AdsUtility::adCounter(), 0);
}

TEST_F(AdsUtilityTest, ShowAdPreloadsForTheDefaultPlacement) {
  startService();
  AdsUtility::showAd(AdPlacement::MainMenu);  // nothing loaded yet: fails, then preloads
  advance(service, 1.0);
  EXPECT_TRUE(service.isInterstitialAvailable(AdPlacement::Default));
  AdsUtility::showAd(AdPlacement::SelectionScene);
  advance(service, 1.0);
  // The list takes failed requests as well as shown ones, so it proves which placements were asked
  // for and in what order, not that an ad appeared.
  EXPECT_EQ(interstitialPlacements(), (std::vector<std::string>{"MainMenu", "SelectionScene"}));
}

TEST_F(AdsUtilityTest, RewardedRequestWithoutAVideoRaisesNothingAndOnlyPreloads) {
  startService();
  // One counter serves both signals, so the 2 expected at the end is one "shown" plus one
  // "completed" from a single video.
  int handlerRuns = 0;
  Connection reward = service.rewardedVideoCompleted().connect([&](AdPlacement) { ++handlerRuns; });
  Connection shown = service.rewardedVideoShown().connect([&](AdPlacement) { ++handlerRuns; });
  AdsUtility::showRewardedVideo(AdPlacement::Reward);
  // The wait gives a late signal time to arrive before the count is checked, and the preload time
  // to finish.
  advance(service, 10.0);
  EXPECT_EQ(handlerRuns, 0);
  EXPECT_TRUE(service.isRewardedVideoAvailable(AdPlacement::Default)) << "the request preloads";

  AdsUtility::showRewardedVideo(AdPlacement::Reward);
  advance(service, 6.0);
  EXPECT_EQ(handlerRuns, 2);
}

class AdsUtilityNoFillTest : public AdsUtilityTest {
 protected:
  // A name that is not recognised falls back to the default settings, whose service does fill; the
  // test below would then count handler runs and fail.
  AdsUtilityNoFillTest() : AdsUtilityTest(adServiceSettingsFor("nofill").valueOr({})) {}
};

TEST_F(AdsUtilityNoFillTest, RewardedRequestWithNoFillRunsNoHandler) {
  startService();
  int handlerRuns = 0;
  Connection reward = service.rewardedVideoCompleted().connect([&](AdPlacement) { ++handlerRuns; });
  Connection shown = service.rewardedVideoShown().connect([&](AdPlacement) { ++handlerRuns; });
  // One request would prove little, since the first finds no video even on a service that fills.
  // The later rounds come after a preload has had time to finish.
  for (int i = 0; i < 3; ++i) {
    AdsUtility::showRewardedVideo(AdPlacement::Reward);
    advance(service, 6.0);
  }
  EXPECT_EQ(handlerRuns, 0);
}

// Follows one banner from creation to hiding. A second initBannerObjects keeps the existing view
// and leaves the service with two banners rather than four.
TEST_F(AdsUtilityTest, BannerViewsAreCreatedOnceAndShownOnlyWhenReady) {
  EXPECT_FALSE(AdsUtility::BannerViewNormal.has_value());
  AdsUtility::initBannerObjects();
  const auto normal = AdsUtility::BannerViewNormal;
  ASSERT_TRUE(normal.has_value());
  ASSERT_TRUE(AdsUtility::BigBannerViewRectangle.has_value());
  AdsUtility::initBannerObjects();
  EXPECT_EQ(AdsUtility::BannerViewNormal, normal);
  EXPECT_EQ(service.banners().size(), 2u);

  AdsUtility::showBanner(AdsUtility::BannerViewNormal, AdPlacement::AppExit);
  startService();
  // The request made before readiness is not remembered: becoming ready does not show the banner,
  // and it has to be asked for again.
  EXPECT_FALSE(service.banners()[0].shown);
  AdsUtility::showBanner(AdsUtility::BannerViewNormal, AdPlacement::AppExit);
  AdsUtility::showBanner(std::nullopt, AdPlacement::AppExit);  // logged only
  advance(service, 0.1);
  // Also shows that the request with no view left this banner and its placement alone.
  EXPECT_TRUE(service.banners()[0].shown);
  EXPECT_EQ(service.banners()[0].placement, AdPlacement::AppExit);
  AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
  AdsUtility::hideBanner(std::nullopt);
  EXPECT_FALSE(service.banners()[0].shown);
}

TEST_F(AdsUtilityTest, HideBannerWorksBeforeTheServiceIsReady) {
  startService();
  AdsUtility::initBannerObjects();
  AdsUtility::showBanner(AdsUtility::BannerViewNormal, AdPlacement::AppExit);
  advance(service, 0.1);
  // Makes sure a live banner exists, so that the missing view after the next attach is a real
  // change.
  ASSERT_TRUE(service.banners()[0].shown);
  AdService unready;
  // Attaching to another service drops the views of the first one. Declared after unready, this
  // attachment ends before that service is destroyed.
  AdsUtility::Attachment other = AdsUtility::attach(unready, links, {});
  EXPECT_FALSE(AdsUtility::BannerViewNormal.has_value()) << "views belong to the service they came from";
  AdsUtility::initBannerObjects();
  AdsUtility::hideBanner(AdsUtility::BannerViewNormal);  // must not assert, though not ready
}

// Form encoding writes a space as '+', which is then replaced by "%20". A plus sign in the input
// is already "%2B" by that time, so the two cannot be confused. Other characters are encoded per
// UTF-8 byte: the two bytes of an accented e give "%C3%A9".
TEST(MyEscapeURLTest, FormEncodesThenSpacesBecomePercentTwenty) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"Busline", "Busline"},
      {"a b  c", "a%20b%20%20c"},
      {"a+b", "a%2Bb"},
      {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf%C3%A9%20%E2%82%AC"},
      {"&=?/#:@%", "%26%3D%3F%2F%23%3A%40%25"},
      {"*-._~!'()", "*-._%7E%21%27%28%29"},
      {"line\nbreak", "line%0Abreak"},
  };
  for (const Case& c : cases) EXPECT_EQ(AdsUtility::MyEscapeURL(c.in), c.out) << c.in;
}

// The address goes into the link unescaped, so its '@' stays. A '?' in it would begin the link's
// query early and add fields of its own; that address and the one starting with '-' open nothing.
TEST_F(AdsUtilityTest, FeedbackEmailIsEscapedAndRefusesOddAddresses) {
  AdsUtility::sendFeedbackEmail("support@busline.example");
  AdsUtility::sendFeedbackEmail("support@busline.example?bcc=everyone@example.com");
  AdsUtility::sendFeedbackEmail("-a");
  // Stops the test here if nothing was opened, because the next checks read the first entry.
  ASSERT_EQ(links.opened.size(), 1u);
  EXPECT_EQ(links.opened[0],
            "mailto:support@busline.example?subject=Issues%20With%3A%20Busline%20Platform%3A%20Linux"
            "&body=Please%20Type%20Your%20Feedback%20Below");
  // In a mailto link a plus sign is a literal plus, not a space, and would appear in the subject.
  EXPECT_EQ(links.opened[0].find('+'), std::string::npos);
}

TEST_F(AdsUtilityTest, RateAppOpensTheStorePageOfThePackage) {
  AdsUtility::openRateApp();
  EXPECT_EQ(links.opened, Events{"https://play.google.com/store/apps/details?id=com.example.busline"});
  // The same link recorder is attached again with an empty configuration, so the count staying at
  // 1 shows that the second call opened nothing.
  AdsUtility::Attachment unconfigured = AdsUtility::attach(service, links, {});
  AdsUtility::openRateApp();
  EXPECT_EQ(links.opened.size(), 1u) << "no package identifier: nothing to open";
}

TEST(AdsUtilityDetachedTest, EveryRequestIsANoOpWithoutAService) {
  // This test has no fixture, and the game state lives as long as the process, so the reset
  // removes whatever an earlier test left attached.
  gameState().reset();
  AdsUtility::initBannerObjects();
  AdsUtility::showAd(AdPlacement::Pause);
  AdsUtility::showRewardedVideo(AdPlacement::Reward);
  AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
  AdsUtility::openRateApp();
  EXPECT_EQ(AdsUtility::adCounter(), 0);
  EXPECT_FALSE(AdsUtility::BannerViewNormal.has_value());
}

}  // namespace
}  // namespace bl
