// The main menu: building the scene (what every return from a level costs) and its steady frames, headless, with
// the services a run has (tweens, UI, input, ads, a clock; no renderer). Reports allocations per steady-state frame
// as a counter.
//   BM_MenuBuild         building and activating the scene, with its first frame
//   BM_MenuTitleFrame    a frame on the title screen: the camera's cuts, the sky, the intro done, the daily clock
//   BM_MenuGarageFrame   a frame in the garage: the showroom, the turning stage ring, the nameplate

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/CountingAllocator.h"
#include "content/menu/MainMenuScene.h"
#include "menus/MainMenuScript.h"
#include "menus/WallClock.h"
#include "platform/adservice/AdService.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "state/GameConstant.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Rig {
  bl::Engine engine;
  std::unique_ptr<bl::Store> store = bl::Store::inMemory();
  bl::InputSystem input;
  bl::TweenSystem tweens{engine.random()};
  bl::UiSystem ui{engine};
  bl::AdService ads;
  bl::RenderWorld world;
  bl::WallClock clock;

  Rig() {
    bl::Services& s = engine.services();
    s.provide<bl::Store>(store.get());
    engine.addSystem(input);
    s.provide<bl::InputSystem>(&input);
    engine.addSystem(tweens);
    s.provide<bl::TweenSystem>(&tweens);
    engine.addSystem(ui);
    s.provide<bl::UiSystem>(&ui);
    engine.addSystem(ads);
    s.provide<bl::AdService>(&ads);
    s.provide<bl::WallClock>(&clock);
    world.install(engine);
    std::vector<bl::content::MenuChapter> chapters(2);
    for (auto& chapter : chapters) {
      chapter.name = "Harbour City";
      chapter.objectives.assign(10, "Pick up the passenger and drive to the station.");
    }
    bl::content::registerMainMenuScene(engine, {.chapters = chapters});
    store->setInt("IsfirsttimeReward", 1);
  }
  ~Rig() {
    engine.scenes().unloadAll();
    for (bl::EngineSystem* system : {static_cast<bl::EngineSystem*>(&ads), static_cast<bl::EngineSystem*>(&ui),
                                     static_cast<bl::EngineSystem*>(&tweens), static_cast<bl::EngineSystem*>(&input)}) {
      engine.removeSystem(*system);
    }
    world.uninstall(engine);
  }
  void open() {
    bl::GameConstant::screenNo = 0;
    (void)engine.scenes().loadSceneNow(bl::content::kMainMenuSceneName);
    engine.tick(kFrame);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine.tick(kFrame);
  }
};

void BM_MenuBuild(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.open();
}
BENCHMARK(BM_MenuBuild)->Unit(benchmark::kMillisecond);

void steadyFrames(benchmark::State& state, bool garage) {
  Rig rig;
  rig.open();
  rig.frames(120);  // the intro animations end
  if (garage) {
    bl::MainMenuScript& menu = *bl::MainMenuScript::mms;
    menu.PlayButtonClicked();
    menu.SelectChapter(0);
    menu.LevelButtonClicked(2);
    rig.frames(120);  // the set-up slide and the bars end
  }
  std::size_t allocations = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const std::size_t before = bl::bench::allocationCount();
    rig.engine.tick(kFrame);
    allocations += bl::bench::allocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_MenuTitleFrame(benchmark::State& state) { steadyFrames(state, false); }
void BM_MenuGarageFrame(benchmark::State& state) { steadyFrames(state, true); }
BENCHMARK(BM_MenuTitleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuGarageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
