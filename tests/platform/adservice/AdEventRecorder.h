/*
 * Turns the notifications of a service into one ordered list of strings, so that a test can
 * compare what happened, and in which order, in a single check. A recorder connects when it is
 * constructed and misses anything raised earlier. The service is then stepped, here by advance()
 * or elsewhere by an engine, and take() hands over the list and empties it between the phases of a
 * test.
 */
#pragma once
// Subscribes to every notification of an AdService and writes each as "name" or "name:Placement" to a list.

#include <string>
#include <vector>

#include "platform/adservice/AdService.h"

namespace bl::test {

// The connected handlers hold this object's address, so a recorder has to stay where it was built
// and must not be copied or moved.
class AdEventRecorder {
 public:
  explicit AdEventRecorder(AdService& service) {
    // Keeps only the pointer to the name, which is enough because each name passed below is a
    // string literal.
    const auto plain = [this](const char* name) { return [this, name] { events.emplace_back(name); }; };
    const auto placed = [this](const char* name) {
      return [this, name](AdPlacement p) { events.push_back(std::string(name) + ":" + placementName(p)); };
    };
    connections_.push_back(service.initialized().connect(plain("initialized")));
    connections_.push_back(service.interstitialShown().connect(placed("interstitialShown")));
    connections_.push_back(service.interstitialFailedToShow().connect(placed("interstitialFailed")));
    connections_.push_back(service.interstitialClicked().connect(plain("interstitialClicked")));
    connections_.push_back(service.interstitialClosed().connect(placed("interstitialClosed")));
    connections_.push_back(service.bannerShown().connect(plain("bannerShown")));
    connections_.push_back(service.bannerFailedToShow().connect(plain("bannerFailed")));
    connections_.push_back(service.bannerClicked().connect(plain("bannerClicked")));
    connections_.push_back(service.bannerRefreshed().connect(plain("bannerRefreshed")));
    connections_.push_back(service.rewardedVideoShown().connect(placed("rewardedShown")));
    connections_.push_back(service.rewardedVideoCompleted().connect(placed("rewardedCompleted")));
    connections_.push_back(service.rewardedVideoClosed().connect(placed("rewardedClosed")));
  }

  // The events recorded so far, and forgets them.
  std::vector<std::string> take() { return std::exchange(events, {}); }

  std::vector<std::string> events;

 private:
  std::vector<Connection> connections_;
};

// Steps the service in frames of 1/60 s for `seconds`.
inline void advance(AdService& service, double seconds) {
  // Adding 0.5 rounds to the nearest frame: 0.45 s gives 27 frames and 1.0 / 60.0 gives one. Plain
  // truncation could lose a frame when the product falls just below a whole number.
  const int frames = static_cast<int>(seconds * 60.0 + 0.5);
  for (int i = 0; i < frames; ++i) service.update(1.0f / 60.0f);
}

}  // namespace bl::test
