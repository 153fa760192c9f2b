/*
 * Polls at the end of each frame until the chosen advert can be shown, shows it once, and then
 * stays idle. Returning early leaves requested_ false, which is what makes the next frame try
 * again.
 */
#include "content/startup/TestAdvertRequest.h"

#include <string>

#include "ads/AdsUtility.h"
#include "platform/core/Log.h"

namespace bl::content {

Result<TestAdvert> testAdvertFor(std::string_view name) {
  if (name == "interstitial") return TestAdvert::Interstitial;
  if (name == "rewarded") return TestAdvert::Rewarded;
  if (name == "banners") return TestAdvert::Banners;
  return fail("--test-advert: unknown kind \"" + std::string(name) + "\" (use interstitial, rewarded or banners)");
}

void TestAdvertRequest::onFrameEnd(Engine& /*engine*/) {
  if (requested_ || !service_.isInitialized()) return;
  switch (kind_) {
    case TestAdvert::Interstitial:
      if (!service_.isInterstitialAvailable(AdPlacement::Default)) {
        // Asked again in every frame until an advert is available.
        service_.loadInterstitial(AdPlacement::Default);
        return;
      }
      service_.showInterstitial(AdPlacement::MainMenu);
      break;
    case TestAdvert::Rewarded:
      if (!service_.isRewardedVideoAvailable(AdPlacement::Reward)) {
        service_.loadRewardedVideo(AdPlacement::Default);
        return;
      }
      service_.showRewardedVideo(AdPlacement::Reward);
      break;
    case TestAdvert::Banners:
      // Waits for both views, so that the two banners appear in the same frame; the check also
      // guards the dereferences below.
      if (!AdsUtility::BannerViewNormal || !AdsUtility::BigBannerViewRectangle) return;
      service_.showBanner(*AdsUtility::BannerViewNormal, AdPlacement::AppExit);
      service_.showBanner(*AdsUtility::BigBannerViewRectangle, AdPlacement::AppExit);
      break;
  }
  // Reached only after a show call, since the waiting paths return before it.
  requested_ = true;
  log::info("test advert requested");
}

}  // namespace bl::content
