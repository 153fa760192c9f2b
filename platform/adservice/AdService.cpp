/*
 * Simulates adverts with timers alone: requests change state or leave a flag, a count or a queued
 * result, and update() later turns these into signals. A load takes a slot from Empty through
 * Loading to Loaded if takeFill() grants it; a show empties the slot and puts the single card in
 * shown_. Once ready, update() advances loads, then failed shows, banners and the card, so a
 * handler run early can affect later steps of the same frame. Loads and banners draw on one fill
 * credit, so the order in which they ask decides which are filled.
 */
#include "platform/adservice/AdService.h"

#include <algorithm>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace bl {

AdService::AdService(AdServiceSettings settings) : settings_(std::move(settings)) {
  // A share above 1 would pile up credit that never runs down, and one below 0 would build up a
  // debt.
  settings_.fill = std::clamp(settings_.fill, 0.0f, 1.0f);
}

AdService::~AdService() = default;

void AdService::initialize(bool userConsent) {
  if (consent_) {
    log::warn("test ads: initialize called again; the first call counts");
    return;
  }
  consent_ = userConsent;
  // Even a delay of 0 takes effect only at the next update(), so initialized_ is never raised from
  // inside this call.
  untilReady_ = settings_.readyDelaySeconds;
  if (untilReady_) {
    log::info("test ads: initialising with consent {}, ready in {} s", userConsent, *untilReady_);
  } else {
    log::info("test ads: initialising with consent {}; configured never to be ready", userConsent);
  }
}

void AdService::restart(bool userConsent) {
  if (!consent_) {
    initialize(userConsent);
    return;
  }
  consent_ = userConsent;
  ready_ = false;
  // Only the two slots are emptied. Banners and a card already up keep their state and stand still
  // until update() is past the new wait.
  interstitial_ = {};
  rewarded_ = {};
  untilReady_ = settings_.readyDelaySeconds;
  log::info("test ads: restarting with consent {}", userConsent);
}

bool AdService::acceptRequest(const char* what) const {
  if (ready_) return true;
  log::info("test ads: {} ignored: the service is not ready", what);
  return false;
}

bool AdService::takeFill() {
  // Error diffusion rather than dice: the same settings give the same adverts in every run.
  fillCredit_ += settings_.fill;
  // With fill 0.5 the credit goes 0.5 (no), then 1.0 (yes, back to 0). With 0.3 it goes 0.3, 0.6,
  // 0.9, then 1.2 (yes, 0.2 carried over). The tolerance keeps rounding in a sum such as ten times
  // 0.1 from delaying a fill by one request.
  if (fillCredit_ < 1.0f - 1e-4f) return false;
  fillCredit_ -= 1.0f;
  return true;
}

void AdService::load(AdSlot& slot, const char* what) {
  if (!acceptRequest(what)) return;
  if (slot.state != SlotState::Empty) return;
  slot.state = SlotState::Loading;
  slot.secondsLeft = settings_.loadSeconds;
}

void AdService::loadInterstitial(AdPlacement placement) {
  (void)placement;  // one loaded interstitial serves every placement
  load(interstitial_, "interstitial load");
}

bool AdService::isInterstitialAvailable(AdPlacement /*placement*/) const {
  return ready_ && interstitial_.state == SlotState::Loaded;
}

void AdService::showInterstitial(AdPlacement placement) {
  if (!acceptRequest("interstitial show")) return;
  if (shown_ || interstitial_.state != SlotState::Loaded) {
    log::info("test ads: no interstitial to show at {}", placementName(placement));
    failedShows_.push_back(placement);
    return;
  }
  interstitial_.state = SlotState::Empty;
  shown_ = ShownAd{.kind = AdKind::Interstitial,
                   .placement = placement,
                   .elapsedSeconds = 0.0f,
                   .lengthSeconds = settings_.interstitialSeconds,
                   .announced = false};
  // A close or clicks meant for the previous card may still be waiting if it ended in the same
  // update; cleared so that they do not act on this one.
  closeRequested_ = false;
  pendingCardClicks_ = 0;
}

void AdService::loadRewardedVideo(AdPlacement placement) {
  (void)placement;  // one loaded rewarded video serves every placement
  load(rewarded_, "rewarded video load");
}

bool AdService::isRewardedVideoAvailable(AdPlacement /*placement*/) const {
  return ready_ && rewarded_.state == SlotState::Loaded;
}

void AdService::showRewardedVideo(AdPlacement placement) {
  if (!acceptRequest("rewarded video show")) return;
  if (shown_ || rewarded_.state != SlotState::Loaded) {
    log::info("test ads: no rewarded video to show at {}", placementName(placement));
    return;
  }
  rewarded_.state = SlotState::Empty;
  shown_ = ShownAd{.kind = AdKind::RewardedVideo,
                   .placement = placement,
                   .elapsedSeconds = 0.0f,
                   .lengthSeconds = settings_.rewardedSeconds,
                   .announced = false};
  closeRequested_ = false;
  pendingCardClicks_ = 0;
}

BannerView AdService::createBannerView(BannerSize size) {
  // An id is the index plus one, so a default BannerView (id 0) names no banner. banners_ and
  // bannerTimers_ must grow together, since one index serves both.
  const BannerView view{static_cast<std::uint32_t>(banners_.size() + 1)};
  banners_.push_back({.view = view, .size = size, .placement = AdPlacement::Default, .shown = false});
  bannerTimers_.push_back({});
  return view;
}

