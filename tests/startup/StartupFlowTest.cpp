// The start-up sequence on a hand-built start-up scene: the splash, the consent question and its answer, the
// services' start and the hand-over to the main menu, over two runs that share a store.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/analytics/AnalyticsService.h"
#include "startup/ConsentScript.h"
#include "startup/SplashVideo.h"
#include "state/PrefKeys.h"
#include "tests/platform/store/StoreTestSupport.h"
#include "tests/startup/StartupRun.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

using test::StartupRun;

// With every flag false no splash plays and the flow goes straight to the consent object.
struct SplashSettings {
  bool ormel = false, krv = false, merix = false, draskel = false, bqn = false;
};

// Filled in by loadStartup while the scene is built. The pointers do not own their components, and
// the dialog is kept as a handle.
struct StartupScene {
  SplashVideo* splash = nullptr;
  ConsentScript* consent = nullptr;
  Handle<GameObject> dialog;
  // Hooks of the dialog: "dialog:enable" whenever it is shown.
  std::vector<std::string> dialogHooks;
};

// The start-up scene as the builder lays it out: the splash, and the inactive consent object whose first child is
// the inactive dialog.
void loadStartup(StartupRun& run, StartupScene& out, SplashSettings flags = {}, bool enableRewarded = true,
                 bool analyticsCheck = true) {
  // The builder keeps a reference to out and copies of the flags, and it runs only when the scene
  // is loaded below. Until then the pointers in out are null.
  run.engine.scenes().registerScene({"Startup", 0, [&out, flags, enableRewarded, analyticsCheck](Scene& scene) {
                                       auto& splash = scene.createObject("Splash").addComponent<SplashVideo>();
                                       splash.ormelSplash = flags.ormel;
                                       splash.krvSplash = flags.krv;
                                       splash.merixSplash = flags.merix;
                                       splash.draskelSplash = flags.draskel;
                                       splash.bQNSplash = flags.bqn;
                                       GameObject& consentObject = scene.createObject("Consent");
                                       auto& consent = consentObject.addComponent<ConsentScript>();
                                       consent.EnableRewarded = enableRewarded;
                                       consent.AnalyticsCheck = analyticsCheck;
                                       GameObject& dialog = scene.createObject("Dialog", &consentObject.transform());
                                       dialog.addComponent<test::Recorder>(out.dialogHooks, "dialog");
                                       // Both the dialog and its parent are switched off. The
                                       // dialog becomes visible only when both are active, so
                                       // activating the consent object alone does not ask the
                                       // question.
                                       dialog.setActive(false);
                                       consentObject.setActive(false);
                                       // This link is how control passes from the splash to the
                                       // consent object, which is inactive until then.
                                       splash.consent = consentObject;
                                       out.splash = &splash;
                                       out.consent = &consent;
                                       out.dialog = dialog;
                                       return Status{};
                                     }});
  ASSERT_TRUE(run.engine.scenes().loadSceneNow("Startup").ok());
}

bool dialogShown(const StartupScene& scene) {
  // Tells whether the dialog was shown at some point in the run, and stays true after it closes.
  // For the present state the tests ask the dialog object itself.
  return std::find(scene.dialogHooks.begin(), scene.dialogHooks.end(), "dialog:enable") != scene.dialogHooks.end();
}

