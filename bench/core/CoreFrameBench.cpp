// One engine frame over a gameplay-sized scene: 1,000 objects carrying 3,000 components, of which 500 update,
// and 100 routines waiting. Reports allocations per steady-state frame as a counter (it must be 0).

#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "platform/core/Engine.h"

namespace {

// Overrides no hook and only pads each object to three components: 3,000 less 500 Spinners and 100
// Sleepers leaves 2,400 of these.
class Inert : public bl::Component {};

class Spinner : public bl::Component {
 public:
  void onUpdate() override { transform().rotateAroundOwnAxis({0, 1, 0}, 30.0f * time().deltaTime()); }
};

class Sleeper : public bl::Component {
 public:
  // The loop begins a new wait when one ends, so the routine never finishes by itself and stays
  // among those the routines counter reports.
  bl::Routine sleep() {
    while (true) co_await bl::seconds(3600.0);
  }
  void onStart() override { startRoutine(sleep()); }
};

void buildScene(bl::Scene& scene) {
  int spinners = 0;
  int sleepers = 0;
  bl::Transform* group = nullptr;
  for (int i = 0; i < 1000; ++i) {
    // A group is made at every tenth index and parents the next nine objects; the object at that
    // index stays a root. Index 20 makes a group, and 21 to 29 hang under it.
    if (i % 10 == 0) group = &scene.createObject("group").transform();
    bl::GameObject& object = scene.createObject("object", i % 10 == 0 ? nullptr : group);
    object.transform().setLocalPosition({static_cast<float>(i), 0, 0});
    for (int c = 0; c < 3; ++c) {
      // Even indices yield exactly 500 spinners, the last at 998, so half the objects turn and the
      // caps are just reached.
      if (c == 0 && spinners < 500 && i % 2 == 0) {
        object.addComponent<Spinner>();
        ++spinners;
      } else if (c == 1 && sleepers < 100 && i % 10 == 1) {
        object.addComponent<Sleeper>();
        ++sleepers;
      } else {
        object.addComponent<Inert>();
      }
    }
  }
}

void BM_CoreFrame(benchmark::State& state) {
  bl::Engine engine;
  engine.scenes().registerScene({"Bench", 0, [](bl::Scene& s) -> bl::Status {
                                   buildScene(s);
                                   return {};
                                 }});
  if (!engine.scenes().loadSceneNow("Bench")) state.SkipWithError("scene did not load");
  for (int i = 0; i < 120; ++i) engine.tick(1.0f / 60.0f);  // warm up: starts, routine vectors at size

  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) engine.tick(1.0f / 60.0f);
  // Read before the counters are filled, because inserting into their map allocates.
  const std::size_t allocations = bl::bench::allocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["routines"] = static_cast<double>(engine.runningRoutineCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
