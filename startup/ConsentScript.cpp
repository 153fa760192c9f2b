/*
 * Turns the player's consent answer into a running advertising service and a request for the main
 * menu. Control enters at onStart with a stored answer or at Yes and No with a fresh one, and both
 * lead to InitilizedSDKs unless the question was asked again, in which case the ad service is
 * restarted and the scene is left alone. The ad service's initialised notification preloads ads
 * and starts the analytics check, whose result lands in an atomic flag shared with
 * CustomAnalytics. Handlers are subscribed before initialisation is requested, so an early
 * notification still finds them.
 */
#include "startup/ConsentScript.h"

#include "ads/AdsUtility.h"
#include "platform/adservice/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/store/Store.h"
#include "startup/CustomAnalytics.h"
#include "startup/SplashVideo.h"
#include "state/PrefKeys.h"

namespace bl {

void ConsentScript::onStart() {
  engine().dontDestroyOnLoad(gameObject());
  // Without a child the handle stays empty, and each later use of the dialog in this class tests
  // for that.
  if (transform().childCount() > 0) dialog = transform().child(0).gameObject();

  const Store& store = engine().services().require<Store>();
  if (store.getInt(keys::kConsentAccepted, keys::kConsentAcceptedDefault) == 0) {
    if (GameObject* shown = dialog.get()) {
      shown->setActive(true);
    } else {
      log::error("consent: the consent object has no dialog child; the question cannot be asked");
    }
    // Nothing is started before an answer exists. Yes or No picks the work up in answer(), which
    // calls InitilizedSDKs itself.
    return;
  }
  if (GameObject* hidden = dialog.get()) hidden->setActive(false);
  InitilizedSDKs(store.getInt(keys::kConsentValue, keys::kConsentValueDefault) != 0);
}

void ConsentScript::Yes() { answer(true); }

void ConsentScript::No() { answer(false); }

void ConsentScript::askAgain() {
  GameObject* shown = dialog.get();
  if (shown == nullptr) {
    log::error("consent: the consent object has no dialog child; the question cannot be asked again");
    return;
  }
  // Set only once a dialog is known to exist. It sends the next answer to the restart branch of
  // answer(), so a repeated question does not run InitilizedSDKs and request the main menu again.
  askingAgain_ = true;
  shown->setActive(true);
}

void ConsentScript::answer(bool consent) {
  Store& store = engine().services().require<Store>();
  store.setInt(keys::kConsentAccepted, 1);
  if (askingAgain_) {
    // The flag is cleared before the service is looked up, so the repeated question ends even when
    // there is no advertising service. The answer itself is still stored below.
    askingAgain_ = false;
    if (AdService* service = engine().services().get<AdService>()) {
      service->restart(consent);
      AdsUtility::log(std::string("Ad service restart requested, consent: ") + (consent ? "True" : "False"));
    } else {
      log::error("consent: no advertising service; it is not restarted");
    }
  } else {
    InitilizedSDKs(consent);
  }
  // The calls above get the answer as an argument and do not depend on this write. In this class
  // the key is read back only by onStart, in a later run.
  store.setInt(keys::kConsentValue, consent ? 1 : 0);
  if (GameObject* shown = dialog.get()) shown->setActive(false);
}

void ConsentScript::openPrivacyPolicy() { openLink(PrivacyPolicyLink, "privacy policy"); }

void ConsentScript::openTermPolicy() { openLink(TermConditionsLink, "terms and conditions"); }

void ConsentScript::openLink(const std::string& link, const char* what) {
  Device* device = engine().services().get<Device>();
  if (device == nullptr) {
    log::warn("consent: no device to open the {} on", what);
    return;
  }
  (void)device->openUrl(link);  // a refused or failed link is logged by the device
}

// The ad service comes first but is not a condition: when it is missing, StartAdService logs that
// and returns, and the main menu is still requested.
void ConsentScript::InitilizedSDKs(bool consent) {
  StartAdService(consent);
  if (SplashVideo* splash = engine().findObjectOfType<SplashVideo>(true)) {
    splash->OnConsent();
  } else {
    log::error("consent: no SplashVideo in the loaded scenes; the main menu is not requested");
  }
}

void ConsentScript::StartAdService(bool consent) {
  AdService* service = engine().services().get<AdService>();
  if (service == nullptr) {
    log::error("consent: no advertising service; it is not started");
    return;
  }
  // A filled list means the handlers are already connected, so a second call only asks for
  // initialisation again and no notification reaches a handler twice. The lambdas capture this,
  // which is why the connections are held in a member and end with the component.
  if (subscriptions_.empty()) {
    subscriptions_.reserve(11);
    subscriptions_.push_back(service->initialized().connect([this] { OnAdServiceInitialized(); }));
    subscriptions_.push_back(
        service->interstitialShown().connect([this](AdPlacement placement) { onInterstitialAdShown(placement); }));
    subscriptions_.push_back(service->interstitialFailedToShow().connect(
        [this](AdPlacement placement) { onInterstitialAdFailedToShow(placement); }));
    subscriptions_.push_back(service->interstitialClicked().connect([this] { onInterstitialAdClickedEvent(); }));
    subscriptions_.push_back(service->bannerShown().connect([this] { onBannerAdShownEvent(); }));
    subscriptions_.push_back(service->bannerFailedToShow().connect([this] { onBannerAdFailToShowEvent(); }));
    subscriptions_.push_back(service->bannerClicked().connect([this] { onBannerAdClickEvent(); }));
    subscriptions_.push_back(service->bannerRefreshed().connect([this] { onBannerAdRefreshEvent(); }));
    subscriptions_.push_back(service->nativeAdShown().connect([this] { onNativeAdShownEvent(); }));
    subscriptions_.push_back(service->nativeAdFailedToShow().connect([this] { onNativeAdFailedToShownEvent(); }));
    subscriptions_.push_back(service->nativeAdClicked().connect([this] { onNativeAdClickEvent(); }));
  }
  service->initialize(consent);
  AdsUtility::initBannerObjects();
  AdsUtility::log(std::string("Ad service initialisation requested, consent: ") + (consent ? "True" : "False"));
}

void ConsentScript::OnAdServiceInitialized() {
  AdService* service = engine().services().get<AdService>();
  if (service == nullptr) return;
  log::info("consent: the advertising service works");
  if (EnableRewarded) service->loadRewardedVideo(AdPlacement::Default);
  // Preload when none is there yet: a load while one is loaded would change nothing.
  if (!service->isInterstitialAvailable(AdPlacement::Default)) service->loadInterstitial(AdPlacement::Default);
  AdsUtility::log("Ad service started");

  // A restart of the advertising service raises this again; the analytics check runs once a run.
  if (!AnalyticsCheck || analyticsStarted_) return;
  // Set before the lookup, so a missing analytics service is reported once and not tried again
  // after a restart of the ad service.
  analyticsStarted_ = true;
  AnalyticsService* analytics = engine().services().get<AnalyticsService>();
  if (analytics == nullptr) {
    log::warn("consent: no analytics service; analytics stays off");
    return;
  }
  log::info("consent: starting the analytics service");
  // Runs on the check's worker thread: only the atomic flag and the log.
  analytics->checkAndFixDependenciesAsync([](DependencyStatus status) {
    // The lambda captures nothing, so it can finish on its own thread without touching this
    // component. The flag becomes true only for Available; with any other status logDesignEvent
    // goes on dropping events.
    if (status == DependencyStatus::Available) {
      CustomAnalytics::AnalyticsOKToUse = true;
      AdsUtility::log("Analytics is ready to use");
    } else {
      AdsUtility::log("Analytics dependencies could not be resolved: " + std::string(toString(status)));
      CustomAnalytics::AnalyticsOKToUse = false;
    }
  });
}

void ConsentScript::onInterstitialAdShown(AdPlacement placement) {
  log::debug("Sample: onInterstitialAdShown called for scene : {}", placementName(placement));
}

void ConsentScript::onInterstitialAdFailedToShow(AdPlacement placement) {
  log::debug("Sample: onInterstitialAdFailedToShow called for scene : {}", placementName(placement));
}

void ConsentScript::onInterstitialAdClickedEvent() { AdsUtility::log("onInterstitialAdClickedEvent"); }

void ConsentScript::onBannerAdShownEvent() { AdsUtility::log("onBannerAdShownEvent"); }

void ConsentScript::onBannerAdFailToShowEvent() { AdsUtility::log("onBannerAdFailToShowEvent"); }

void ConsentScript::onBannerAdClickEvent() { AdsUtility::log("onBannerAdClickEvent"); }

void ConsentScript::onBannerAdRefreshEvent() { AdsUtility::log("onBannerAdRefreshEvent"); }

void ConsentScript::onNativeAdShownEvent() { AdsUtility::log("onNativeAdShownEvent"); }

void ConsentScript::onNativeAdFailedToShownEvent() { AdsUtility::log("onNativeAdFailedToLoadEvent"); }

void ConsentScript::onNativeAdClickEvent() { AdsUtility::log("onNativeAdClickEvent"); }

}  // namespace bl