TEST(StartupFlowTest, FirstRunAsksOnceAndTheNextRunStartsWithTheStoredAnswer) {
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "Yes" : "No");
    // The store lives outside both inner blocks: the second run is a fresh engine that shares
    // nothing with the first but these stored keys.
    auto store = Store::inMemory();
    {
      StartupScene scene;  // outlives the run, whose last hooks record into it
      StartupRun run(*store);
      loadStartup(run, scene);
      run.runFor(0.2);
      ASSERT_TRUE(dialogShown(scene));
      EXPECT_TRUE(scene.dialog->activeInHierarchy());
      // An empty optional means not asked yet, which differs from a refusal, stored as false.
      EXPECT_EQ(run.ads.userConsent(), std::nullopt) << "the service waits for the answer";
      EXPECT_EQ(run.mainMenuBuilds, 0);

      answer ? scene.consent->Yes() : scene.consent->No();
      // Written before the switch, which happens at the next frame.
      EXPECT_EQ(store->getInt(keys::kConsentAccepted, -1), 1);
      EXPECT_EQ(store->getInt(keys::kConsentValue, -1), answer ? 1 : 0);
      EXPECT_FALSE(scene.dialog->activeSelf());
      EXPECT_EQ(run.ads.userConsent(), answer);
      // The menu has not replaced this scene yet, so everything checked above took effect within
      // the call to Yes or No.
      EXPECT_EQ(run.sceneName(), "Startup");

      run.runFor(2.0);
      EXPECT_EQ(run.sceneName(), "MainMenu");
      EXPECT_EQ(run.mainMenuBuilds, 1);
      EXPECT_TRUE(run.ads.isInitialized());
    }
    {
      StartupScene scene;  // outlives the run, whose last hooks record into it
      StartupRun run(*store);
      // This run also plays a splash, so a stored answer is tested together with the longer route
      // to the menu.
      loadStartup(run, scene, {.krv = true});
      run.runFor(5.0);
      EXPECT_FALSE(dialogShown(scene)) << "the question is asked once per install";
      // Nobody answers in this run, so the value can only come from the store.
      EXPECT_EQ(run.ads.userConsent(), answer);
      EXPECT_EQ(run.sceneName(), "MainMenu");
      EXPECT_EQ(run.mainMenuBuilds, 1) << "the splash and the consent component both ask; the menu loads once";
      EXPECT_EQ(store->getInt(keys::kConsentAccepted, -1), 1);
      EXPECT_EQ(store->getInt(keys::kConsentValue, -1), answer ? 1 : 0);
    }
  }
}

