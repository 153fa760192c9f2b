/*
 * Looks up engine services on each call, and the helpers differ in how they treat a missing one.
 * Links fall back from LinkHandler to Device and end in a log line, quality changes skip what is
 * absent, and tweens returns null, which its caller has to check. The store is fetched with
 * require, so callers get a reference and have no null to test.
 */
#include "menus/internal/MenuHelpers.h"

#include "ads/LinkHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/GraphicsProvider.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"

namespace bl::menus_detail {

void openLink(Engine& engine, std::string_view url, std::string_view what) {
  if (url.empty()) {
    log::info("{}: no link is configured", what);
    return;
  }
  if (LinkHandler* links = engine.services().get<LinkHandler>()) {
    links->openURL(url);
    return;
  }
  Device* device = engine.services().get<Device>();
  if (device == nullptr) {
    log::info("{}: no device to open {}", what, url);
    return;
  }
  if (Status opened = device->openUrl(url); !opened) log::warn("{}: {}", what, opened.error());
}

void setQualityLevel(Engine& engine, int level, bool applyExpensiveChanges) {
  if (Device* device = engine.services().get<Device>()) {
    // A level the device refuses stops here, so the world is left as it was; with no Device at
    // all, the world is still tried.
    if (Status set = device->setQualityLevel(level, applyExpensiveChanges); !set) return;
  }
  if (engine.services().get<GraphicsProvider>() == nullptr) {
    if (RenderWorld* world = RenderWorld::of(engine)) world->setQualityLevel(level, applyExpensiveChanges);
  }
}

Store& store(const Engine& engine) { return engine.services().require<Store>(); }

TweenSystem* tweens(const Engine& engine, std::string_view who) {
  TweenSystem* system = engine.services().get<TweenSystem>();
  if (system == nullptr) log::warn("{}: no tween system; the animation is skipped", who);
  return system;
}

}  // namespace bl::menus_detail
