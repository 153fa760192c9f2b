#pragma once
// TestAdvertRequest: shows one test advert of a kind as soon as the advertising service can (`--test-advert`), to
// look at the cards and banners without playing up to an advert's moment. It asks the service directly, so the
// facade's interstitial counter is not moved. An EngineSystem; main thread only.

#include <optional>
#include <string_view>

#include "platform/adservice/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Result.h"

namespace bl::content {

enum class TestAdvert { Interstitial, Rewarded, Banners };

// "interstitial", "rewarded" or "banners"; anything else is an error that lists them.
Result<TestAdvert> testAdvertFor(std::string_view name);

class TestAdvertRequest final : public EngineSystem {
 public:
  TestAdvertRequest(AdService& service, TestAdvert kind) : service_(service), kind_(kind) {}

  void onFrameEnd(Engine& engine) override;
  bool requested() const { return requested_; }

 private:
  AdService& service_;
  TestAdvert kind_;
  bool requested_ = false;
};

}  // namespace bl::content