TEST(StartupFlowTest, OnlyTheFirstSplashFlagInTheFixedOrderPlays) {
  struct Case {
    SplashSettings flags;
    const char* clip;  // empty: none plays
  };
  // Together the cases give the order Ormel, KRV, Merix, then Draskel and BQN. With Merix, Draskel
  // and BQN all set, for example, Merix plays and the other two are skipped.
  const Case cases[] = {
      {{}, ""},
      {{.bqn = true}, "BQN.mp4"},
      {{.krv = true, .merix = true}, "KRV.mp4"},
      {{.merix = true, .draskel = true, .bqn = true}, "Merix.mp4"},
      {{.ormel = true, .krv = true, .merix = true, .draskel = true, .bqn = true}, "Ormel.mp4"},
      {{.draskel = true}, "Draskel.mp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    auto store = Store::inMemory();
    StartupScene scene;  // outlives the run, whose last hooks record into it
    StartupRun run(*store);
    loadStartup(run, scene, c.flags);
    run.runFrames(2);
    EXPECT_EQ(scene.splash->chosenClip(), c.clip);
    // A case without a clip expects the player to be idle, not merely to have an empty name.
    EXPECT_EQ(run.device.video().isPlaying(), *c.clip != '\0');
    if (*c.clip != '\0') {
      EXPECT_EQ(run.device.video().clip().name, c.clip);
      EXPECT_FALSE(dialogShown(scene)) << "the consent object waits for the splash";
      // Nothing touches the screen here, so the dialog appears only once the clip has ended by
      // itself, within ten seconds.
      EXPECT_TRUE(run.runUntil([&] { return dialogShown(scene); }, 10.0));
    } else {
      EXPECT_TRUE(dialogShown(scene));
    }
  }
}

TEST(StartupFlowTest, ATouchEndsTheSplashAtOnceAndTheFlowGoesOn) {
  auto store = Store::inMemory();
  StartupScene scene;  // outlives the run, whose last hooks record into it
  StartupRun run(*store);
  loadStartup(run, scene, {.krv = true});
  run.runFor(0.5);
  ASSERT_TRUE(run.device.video().isPlaying());
  // Unscaled time is taken, so the measured delay does not depend on the game's time scale.
  const double touchedAt = run.engine.time().unscaledTime();

  // SDL gives finger positions as fractions of the window, so 0.5 and 0.5 is the middle.
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.x = 0.5f;
  touch.tfinger.y = 0.5f;
  run.input.handleEvent(touch);
  run.runFrames(1);
  EXPECT_FALSE(run.device.video().isPlaying());
  ASSERT_TRUE(run.runUntil([&] { return dialogShown(scene); }, 1.0));
  // Less than 0.1 s between touch and dialog shows that the touch ended the splash and that the
  // flow did not wait for the clip's normal end.
  EXPECT_LT(run.engine.time().unscaledTime() - touchedAt, 0.1);
}

TEST(StartupFlowTest, TheConsentObjectAndItsSubscriptionsLastTheWholeRun) {
  auto store = Store::inMemory();
  // Only the accepted key is stored, not the answer. The consent component then skips the question
  // and takes the missing answer as a refusal, which the log line below shows as False.
  store->setInt(keys::kConsentAccepted, 1);
  StartupScene scene;  // outlives the run, whose last hooks record into it
  StartupRun run(*store);
  test::RecordedLog log;
  // The handlers' lines are diagnostics, written at debug level.
  struct DebugLevel {
    DebugLevel() { log::setLevel("debug"); }
    // Restored in a destructor, so the level also goes back to info when an ASSERT leaves the test
    // early.
    ~DebugLevel() { log::setLevel("info"); }
  } debugLevel;
  loadStartup(run, scene, {.merix = true});
  ASSERT_TRUE(run.runUntil([&] { return run.sceneName() == "MainMenu"; }, 5.0));
  run.runFor(1.0);
  GameObject* consent = run.engine.find("Consent", true);
  ASSERT_NE(consent, nullptr) << "the consent object outlives the start-up scene";
  // Being in the persistent scene is what keeps the object, and with it its event handlers, alive
  // when the menu replaces the start-up scene.
  EXPECT_EQ(&consent->scene(), &run.engine.scenes().persistentScene());
  // A count of one also shows that the splash and the consent component together start the service
  // only once.
  EXPECT_EQ(log.count("Ad service initialisation requested, consent: False"), 1u);

  // Every logging handler, raised after the start-up scene is gone: each writes its own line once.
  AdService& ads = run.ads;
  struct Case {
    std::function<void()> raise;
    const char* line;
  };
  // A placement with a name is logged by that name, as Pause is, while the value 0 appears as its
  // number.
  const Case cases[] = {
      {[&] { ads.interstitialShown().raise(AdPlacement::Pause); },
       "Sample: onInterstitialAdShown called for scene : Pause"},
      {[&] { ads.interstitialFailedToShow().raise(AdPlacement{0}); },
       "Sample: onInterstitialAdFailedToShow called for scene : 0"},
      {[&] { ads.interstitialClicked().raise(); }, "onInterstitialAdClickedEvent"},
      {[&] { ads.bannerShown().raise(); }, "onBannerAdShownEvent"},
      {[&] { ads.bannerFailedToShow().raise(); }, "onBannerAdFailToShowEvent"},
      {[&] { ads.bannerClicked().raise(); }, "onBannerAdClickEvent"},
      {[&] { ads.bannerRefreshed().raise(); }, "onBannerAdRefreshEvent"},
      {[&] { ads.nativeAdShown().raise(); }, "onNativeAdShownEvent"},
      {[&] { ads.nativeAdFailedToShow().raise(); }, "onNativeAdFailedToLoadEvent"},
      {[&] { ads.nativeAdClicked().raise(); }, "onNativeAdClickEvent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The size before and after shows that one event writes one line, so no handler is connected
    // twice. The count over the whole log then shows that the line had not been written earlier.
    const std::size_t before = log.size();
    c.raise();
    EXPECT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.count(c.line), 1u);
  }
}

// The analytics check's completion arrives on a worker thread; the service's destructor waits for it.
TEST(StartupFlowTest, OnceTheServiceIsReadyItPreloadsAndRunsTheAnalyticsCheck) {
  // The first three fields are the set-up and the last two the expected result.
  struct Case {
    bool enableRewarded;
    bool analyticsCheck;
    bool analyticsWorks;
    bool rewardedLoaded;
    bool analyticsReady;
  };
  // The rewarded video follows its own flag alone. Analytics becomes ready only when the check is
  // switched on and the service works: in the third row the check runs and fails, in the fourth it
  // is not run at all.
  const Case cases[] = {
      {true, true, true, true, true},
      {false, true, true, false, true},
      {true, true, false, true, false},
      {true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rewarded " << c.enableRewarded << ", check " << c.analyticsCheck
                                    << ", analytics works " << c.analyticsWorks);
    test::TempDir dir;
    auto store = Store::inMemory();
    // With a stored Yes no dialog has to be answered, and the advertising service starts by
    // itself.
    store->setInt(keys::kConsentAccepted, 1);
    store->setInt(keys::kConsentValue, 1);
    auto analytics = AnalyticsService::open(dir.path(), {.enabled = c.analyticsWorks});
    StartupScene scene;
    StartupRun run(*store);
    run.engine.services().provide<AnalyticsService>(analytics.get());
    loadStartup(run, scene, {}, c.enableRewarded, c.analyticsCheck);
    // At 0.3 s the service is still short of its 0.5 s delay, which makes this the moment to see
    // that nothing has run ahead of it.
    run.runFor(0.3);
    EXPECT_FALSE(run.ads.isInitialized());
    EXPECT_FALSE(CustomAnalytics::AnalyticsOKToUse) << "nothing before the advertising service is ready";
    run.runFor(1.5);  // ready after 0.5 s, loads take 0.5 s more
    EXPECT_TRUE(run.ads.isInitialized());
    EXPECT_TRUE(run.ads.isInterstitialAvailable(AdPlacement::Default));
    EXPECT_EQ(run.ads.isRewardedVideoAvailable(AdPlacement::Reward), c.rewardedLoaded);
    // The engine only borrows the service, so it is withdrawn before being destroyed. The flag is
    // read after the reset because only then has the worker finished with it.
    run.engine.services().provide<AnalyticsService>(nullptr);
    analytics.reset();
    EXPECT_EQ(CustomAnalytics::AnalyticsOKToUse, c.analyticsReady);
  }
}

TEST(StartupFlowTest, AServiceThatNeverGetsReadyPreloadsNothingAndTheMenuStillLoads) {
  auto store = Store::inMemory();
  AdServiceSettings neverReady;
  // A delay without a value means that the service does not become ready at all, unlike a delay of
  // zero.
  neverReady.readyDelaySeconds.reset();
  StartupScene scene;  // outlives the run, whose last hooks record into it
  StartupRun run(*store, neverReady);
  loadStartup(run, scene);
  run.runFor(0.2);
  scene.consent->No();
  run.runFor(3.0);
  // The menu depends on the answer and not on the service. The service has received the refusal
  // even though it is not initialised.
  EXPECT_EQ(run.sceneName(), "MainMenu");
  EXPECT_EQ(run.ads.userConsent(), false);
  EXPECT_FALSE(run.ads.isInitialized());
  EXPECT_FALSE(run.ads.isInterstitialAvailable(AdPlacement::Default));
}

TEST(StartupFlowTest, PrivacyAsksAgainAndRestartsTheAdvertisingServiceWithTheNewAnswer) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "Yes, then No" : "No, then Yes");
    auto store = Store::inMemory();
    StartupScene scene;
    StartupRun run(*store);
    loadStartup(run, scene);
    run.runFor(0.2);
    first ? scene.consent->Yes() : scene.consent->No();
    run.runFor(2.0);
    ASSERT_EQ(run.sceneName(), "MainMenu");
    ASSERT_TRUE(run.ads.isInitialized());
    int initialisations = 0;
    // Connected after the first start has finished, so the counter sees only the restart caused by
    // the new answer.
    const Connection counted = run.ads.initialized().connect([&initialisations] { ++initialisations; });

    // The start-up scene is gone by now, but the pointer is still good because the consent object
    // outlives it.
    scene.consent->askAgain();
    EXPECT_TRUE(scene.dialog->activeInHierarchy()) << "the question again, over the menu";
    EXPECT_TRUE(scene.consent->askingAgain());
    // The second answer is the opposite of the first, so a service that kept its old consent would
    // fail the checks below.
    first ? scene.consent->No() : scene.consent->Yes();
    EXPECT_FALSE(scene.dialog->activeSelf());
    EXPECT_EQ(store->getInt(keys::kConsentAccepted, -1), 1);
    EXPECT_EQ(store->getInt(keys::kConsentValue, -1), first ? 0 : 1);
    EXPECT_EQ(run.ads.userConsent(), !first) << "the service has the new answer";
    // Checked before another frame runs: the new answer itself takes the service out of its
    // initialised state, and it becomes ready again only after its delay.
    EXPECT_FALSE(run.ads.isInitialized()) << "and starts again";

    run.runFor(2.0);
    EXPECT_TRUE(run.ads.isInitialized());
    EXPECT_EQ(initialisations, 1);
    EXPECT_TRUE(run.ads.isInterstitialAvailable(AdPlacement::Default)) << "preloaded again, under the new answer";
    EXPECT_EQ(run.sceneName(), "MainMenu") << "the menu stays";
    // Answering the first time loaded the menu; answering again must not, or the player would lose
    // the menu that is already open.
    EXPECT_EQ(run.mainMenuBuilds, 1);
  }
}

}  // namespace
}  // namespace bl
