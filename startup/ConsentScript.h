#pragma once
// ConsentScript: the consent object of the start-up scene. It asks the player once per install whether the
// advertising and analytics services may use data, starts the advertising service with the answer (and the
// analytics check once that service is ready), and hands over to the main menu through SplashVideo::OnConsent.
//
// Contract
// - The object is a root object of the start-up scene whose first child is the consent dialog (inactive when
//   built). When the component starts, the object moves to the persistent scene and lives for the run, and with it
//   the subscriptions to the advertising service's notifications.
// - First run ("ConsentAccepted" 0): the dialog shows; Yes() or No() stores the answer ("ConsentAccepted" 1,
//   "ConsentValue" 1 or 0), starts the services and hides the dialog. Later runs: no dialog; the services start with
//   the stored answer. Both keys are written before the main menu loads (at the next frame).
// - Services come from the engine: AdService (without it the advertising start is skipped, logged), Store
//   (required), AnalyticsService (for the check) and Device (for the two links).
// - The analytics check completes on a worker thread; its completion only sets CustomAnalytics::AnalyticsOKToUse and
//   writes log lines.
// Fields are wired by the scene builder before the component starts. Main thread only.

#include <string>
#include <vector>

#include "platform/adservice/AdPlacement.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Signal.h"

namespace bl {

class AdService;

class ConsentScript : public Component {
 public:
  std::string PrivacyPolicyLink;
  std::string TermConditionsLink;
  // Preload a rewarded video as soon as the advertising service is ready.
  bool EnableRewarded = false;
  // Run the analytics service's dependency check once the advertising service is ready.
  bool AnalyticsCheck = false;

  void onStart() override;

  // The settings' privacy entry: the question again. The answer is stored as the first one was and restarts the
  // advertising service with it (AdService::restart); the running screen stays. Nothing without a dialog.
  void askAgain();
  bool askingAgain() const { return askingAgain_; }

  // The dialog's answer buttons.
  void Yes();
  void No();
  // The dialog's link buttons: the configured pages in the device's browser.
  void openPrivacyPolicy();
  void openTermPolicy();

  // Starts the services with the answer, then asks the start-up scene's SplashVideo for the main menu.
  void InitilizedSDKs(bool consent);
  // Subscribes the logging handlers (once) and asks the advertising service to initialise.
  void StartAdService(bool consent);

  // Notification handlers.
  void OnAdServiceInitialized();
  void onInterstitialAdShown(AdPlacement placement);
  void onInterstitialAdFailedToShow(AdPlacement placement);
  void onInterstitialAdClickedEvent();
  void onBannerAdShownEvent();
  void onBannerAdFailToShowEvent();
  void onBannerAdClickEvent();
  void onBannerAdRefreshEvent();
  void onNativeAdShownEvent();
  void onNativeAdFailedToShownEvent();
  void onNativeAdClickEvent();

  // The consent dialog (the object's first child), found when the component starts.
  GameObject* dialogObject() const { return dialog.get(); }

 private:
  void answer(bool consent);
  void openLink(const std::string& link, const char* what);

  Handle<GameObject> dialog;
  std::vector<Connection> subscriptions_;
  bool askingAgain_ = false;
  bool analyticsStarted_ = false;
};

}  // namespace bl
