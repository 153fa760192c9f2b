/*
 * Sets up the services of the start-up sequence and takes them down again. The constructor loads
 * the configuration, builds the ads and analytics services from it and the options, attaches the
 * facades, publishes the services to the engine, and registers the scenes last. The engine is
 * given references and pointers to members of this object, so the destructor withdraws them before
 * the members die.
 */
#include "content/startup/StartupServices.h"

#include "content/startup/LoadingScene.h"
#include "content/startup/StartupScene.h"
#include "content/ui/GameTheme.h"
#include "platform/adservice/AdOverlay.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/ui/UiSystem.h"
#include "state/GameState.h"

namespace bl::content {

namespace {

GameConfig loadConfig(const std::filesystem::path& assetsDir) {
  const std::filesystem::path dir = assetsDir.empty() ? std::filesystem::path(BUSLINE_SOURCE_ASSETS) : assetsDir;
  GameConfigLoad load = loadGameConfig(dir / "config.json");
  // Problems in the file are logged and do not stop the start; whatever configuration the load
  // produced is used.
  for (const std::string& problem : load.problems) log::warn("{}", problem);
  return std::move(load.config);
}

// Works on a copy, so the caller's options keep their own links.
AdServiceSettings withLinks(AdServiceSettings settings, const GameConfig& config) {
  settings.rateLink = config.rateLink;
  settings.moreGamesLink = config.moreGamesLink;
  return settings;
}

}  // namespace

void StartupServices::DeviceLinks::openURL(std::string_view url) {
  // Looked up at every call, so a device that is absent only costs a warning.
  if (Device* device = engine_.services().get<Device>()) {
    (void)device->openUrl(url);  // refusals and failures are logged by the device
  } else {
    log::warn("links: no device to open {}", url);
  }
}

// Members are initialised in the order the class declares them: config_ must stay ahead of ads_,
// whose links are read from it.
StartupServices::StartupServices(Engine& engine, const StartupOptions& options)
    : engine_(engine),
      config_(loadConfig(options.assetsDir)),
      ads_(withLinks(options.ads, config_)),
      analytics_(AnalyticsService::open(options.dataDir, {.enabled = options.analytics})),
      links_(engine) {
  // A run starts from the game's static state at process start (tests run several in one process).
  gameState().reset();
  adsAttachment_ = AdsUtility::attach(
      ads_, links_,
      {.packageIdentifier = config_.packageIdentifier, .productName = config_.productName, .platformName = {}});
  analyticsAttachment_ = CustomAnalytics::attach(*analytics_);

  Services& services = engine.services();
  engine.addSystem(ads_);
  services.provide<AdService>(&ads_);
  services.provide<AnalyticsService>(analytics_.get());

  UiSystem& ui = services.require<UiSystem>();
  // The advert overlay is built once, here: in the game's look from the start.
  useGameTheme(ui);
  AdOverlay::create(engine);
  // Tests whether an answer was given, not which one: `--consent no` also gets in here, with false
  // as the value.
  if (options.consent) {
    autoAnswer_.emplace(ui, *options.consent);
    engine.addSystem(*autoAnswer_);
  }
  if (options.testAdvert) {
    testAdvert_.emplace(ads_, *options.testAdvert);
    engine.addSystem(*testAdvert_);
  }

  registerStartupScene(engine, {.config = config_, .skipSplash = options.skipSplash});
  registerLoadingScene(engine);
}

// The attachments are released after this body, yet before the services they were given, because
// they are declared after them.
StartupServices::~StartupServices() {
  if (testAdvert_) engine_.removeSystem(*testAdvert_);
  if (autoAnswer_) engine_.removeSystem(*autoAnswer_);
  engine_.removeSystem(ads_);
  engine_.services().provide<AnalyticsService>(nullptr);
  engine_.services().provide<AdService>(nullptr);
}

}  // namespace bl::content
