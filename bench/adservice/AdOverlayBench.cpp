// The test adverts' share of a frame: the overlay mirroring the service while an advert card and both banners are
// up. Reports allocations per steady-state frame as a counter (it must be 0).
//   BM_AdOverlayInterstitial  a card that stays up, and both banners, drawn (a window's frame)
//   BM_AdOverlayRewarded      a rewarded card counting down, replayed whenever it ends, drawn
//   BM_AdOverlayHeadless      a card and both banners, headless: mirrored and hit-tested, nothing drawn

#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "platform/adservice/AdOverlay.h"
#include "platform/adservice/AdService.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Overlay.h"
#include "platform/ui/UiSystem.h"

namespace {

class NullTarget : public bl::OverlayTarget {
 public:
  bl::TextureId createTexture(int, int, int, const std::uint8_t*, bool) override { return next_++; }
  void updateTexture(bl::TextureId, int, int, int, const std::uint8_t*) override {}
  void destroyTexture(bl::TextureId) override {}
  bl::OverlayList& overlay() override { return list; }
  glm::ivec2 framebufferSize() const override { return {1920, 1080}; }
  bl::OverlayList list;

 private:
  bl::TextureId next_ = 1;
};

bl::AdServiceSettings lastingCards() {
  bl::AdServiceSettings settings;
  settings.interstitialSeconds = 1e9f;
  return settings;
}

struct Rig {
  bl::Engine engine;
  bl::InputSystem input;
  bl::UiSystem ui{engine};
  bl::AdService ads{lastingCards()};
  NullTarget target;

  explicit Rig(bool window) {
    engine.addSystem(input);
    engine.addSystem(ui);
    engine.addSystem(ads);
    engine.services().provide<bl::InputSystem>(&input);
    engine.services().provide<bl::UiSystem>(&ui);
    engine.services().provide<bl::AdService>(&ads);
    if (window) engine.services().provide<bl::OverlayTarget>(&target);
    bl::AdOverlay::create(engine);
    ads.initialize(false);
    for (int i = 0; i < 40; ++i) frame();
    const bl::BannerView strip = ads.createBannerView(bl::BannerSize::Strip);
    const bl::BannerView rectangle = ads.createBannerView(bl::BannerSize::Rectangle);
    ads.showBanner(strip, bl::AdPlacement::AppExit);
    ads.showBanner(rectangle, bl::AdPlacement::AppExit);
  }
  ~Rig() {
    engine.scenes().unloadAll();
    engine.removeSystem(ads);
    engine.removeSystem(ui);
    engine.removeSystem(input);
  }
  void frame() {
    target.list.clear();  // what the renderer does after drawing
    engine.tick(1.0f / 60.0f);
  }
  void loadThenShow(bool rewarded) {
    rewarded ? ads.loadRewardedVideo(bl::AdPlacement::Default) : ads.loadInterstitial(bl::AdPlacement::Default);
    for (int i = 0; i < 40; ++i) frame();
    rewarded ? ads.showRewardedVideo(bl::AdPlacement::Reward) : ads.showInterstitial(bl::AdPlacement::LevelEnd);
    for (int i = 0; i < 10; ++i) frame();  // warm up: atlases, textures, buffers at size
  }
};

void report(benchmark::State& state, std::size_t allocations) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_AdOverlayInterstitial(benchmark::State& state) {
  Rig rig(true);
  rig.loadThenShow(false);
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) rig.frame();
  report(state, bl::bench::allocationCount() - before);
}
BENCHMARK(BM_AdOverlayInterstitial)->Unit(benchmark::kMicrosecond);

void BM_AdOverlayRewarded(benchmark::State& state) {
  Rig rig(true);
  rig.loadThenShow(true);
  std::size_t allocations = 0;
  for (auto _ : state) {
    if (!rig.ads.shownAd()) {
      state.PauseTiming();
      rig.loadThenShow(true);
      state.ResumeTiming();
    }
    const std::size_t before = bl::bench::allocationCount();
    rig.frame();
    allocations += bl::bench::allocationCount() - before;
  }
  report(state, allocations);
}
BENCHMARK(BM_AdOverlayRewarded)->Unit(benchmark::kMicrosecond);

void BM_AdOverlayHeadless(benchmark::State& state) {
  Rig rig(false);
  rig.loadThenShow(false);
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) rig.frame();
  report(state, bl::bench::allocationCount() - before);
}
BENCHMARK(BM_AdOverlayHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
