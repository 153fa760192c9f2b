#pragma once
// AdsUtility: the one facade over the advertising service. Every advert request of the game goes through it.
//
// Contract
// - Static state for the whole process: the two banner views and the interstitial counter (never persisted), held
//   in the game state (state/GameState.h).
// - The application attaches the service and the link opener for as long as they live (attach() returns the guard
//   that detaches). Without a service every request behaves as if the service were not ready.
// - Service not ready: showAd, showBanner and showRewardedVideo do nothing at all, not even a preload.
// - Frequency rule: every third interstitial request made while the service is ready goes to the app-exit
//   placement, whatever placement was asked for; requests made while it is not ready are not counted.
// - Nothing reports success to the caller; screens learn of rewards through the service's notifications.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdsSettings.h"
#include "ads/LinkHandler.h"
#include "platform/adservice/AdService.h"
#include "platform/core/Attachment.h"
#include "state/GameState.h"

namespace bl {

class AdsUtility {
 public:
  // Ends the attachment when destroyed or disconnected (platform/core/Attachment.h).
  using Attachment = Connection;

  // The service and the opener must outlive the returned guard. Attaching again replaces the earlier attachment,
  // whose guard then does nothing.
  static Attachment attach(AdService& service, LinkHandler& links, AdsSettings settings);

  // Created by initBannerObjects; empty before. They belong to the attached service and are cleared when it goes.
  inline static std::optional<BannerView>& BannerViewNormal = gameState().values.ads.BannerViewNormal;
  inline static std::optional<BannerView>& BigBannerViewRectangle = gameState().values.ads.BigBannerViewRectangle;

  // An interstitial at `placement` (or at the app-exit placement, see the frequency rule), then a preload.
  static void showAd(AdPlacement placement);
  // An interstitial at the app-exit placement, then a preload if one is available.
  static void showExitAd();
  // Creates the two banner views if missing.
  static void initBannerObjects();
  static void showBanner(const std::optional<BannerView>& view, AdPlacement placement);
  // Hides the view whether or not the service is ready.
  static void hideBanner(const std::optional<BannerView>& view);
  static void showRewardedVideo(AdPlacement placement);
  // The game's page in the store.
  static void openRateApp();
  // A prepared feedback e-mail to supportEmail (an address; anything else is refused with a log line).
  static void sendFeedbackEmail(std::string_view supportEmail);
  // Form encoding in UTF-8 (letters, digits and "*-._" stay, a space becomes "+", every other byte "%XX"), then
  // every "+" becomes "%20".
  static std::string MyEscapeURL(std::string_view url);
  // The debug log.
  static void log(std::string_view msg);

  // Interstitial requests counted since the last forced app-exit interstitial.
  static int adCounter() { return ad_Counter; }
  // "Linux", "Android", "Windows", "Apple" or "Unknown".
  static std::string runningPlatformName();

 private:
  // The facade's state lives in the game state; gameState().reset() puts it back as at process start, detached.
  inline static int& ad_Counter = gameState().values.ads.ad_Counter;
  inline static AdService*& service_ = gameState().values.ads.service;
  inline static LinkHandler*& links_ = gameState().values.ads.links;
  inline static AdsSettings& settings_ = gameState().values.ads.settings;
  inline static AttachmentPoint& attachment_ = gameState().adsAttachment;
};

}  // namespace bl
