#pragma once
// AdsSettings: what the advertising facade is attached with (ads/AdsUtility.h). A plain header so that the game's
// static state (state/GameState.h) can hold a copy without depending on the facade.

#include <string>

namespace bl {

struct AdsSettings {
  // The application's package identifier: the store page that openRateApp opens.
  std::string packageIdentifier;
  // Named in the feedback e-mail's subject.
  std::string productName = "Busline";
  // Empty: the platform this build runs on (AdsUtility::runningPlatformName).
  std::string platformName;

  friend bool operator==(const AdsSettings&, const AdsSettings&) = default;
};

}  // namespace bl
