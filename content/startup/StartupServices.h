#pragma once
// StartupServices: what the start-up sequence needs beside the engine, for the application's lifetime: the game's
// configuration, the test-ads service (an EngineSystem) with its adverts on screen, the analytics service in the
// data directory, the links of the ads facade handed to the Device, both facades attached, and the start-up and
// loading scenes registered.
//
// Lifetime: create after the engine's systems (it needs the UiSystem and the Device services) and before the first
// scene loads; destroy after the scenes are unloaded and before the engine's systems go. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>

#include "ads/AdsUtility.h"
#include "ads/LinkHandler.h"
#include "content/startup/ConsentAutoAnswer.h"
#include "content/startup/TestAdvertRequest.h"
#include "platform/adservice/AdService.h"
#include "platform/adservice/AdServiceSettings.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Engine.h"
#include "startup/CustomAnalytics.h"
#include "startup/GameConfig.h"

namespace bl::content {

struct StartupOptions {
  std::filesystem::path dataDir;
  // Holds config.json; empty: the source tree's assets.
  std::filesystem::path assetsDir{};
  // `--ads`; the configured links are added.
  AdServiceSettings ads{};
  // `--analytics off` makes the dependency check fail.
  bool analytics = true;
  // `--consent yes|no`: answer the dialog when it shows.
  std::optional<bool> consent{};
  bool skipSplash = false;
  std::optional<TestAdvert> testAdvert{};
};

class StartupServices {
 public:
  StartupServices(Engine& engine, const StartupOptions& options);
  ~StartupServices();
  StartupServices(const StartupServices&) = delete;
  StartupServices& operator=(const StartupServices&) = delete;

  const GameConfig& config() const { return config_; }
  AdService& ads() { return ads_; }
  AnalyticsService& analytics() { return *analytics_; }

 private:
  // The ads facade's links, opened by the Device (which refuses what it must and logs).
  class DeviceLinks final : public LinkHandler {
   public:
    explicit DeviceLinks(Engine& engine) : engine_(engine) {}
    void openURL(std::string_view url) override;

   private:
    Engine& engine_;
  };

  Engine& engine_;
  GameConfig config_;
  AdService ads_;
  std::unique_ptr<AnalyticsService> analytics_;
  DeviceLinks links_;
  AdsUtility::Attachment adsAttachment_;
  CustomAnalytics::Attachment analyticsAttachment_;
  std::optional<ConsentAutoAnswer> autoAnswer_;
  std::optional<TestAdvertRequest> testAdvert_;
};

}  // namespace bl::content
