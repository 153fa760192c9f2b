#pragma once
// How the local test-ads service behaves. Filled from the command line (`--ads MODE`) by the application.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace bl {

struct AdServiceSettings {
  // Seconds from initialize() until the service is ready; empty: it never becomes ready.
  std::optional<float> readyDelaySeconds = 0.5f;
  // Share of loads and banner requests that find an advert, 0 to 1. Spread evenly (0.5: every second one), so runs
  // repeat exactly.
  float fill = 1.0f;
  // Seconds a load takes before the advert is available.
  float loadSeconds = 0.5f;
  // An interstitial card that nobody closes closes itself after this long (headless runs have no close button).
  float interstitialSeconds = 3.0f;
  // Watching a rewarded video this long completes it.
  float rewardedSeconds = 5.0f;
  // A shown banner reports a refresh this often.
  float bannerRefreshSeconds = 30.0f;
  // The links the service's configuration carries: the game's store-rating page and the studio's more-games page.
  std::string rateLink;
  std::string moreGamesLink;
};

// The `--ads` modes:
//   ready  (default) ready after 0.5 s, everything filled
//   slow   ready after 10 s, everything filled
//   none   never ready
//   nofill ready after 0.5 s, no advert ever available
// An unknown mode is an error that lists the known ones.
Result<AdServiceSettings> adServiceSettingsFor(std::string_view mode);

}  // namespace bl
