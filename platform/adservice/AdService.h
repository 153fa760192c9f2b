#pragma once
// AdService: the local test-ads service. It answers like an advertising mediation service and never touches the
// network: readiness comes a configured time after initialize(), loads fill as configured, and adverts are cards
// that a view draws in the window and headless runs only time.
//
// Contract
// - Requests are taken at once; what they cause is reported through the notifications below, which are raised only
//   from update(), on the main thread, never from inside a request. So a handler may make any request.
// - Before the service is ready, loads, shows and banner requests are ignored (a log line each).
// - One advert card at a time. Showing an interstitial with none loaded, or while a card is up, reports
//   interstitialFailedToShow. Showing a rewarded video with none loaded, or while a card is up, reports nothing.
// - A shown advert is used up; the next needs a new load. A load while one is loaded or loading changes nothing.
// - Rewarded video: rewardedVideoShown when it starts, rewardedVideoCompleted once it has played for
//   rewardedSeconds, then rewardedVideoClosed. Closed early: rewardedVideoClosed only.
// - Interstitial: interstitialShown when it starts, interstitialClosed when closed (by its button, or by itself after
//   interstitialSeconds).
// - Banners: a request to show reports bannerShown or, without fill, bannerFailedToShow; a shown banner reports
//   bannerRefreshed every bannerRefreshSeconds. Hiding reports nothing. The test service has no native adverts; their
//   notifications exist for subscribers and are never raised.
// - Times are unscaled seconds (adverts play over a paused game). As an EngineSystem it advances at every frame begin.
// Main thread only. A handler must not destroy the service.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/adservice/AdPlacement.h"
#include "platform/adservice/AdServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Signal.h"

namespace bl {

enum class BannerSize { Strip, Rectangle };

// A banner view created by the service; a plain value that names it.
struct BannerView {
  std::uint32_t id = 0;
  friend bool operator==(const BannerView&, const BannerView&) = default;
};

enum class AdKind { Interstitial, RewardedVideo };

// The advert card on screen, for the view that draws it.
struct ShownAd {
  AdKind kind = AdKind::Interstitial;
  AdPlacement placement = AdPlacement::Default;
  float elapsedSeconds = 0.0f;
  float lengthSeconds = 0.0f;  // rewarded: the watch time; interstitial: when it closes by itself
  bool announced = false;      // its shown notification has been raised
};

struct BannerState {
  BannerView view;
  BannerSize size = BannerSize::Strip;
  AdPlacement placement = AdPlacement::Default;
  bool shown = false;
};

class AdService final : public EngineSystem {
 public:
  explicit AdService(AdServiceSettings settings = {});
  ~AdService() override;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  const AdServiceSettings& settings() const { return settings_; }

  // Starts the service with the player's answer to the consent question. Only the first call counts.
  void initialize(bool userConsent);
  // Starts the service again with a new answer (the player changed it in the settings): what was loaded or loading
  // under the old answer is dropped, and the service is ready again, and raises initialized() again, the configured
  // time later. Before any initialize() it is initialize().
  void restart(bool userConsent);
  // The readiness flag: true once the service has initialised.
  bool isInitialized() const { return ready_; }
  // The consent flag given to initialize(); empty before it.
  std::optional<bool> userConsent() const { return consent_; }

  void loadInterstitial(AdPlacement placement);
  bool isInterstitialAvailable(AdPlacement placement) const;
  void showInterstitial(AdPlacement placement);

  void loadRewardedVideo(AdPlacement placement);
  bool isRewardedVideoAvailable(AdPlacement placement) const;
  void showRewardedVideo(AdPlacement placement);

  // Banner views last as long as the service.
  BannerView createBannerView(BannerSize size);
  void showBanner(BannerView view, AdPlacement placement);
  void hideBanner(BannerView view);

  // Configured links.
  const std::string& rateLink() const { return settings_.rateLink; }
  const std::string& moreGamesLink() const { return settings_.moreGamesLink; }

  // For the view: the card up now, the banners, and what the player does with them.
  const std::optional<ShownAd>& shownAd() const { return shown_; }
  const std::vector<BannerState>& banners() const { return banners_; }
  void closeShownAd();
  void clickShownAd();
  void clickBanner(BannerView view);

  // Advances timers by unscaledSeconds and raises what is due.
  void update(float unscaledSeconds);
  void onFrameBegin(Engine& engine) override;

  // Notifications.
  Signal<>& initialized() { return initialized_; }
  Signal<AdPlacement>& interstitialShown() { return interstitialShown_; }
  Signal<AdPlacement>& interstitialFailedToShow() { return interstitialFailedToShow_; }
  Signal<>& interstitialClicked() { return interstitialClicked_; }
  Signal<AdPlacement>& interstitialClosed() { return interstitialClosed_; }
  Signal<>& bannerShown() { return bannerShown_; }
  Signal<>& bannerFailedToShow() { return bannerFailedToShow_; }
  Signal<>& bannerClicked() { return bannerClicked_; }
  Signal<>& bannerRefreshed() { return bannerRefreshed_; }
  Signal<>& nativeAdShown() { return nativeAdShown_; }
  Signal<>& nativeAdFailedToShow() { return nativeAdFailedToShow_; }
  Signal<>& nativeAdClicked() { return nativeAdClicked_; }
  Signal<AdPlacement>& rewardedVideoShown() { return rewardedVideoShown_; }
  Signal<AdPlacement>& rewardedVideoCompleted() { return rewardedVideoCompleted_; }
  Signal<AdPlacement>& rewardedVideoClosed() { return rewardedVideoClosed_; }

 private:
  enum class SlotState { Empty, Loading, Loaded };
  struct AdSlot {
    SlotState state = SlotState::Empty;
    float secondsLeft = 0.0f;
  };
  struct BannerTimers {
    std::optional<bool> pendingResult;  // filled or not, to report at the next update
    float sinceRefresh = 0.0f;
  };

  bool takeFill();
  bool acceptRequest(const char* what) const;
  void load(AdSlot& slot, const char* what);
  void advanceLoad(AdSlot& slot, float seconds);
  void advanceCard(float seconds);
  void advanceBanners(float seconds);
  std::size_t bannerIndex(BannerView view) const;

  AdServiceSettings settings_;
  std::optional<bool> consent_;
  bool closeRequested_ = false;
  int pendingCardClicks_ = 0;
  int pendingBannerClicks_ = 0;
  std::optional<float> untilReady_;
  bool ready_ = false;
  float fillCredit_ = 0.0f;
  AdSlot interstitial_;
  AdSlot rewarded_;
  std::optional<ShownAd> shown_;
  std::vector<AdPlacement> failedShows_;
  std::vector<AdPlacement> failedShowsRaising_;
  std::vector<BannerState> banners_;
  std::vector<BannerTimers> bannerTimers_;

  Signal<> initialized_;
  Signal<AdPlacement> interstitialShown_;
  Signal<AdPlacement> interstitialFailedToShow_;
  Signal<> interstitialClicked_;
  Signal<AdPlacement> interstitialClosed_;
  Signal<> bannerShown_;
  Signal<> bannerFailedToShow_;
  Signal<> bannerClicked_;
  Signal<> bannerRefreshed_;
  Signal<> nativeAdShown_;
  Signal<> nativeAdFailedToShow_;
  Signal<> nativeAdClicked_;
  Signal<AdPlacement> rewardedVideoShown_;
  Signal<AdPlacement> rewardedVideoCompleted_;
  Signal<AdPlacement> rewardedVideoClosed_;
};

}  // namespace bl
