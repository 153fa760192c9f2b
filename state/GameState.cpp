#include "state/GameState.h"

namespace bl {

void GameState::reset() {
  adsAttachment.forget();
  analyticsAttachment.forget();
  values = {};
  analyticsOKToUse = false;
}

void GameState::detachAds() {
  values.ads.service = nullptr;
  values.ads.links = nullptr;
  // The views name banners of the service that is going.
  values.ads.BannerViewNormal.reset();
  values.ads.BigBannerViewRectangle.reset();
}

GameState& gameState() {
  static GameState state;
  return state;
}

}  // namespace bl
