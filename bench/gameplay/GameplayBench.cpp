// The gameplay scene as the program runs it headless: every engine system of the game, the store on disk with its
// per-frame commit, and the autopilot driving chapter 1's long haul, which has every road hazard on its route.
//   BM_GameplayFrame       one steady frame while driving; counters: allocations per frame (only the clock text,
//                          once a second, may allocate), game seconds per real second, peak resident memory, and
//                          what the window passed: rocks come down (dynamic), stones let go, pedestrians walking
//   BM_PassengerLevelFrame the same on chapter 1's passenger level: arg 0 on the way to the pick-up (both bays, the
//                          arrow, the minimap), arg 1 in the chase after the drop-off (the police car's lights, siren
//                          fade and route as well)
//   BM_GameplayFrameFuel   the same on chapter 0's rainy rounds: a fuel station (called at, paid for) and crash objects
//                          beside the lane; the counters as above
// Both count the window's allocations by what their frame did too: allocs_station_run (a fuel station's run, a
// one-off), allocs_clock_text (the clock's shown second changed) and allocs_other (anything else; 0 is the aim).
//   BM_CargoFrame          the same on the log level (chapter 0, level 8), its logs riding on the bed; also counts the
//                          logs still in their slots at the end
//   BM_GameplaySceneLoad   building the scene for a level of each chapter
//   BM_TrafficFrame        a frame of chapter 0's rush hour with 0, 10, 30 and 100 traffic vehicles (and as many
//                          pedestrians as the level has), headless and rendered offscreen at 1280 x 720; the cost
//                          per vehicle is the difference to 0 vehicles over the count

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include <epoxy/gl.h>
#include "app/GameSystems.h"
#include "bench/support/CountingAllocator.h"
#include "content/autopilot/Autopilot.h"
#include "content/gameplay/GameplayScene.h"
#include "level/GameplayScript.h"
#include "missions/CargoLoad.h"
#include "missions/CrossingWalker.h"
#include "missions/GasFillingHandler.h"
#include "missions/PoliceLights.h"
#include "missions/StoneHit.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// As the program commits: deferred keys ("CarSpeed", every driving frame) only ride along with others.
class StoreCommits final : public bl::EngineSystem {
 public:
  explicit StoreCommits(bl::Store& store) : store_(store) {}
  void onFrameEnd(bl::Engine&) override { (void)store_.commitFrame(); }

 private:
  bl::Store& store_;
};

// The program's set-up, as Application builds it, in a data directory of its own.
struct Game {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("busline-bench-" + std::to_string(::getpid()));
  std::unique_ptr<bl::Store> store = bl::Store::open(dir);
  bl::Engine engine;
  std::unique_ptr<bl::app::GameSystems> systems;
  StoreCommits commits{*store};
  bl::RenderWorld world;
  std::ostringstream summary;
  std::unique_ptr<bl::content::Autopilot> pilot;

  explicit Game(bl::content::LevelChoice choice, std::optional<int> trafficVehicles = {}) {
    bl::log::setLevel("warn");
    engine.services().provide<bl::Store>(store.get());
    systems = std::make_unique<bl::app::GameSystems>(engine, *store, true);
    engine.addSystem(commits);
    world.install(engine);
    bl::content::registerGameplayScene(engine, {.assetsDir = BUSLINE_SOURCE_ASSETS, .trafficVehicles = trafficVehicles},
                                       2);
    pilot = std::make_unique<bl::content::Autopilot>(engine, choice, summary);
    engine.addSystem(*pilot);
    pilot->prepare();
  }
  ~Game() {
    engine.scenes().unloadAll();
    engine.removeSystem(*pilot);
    world.uninstall(engine);
    engine.removeSystem(commits);
    systems.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }
  bool load() { return engine.scenes().loadSceneNow(bl::content::kGameplaySceneName).ok(); }
};

double peakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void measureLevelFrames(benchmark::State& state, bl::content::LevelChoice choice, int warmUpFrames) {
  Game game(choice);
  // Enough to pay for fuel.
  game.store->setInt("XP", 5000);
  if (!game.load()) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  for (int i = 0; i < warmUpFrames; ++i) game.engine.tick(kFrame);
  // Each frame's allocations go to what it did: a fuel station's run (from the frame the bus drives in to the frame
  // it ends), else the clock's text (the frame its shown second changes), else anything.
  std::vector<bl::Handle<bl::GasFillingHandler>> stations;
  for (bl::GasFillingHandler* station : game.engine.findObjectsOfType<bl::GasFillingHandler>())
    stations.emplace_back(station);
  const auto refuelling = [&stations] {
    return std::any_of(stations.begin(), stations.end(), [](const auto& s) { return s && s->busy(); });
  };
  const auto shownSecond = [] {
    const bl::GameplayScript* level = bl::GameplayScript::gsh.get();
    return level != nullptr ? static_cast<int>(std::floor(level->totalTime)) : 0;
  };
  std::size_t stationAllocations = 0;
  std::size_t clockAllocations = 0;
  std::size_t otherAllocations = 0;
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) {
    const bool refuellingBefore = refuelling();
    const int secondBefore = shownSecond();
    const std::size_t frameStart = bl::bench::allocationCount();
    game.engine.tick(kFrame);
    const std::size_t made = bl::bench::allocationCount() - frameStart;
    if (refuellingBefore || refuelling()) {
      stationAllocations += made;
    } else if (secondBefore != shownSecond()) {
      clockAllocations += made;
    } else {
      otherAllocations += made;
    }
  }
  const std::size_t allocations = bl::bench::allocationCount() - before;
  if (game.pilot->finished()) state.SkipWithError("the level ended while measuring");
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["allocs_station_run"] = static_cast<double>(stationAllocations);
  state.counters["allocs_clock_text"] = static_cast<double>(clockAllocations);
  state.counters["allocs_other"] = static_cast<double>(otherAllocations);
  state.counters["game_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = peakRssMegabytes();
  // The window must have met the hazards for the allocation count to say anything about them.
  int falling = 0;
  for (const bl::StoneHit* rock : game.engine.findObjectsOfType<bl::StoneHit>()) {
    const auto* body = rock->gameObject().getComponent<bl::Rigidbody>();
    falling += body != nullptr && !body->isKinematic() ? 1 : 0;
  }
  state.counters["rocks_down"] = falling;
  state.counters["pedestrians"] = static_cast<double>(game.engine.findObjectsOfType<bl::CrossingWalker>().size());
}

// After 20 s of game: the objective is confirmed, the engine started, the bus is under way.
void BM_GameplayFrame(benchmark::State& state) {
  measureLevelFrames(state, {.chapter = 1, .level = 10, .vehicle = 1}, 1200);
}
// 150 s of game: the long haul takes about 230.
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(9000)->UseRealTime();