std::size_t AdService::bannerIndex(BannerView view) const {
  BL_ASSERT(view.id >= 1 && view.id <= banners_.size(), "a banner view that this service did not create");
  return view.id - 1;
}

void AdService::showBanner(BannerView view, AdPlacement placement) {
  const std::size_t index = bannerIndex(view);
  if (!acceptRequest("banner show")) return;
  banners_[index].placement = placement;
  // The outcome is drawn now and reported at the next update(). A second show before then draws
  // again and replaces the first result, so only one notification follows.
  bannerTimers_[index].pendingResult = takeFill();
  bannerTimers_[index].sinceRefresh = 0.0f;
}

void AdService::hideBanner(BannerView view) {
  const std::size_t index = bannerIndex(view);
  banners_[index].shown = false;
  // Without this, a show still waiting to be reported would put the banner back up at the next
  // update().
  bannerTimers_[index].pendingResult.reset();
}

void AdService::closeShownAd() {
  if (shown_) closeRequested_ = true;
}

void AdService::clickShownAd() {
  if (shown_ && shown_->kind == AdKind::Interstitial) ++pendingCardClicks_;
}

void AdService::clickBanner(BannerView view) {
  if (banners_[bannerIndex(view)].shown) ++pendingBannerClicks_;
}

void AdService::onFrameBegin(Engine& engine) { update(engine.time().unscaledDeltaTime()); }

void AdService::update(float unscaledSeconds) {
  if (!ready_) {
    // Empty here means that initialize() has not run or that the settings never let the service
    // become ready.
    if (!untilReady_) return;
    *untilReady_ -= unscaledSeconds;
    if (*untilReady_ > 0.0f) return;
    // The state is settled before the signal goes out, so a handler's load is accepted and a
    // handler's restart() keeps the new wait it sets.
    untilReady_.reset();
    ready_ = true;
    log::info("test ads: ready");
    initialized_.raise();
    return;  // timers start with the next frame
  }
  advanceLoad(interstitial_, unscaledSeconds);
  advanceLoad(rewarded_, unscaledSeconds);
  if (!failedShows_.empty()) {
    // A handler may call showInterstitial() and fail again, which appends to failedShows_. Looping
    // over the swapped-out vector keeps the iteration valid and leaves the new failure for the
    // next update.
    failedShowsRaising_.swap(failedShows_);
    for (const AdPlacement placement : failedShowsRaising_) interstitialFailedToShow_.raise(placement);
    failedShowsRaising_.clear();
  }
  advanceBanners(unscaledSeconds);
  advanceCard(unscaledSeconds);
}

void AdService::advanceLoad(AdSlot& slot, float seconds) {
  if (slot.state != SlotState::Loading) return;
  slot.secondsLeft -= seconds;
  if (slot.secondsLeft > 0.0f) return;
  // An unfilled load ends as Empty, so it can be asked for again. No signal reports it; the
  // availability checks just stay false.
  slot.state = takeFill() ? SlotState::Loaded : SlotState::Empty;
  if (slot.state == SlotState::Empty) log::debug("test ads: a load found no fill");
}

void AdService::advanceBanners(float seconds) {
  for (; pendingBannerClicks_ > 0; --pendingBannerClicks_) bannerClicked_.raise();
  // By index: a handler may create banner views.
  for (std::size_t i = 0; i < banners_.size(); ++i) {
    // The result is taken out before the signal, so a handler that shows this banner again queues
    // a fresh result for the next update instead of having it wiped.
    if (const std::optional<bool> filled = std::exchange(bannerTimers_[i].pendingResult, std::nullopt)) {
      banners_[i].shown = *filled;
      (*filled ? bannerShown_ : bannerFailedToShow_).raise();
    } else if (banners_[i].shown) {
      bannerTimers_[i].sinceRefresh += seconds;
      if (bannerTimers_[i].sinceRefresh >= settings_.bannerRefreshSeconds) {
        // Subtracting keeps the overshoot: with a 30 s period, 30.02 s leaves 0.02 s. However long
        // the frame, a banner raises at most one refresh per update.
        bannerTimers_[i].sinceRefresh -= settings_.bannerRefreshSeconds;
        bannerRefreshed_.raise();
      }
    }
  }
}

void AdService::advanceCard(float seconds) {
  if (!shown_) return;
  // Copied because shown_ is reset before the closing signals are raised, an order that lets their
  // handlers show the next card at once.
  const AdKind kind = shown_->kind;
  const AdPlacement placement = shown_->placement;
  Signal<AdPlacement>& closed = kind == AdKind::Interstitial ? interstitialClosed_ : rewardedVideoClosed_;
  // A close goes ahead of everything else: waiting clicks are dropped, and a rewarded video gets
  // no completion even if this frame would have reached its end.
  if (closeRequested_) {
    closeRequested_ = false;
    shown_.reset();
    closed.raise(placement);
    return;
  }
  if (!shown_->announced) {
    shown_->announced = true;  // watching starts now
    (kind == AdKind::Interstitial ? interstitialShown_ : rewardedVideoShown_).raise(placement);
    return;
  }
  // Handlers cannot take the card down here: a close only takes effect at the next update.
  for (; pendingCardClicks_ > 0; --pendingCardClicks_) interstitialClicked_.raise();
  shown_->elapsedSeconds += seconds;
  if (shown_->elapsedSeconds < shown_->lengthSeconds) return;
  shown_.reset();
  if (kind == AdKind::RewardedVideo) rewardedVideoCompleted_.raise(placement);
  closed.raise(placement);
}

}  // namespace bl
