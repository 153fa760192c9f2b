#pragma once
// A headless engine with what the menu components reach: an in-memory store, tweens, input, UI, a ready test-ads
// service behind the ads facade, a recording link handler, analytics into a temporary directory, and a wall clock
// the test sets. Helpers make wired-up objects in one line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsUtility.h"
#include "ads/LinkHandler.h"
#include "menus/NumberFormat.h"
#include "menus/WallClock.h"
#include "platform/adservice/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "startup/CustomAnalytics.h"
#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace bl::test {

class RecordingLinks final : public LinkHandler {
 public:
  void openURL(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;
};

class MenuFixture : public EngineFixture {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  TweenSystem tweens{engine.random()};
  InputSystem input;
  UiSystem ui{engine};
  AdService ads{AdServiceSettings{.readyDelaySeconds = 0.0f,
                                  .loadSeconds = 0.0f,
                                  .rewardedSeconds = 5.0f,
                                  .rateLink = "https://example.com/rate",
                                  .moreGamesLink = "https://example.com/more"}};
  RecordingLinks links;
  TempDir analyticsDir;
  std::unique_ptr<AnalyticsService> analytics = AnalyticsService::open(analyticsDir.path());
  LocalDateTime clockNow = *LocalDateTime::fromLocal(2026, 3, 1, 9, 0, 0, std::chrono::minutes(60));
  WallClock clock{[this] { return clockNow; }, 0.0};
  AdsUtility::Attachment adsAttachment;
  CustomAnalytics::Attachment analyticsAttachment;
  std::shared_ptr<const AudioClip> beep = std::make_shared<AudioClip>("beep", 1000, std::vector<float>(500, 0.1f));

  MenuFixture() {
    Services& services = engine.services();
    services.provide<Store>(store.get());
    engine.addSystem(input);
    services.provide<InputSystem>(&input);
    engine.addSystem(tweens);
    services.provide<TweenSystem>(&tweens);
    engine.addSystem(ui);
    services.provide<UiSystem>(&ui);
    engine.addSystem(ads);
    services.provide<AdService>(&ads);
    services.provide<LinkHandler>(&links);
    services.provide<WallClock>(&clock);
    adsAttachment = AdsUtility::attach(
        ads, links, {.packageIdentifier = "com.example.busline", .productName = "Busline", .platformName = "Linux"});
    analyticsAttachment = CustomAnalytics::attach(*analytics);
    CustomAnalytics::AnalyticsOKToUse = true;
    ads.initialize(true);
    ads.update(0.1f);
    ads.loadInterstitial(AdPlacement::Default);
    ads.loadRewardedVideo(AdPlacement::Default);
    ads.update(0.1f);
  }
  ~MenuFixture() override {
    engine.scenes().unloadAll();
    for (EngineSystem* system : std::initializer_list<EngineSystem*>{&ads, &ui, &tweens, &input}) {
      engine.removeSystem(*system);
    }
  }

  // ---- helpers, public so that scene builders of the tests can use them

 public:
  // An empty scene; fill it with the helpers below inside build.
  Scene& scene(const std::function<void(Scene&)>& build, const std::string& name = "MenuTest") {
    return loadScene(name, build);
  }

  // Objects under parent (or at the root), with a RectTransform.
  GameObject& object(Scene& s, const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = s.createObject(name, parent != nullptr ? &parent->transform() : nullptr);
    o.addComponent<RectTransform>();
    return o;
  }
  Text& text(Scene& s, const std::string& name, GameObject* parent = nullptr) {
    return object(s, name, parent).addComponent<Text>();
  }
  Image& image(Scene& s, const std::string& name, GameObject* parent = nullptr) {
    return object(s, name, parent).addComponent<Image>();
  }
  AudioSource& sound(Scene& s, const std::string& name) {
    auto& source = s.createObject(name).addComponent<AudioSource>();
    source.setClip(beep);
    return source;
  }

  // Design events logged so far, in order.
  std::vector<std::string> events() const {
    std::vector<std::string> names;
    if (auto all = AnalyticsService::readAll(analyticsDir.path())) {
      for (const AnalyticsEvent& event : all.value()) names.push_back(event.name);
    }
    return names;
  }

  // Closes the advert card on screen (interstitials of the menu's buttons), so that a video request can play.
  void dismissAdverts() {
    if (ads.shownAd()) {
      ads.closeShownAd();
      ads.update(0.01f);
    }
  }
  // Plays a requested rewarded video to its end (and loads the next).
  void completeRewardedVideo() {
    ads.update(0.1f);
    ads.update(ads.settings().rewardedSeconds + 0.1f);
    ads.update(0.1f);
  }
};

}  // namespace bl::test
