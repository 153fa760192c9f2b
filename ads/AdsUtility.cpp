/*
 * Passes the game's advert requests to the attached service and turns the rating and feedback
 * actions into links for the attached opener. Until attach() has run both pointers are null, and
 * each request checks for that and gives up. Banner views must be created by initBannerObjects
 * before showBanner can use them. Pointers, settings, views and counter are references into the
 * game state, so a change made there takes effect here at once.
 */
#include "ads/AdsUtility.h"

#include <utility>

#include "ads/EmailAddress.h"
#include "platform/core/Log.h"

namespace bl {

namespace {

constexpr std::string_view kStoreDetailsPage = "https://play.google.com/store/apps/details";

void openLink(LinkHandler* links, const std::string& url) {
  if (links == nullptr) {
    log::warn("ads: no link opener; not opening {}", url);
    return;
  }
  links->openURL(url);
}

}  // namespace

// ---- attachment

AdsUtility::Attachment AdsUtility::attach(AdService& service, LinkHandler& links, AdsSettings settings) {
  // The earlier attachment ends before the new pointers are stored; done afterwards, the detaching
  // would act on the new service instead.
  gameState().detachAds();
  service_ = &service;
  links_ = &links;
  settings_ = std::move(settings);
  if (settings_.platformName.empty()) settings_.platformName = runningPlatformName();
  return attachment_.attach();
}

// ---- interstitials

void AdsUtility::showAd(AdPlacement placement) {
  if (service_ == nullptr || !service_->isInitialized()) return;
  // Requests 1 and 2 keep their own placement; the third brings the counter to 3, goes to the
  // app-exit placement and restarts the count at 0.
  ++ad_Counter;
  if (ad_Counter == 3) {
    service_->showInterstitial(AdPlacement::AppExit);
    ad_Counter = 0;
  } else {
    service_->showInterstitial(placement);
  }
  service_->loadInterstitial(AdPlacement::Default);
}

// Goes through showAd, so an exit interstitial also advances the counter and can be the request
// that resets it.
void AdsUtility::showExitAd() {
  showAd(AdPlacement::AppExit);
  if (service_ != nullptr && service_->isInterstitialAvailable(AdPlacement::Default)) {
    service_->loadInterstitial(AdPlacement::Default);
  }
}

// ---- banners

void AdsUtility::initBannerObjects() {
  if (service_ != nullptr) {
    // An existing view is kept, so calling this again creates no duplicates.
    if (!BannerViewNormal) BannerViewNormal = service_->createBannerView(BannerSize::Strip);
    if (!BigBannerViewRectangle) BigBannerViewRectangle = service_->createBannerView(BannerSize::Rectangle);
  }
  log("Banner Views are Initiated.");
}

void AdsUtility::showBanner(const std::optional<BannerView>& view, AdPlacement placement) {
  if (service_ == nullptr || !service_->isInitialized()) return;
  if (!view) {
    log("Banner Object is Null, Cannot show BannerAds. ");
    return;
  }
  log("Banenr ads" + placementName(placement));
  service_->showBanner(*view, placement);
}

void AdsUtility::hideBanner(const std::optional<BannerView>& view) {
  log("Hiding Banner in Utils.");
  if (view && service_ != nullptr) {
    service_->hideBanner(*view);
  } else {
    log("Cannot Hide Banner, Object is Null");
  }
}

// ---- rewarded videos

void AdsUtility::showRewardedVideo(AdPlacement placement) {
  if (service_ == nullptr || !service_->isInitialized()) return;
  log("Rewarded Button Clicked... showRewardedVideo");
  if (service_->isRewardedVideoAvailable(placement)) {
    service_->showRewardedVideo(placement);
    service_->loadRewardedVideo(AdPlacement::Default);
    log("Rewarded Button Clicked... IsRewardedVideoAvailable 4");
  } else {
    service_->loadRewardedVideo(AdPlacement::Default);
    log("Rewarded Button Clicked... NotRewardedVideoAvailable 4");
  }
}

// ---- links

void AdsUtility::openRateApp() {
  if (settings_.packageIdentifier.empty()) {
    log("No package identifier is configured; the store page cannot be opened.");
    return;
  }
  openLink(links_, std::string(kStoreDetailsPage) + "?id=" + MyEscapeURL(settings_.packageIdentifier));
}

void AdsUtility::sendFeedbackEmail(std::string_view supportEmail) {
  // The address goes into the link unescaped, unlike the subject and body, so it has to pass this
  // check first.
  if (!isPlainEmailAddress(supportEmail)) {
    log("Not a plain e-mail address, no feedback e-mail: \"" + std::string(supportEmail) + "\"");
    return;
  }
  // With product "Busline" on "Linux" this gives
  // "Issues%20With%3A%20Busline%20Platform%3A%20Linux".
  const std::string subject =
      MyEscapeURL("Issues With: " + settings_.productName + " Platform: " + settings_.platformName);
  const std::string body = MyEscapeURL("Please Type Your Feedback Below");
  openLink(links_, "mailto:" + std::string(supportEmail) + "?subject=" + subject + "&body=" + body);
}

std::string AdsUtility::MyEscapeURL(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // Worst case: each byte grows to three characters, so the appends below never reallocate.
  escaped.reserve(url.size() * 3);
  for (const char c : url) {
    // Where char is signed, bytes from 0x80 up are negative and would index before kHex. The byte
    // 0xC3 gives 12 and 3, hence "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '*' || c == '-' || c == '.' || c == '_') {
      escaped += c;
    } else if (c == ' ') {
      escaped += "%20";  // form encoding's "+", then "+" -> "%20"; a literal "+" was escaped to "%2B" already
    } else {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0f];
    }
  }
  return escaped;
}

// The message is an argument, not the format, so braces in it are printed as they are.
void AdsUtility::log(std::string_view msg) { log::debug("{}", msg); }

// Android is tested first because its compilers define __linux__ too.
std::string AdsUtility::runningPlatformName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__linux__)
  return "Linux";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "Apple";
#else
  return "Unknown";
#endif
}

}  // namespace bl