// The frames are counted as BM_GameplayFrame counts them.
void measureFrames(benchmark::State& state, Game& game) {
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) game.engine.tick(kFrame);
  const std::size_t allocations = bl::bench::allocationCount() - before;
  if (game.pilot->finished()) state.SkipWithError("the level ended while measuring");
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["game_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}

void BM_PassengerLevelFrame(benchmark::State& state) {
  Game game({.chapter = 1, .level = 2, .vehicle = 1});
  if (!game.load()) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  if (state.range(0) == 0) {
    // 8 s of game: under way to the trailhead, 250 m ahead.
    for (int i = 0; i < 480; ++i) game.engine.tick(kFrame);
  } else {
    // Until the police car is out, then past its camera's 3 s and the escape dialog.
    int frames = 0;
    while (game.engine.findObjectOfType<bl::PoliceLights>() == nullptr && frames < 60 * 300) {
      game.engine.tick(kFrame);
      ++frames;
    }
    for (int i = 0; i < 480; ++i) game.engine.tick(kFrame);
    if (game.engine.findObjectOfType<bl::PoliceLights>() == nullptr) {
      state.SkipWithError(("the police car never came out: " + game.summary.str()).c_str());
      return;
    }
  }
  measureFrames(state, game);
}
BENCHMARK(BM_PassengerLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(240)->UseRealTime();
// From 5 s in, through the fuel station (about 20 s in) and past the crash objects.
void BM_GameplayFrameFuel(benchmark::State& state) {
  measureLevelFrames(state, {.chapter = 0, .level = 4, .vehicle = 1}, 300);
}
// 100 s of game: the rainy rounds take about 135.
BENCHMARK(BM_GameplayFrameFuel)->Unit(benchmark::kMicrosecond)->Iterations(6000)->UseRealTime();

void BM_CargoFrame(benchmark::State& state) {
  Game game({.chapter = 0, .level = 8, .vehicle = 1});
  if (!game.load()) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  for (int i = 0; i < 1200; ++i) game.engine.tick(kFrame);
  measureFrames(state, game);
  const bl::GameplayScript* level = bl::GameplayScript::gsh.get();
  const bl::CargoLoad* logs =
      level != nullptr && level->cargo.woodlogs ? level->cargo.woodlogs->getComponent<bl::CargoLoad>() : nullptr;
  state.counters["logs_on_bed"] = logs != nullptr ? logs->piecesInPlace(1.5f) : -1;
}
// 45 s of the level's 85.
BENCHMARK(BM_CargoFrame)->Unit(benchmark::kMicrosecond)->Iterations(2700)->UseRealTime();

void BM_GameplaySceneLoad(benchmark::State& state) {
  const int chapter = static_cast<int>(state.range(0));
  std::optional<Game> game;
  for (auto _ : state) {
    state.PauseTiming();
    game.reset();
    game.emplace(bl::content::LevelChoice{.chapter = chapter, .level = 2, .vehicle = 1});
    state.ResumeTiming();
    if (!game->load()) state.SkipWithError("the gameplay scene did not load");
  }
  state.counters["peak_rss_mb"] = peakRssMegabytes();
  game.reset();
}
BENCHMARK(BM_GameplaySceneLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same frame with a window: the renderer draws the world, the HUD and the traffic offscreen.
struct Display {
  std::unique_ptr<bl::Window> window;
  std::unique_ptr<bl::Renderer> renderer;
  bool open(Game& game) {
    auto w = bl::Window::create(
        {.size = {1280, 720}, .vsync = false, .resizable = false, .offscreen = true, .hidden = true});
    if (!w) return false;
    window = std::move(w).value();
    auto r = bl::Renderer::create(*window, game.world, game.engine);
    if (!r) return false;
    renderer = std::move(r).value();
    return true;
  }
};

void BM_TrafficFrame(benchmark::State& state) {
  const int vehicles = static_cast<int>(state.range(0));
  const bool rendered = state.range(1) != 0;
  Game game({.chapter = 0, .level = 10, .vehicle = 1}, vehicles);
  Display display;
  if (rendered && !display.open(game)) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  if (!game.load()) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  // 20 s of game: the traffic is out, the bus under way.
  for (int i = 0; i < 1200; ++i) game.engine.tick(kFrame);
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) {
    game.engine.tick(kFrame);
    if (rendered) glFinish();
  }
  const std::size_t allocations = bl::bench::allocationCount() - before;
  state.counters["vehicles"] = vehicles;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["game_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
  game.engine.scenes().unloadAll();
}
BENCHMARK(BM_TrafficFrame)
    ->ArgsProduct({{0, 10, 30, 100}, {0}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->UseRealTime();
BENCHMARK(BM_TrafficFrame)
    ->ArgsProduct({{0, 10, 30, 100}, {1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
