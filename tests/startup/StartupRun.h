#pragma once
// One run of the game's start-up on a headless engine: input, device, UI and the test-ads service as the
// application sets them up, over a store that the test keeps between runs (so a second run sees the first one's
// answer). The main menu is a counting stand-in at build index 1. The facades start from their process-start state.

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsUtility.h"
#include "platform/adservice/AdService.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "startup/CustomAnalytics.h"
#include "state/GameState.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {

class RecordingLinkHandler final : public LinkHandler {
 public:
  void openURL(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;
};

class StartupRun {
 public:
  explicit StartupRun(Store& store, AdServiceSettings adSettings = {}, UiSettings uiSettings = {})
      : ui(engine, uiSettings), ads(std::move(adSettings)) {
    gameState().reset();
    Services& services = engine.services();
    services.provide<Store>(&store);
    engine.addSystem(input);
    services.provide<InputSystem>(&input);
    engine.addSystem(device);
    services.provide<Device>(&device);
    engine.addSystem(ui);
    services.provide<UiSystem>(&ui);
    engine.addSystem(ads);
    services.provide<AdService>(&ads);
    attachment = AdsUtility::attach(ads, links, {});
    engine.scenes().registerScene({"MainMenu", 1, [this](Scene& scene) -> Status {
                                     ++mainMenuBuilds;
                                     scene.createObject("Menu");
                                     return {};
                                   }});
  }
  ~StartupRun() {
    engine.scenes().unloadAll();
    for (EngineSystem* system : std::initializer_list<EngineSystem*>{&ads, &ui, &device, &input}) {
      engine.removeSystem(*system);
    }
    gameState().reset();
  }
  StartupRun(const StartupRun&) = delete;
  StartupRun& operator=(const StartupRun&) = delete;

  void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrameSeconds);
  }
  void runFor(double seconds) { runFrames(static_cast<int>(seconds / kFrameSeconds + 0.999)); }
  // Runs frames until done() or the game-time limit; true when done() held.
  template <class Done>
  bool runUntil(Done done, double limitSeconds) {
    for (int i = 0; i < static_cast<int>(limitSeconds / kFrameSeconds) && !done(); ++i) engine.tick(kFrameSeconds);
    return done();
  }
  const std::string& sceneName() const { return engine.activeScene().name(); }

  Engine engine;
  InputSystem input;
  UiSystem ui;
  Device device{engine, DeviceSettings{.headless = true}};
  AdService ads;
  RecordingLinkHandler links;
  AdsUtility::Attachment attachment;
  int mainMenuBuilds = 0;
};

}  // namespace bl::test
