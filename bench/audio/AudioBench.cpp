// Start-up synthesis of every clip, the audio thread's mix, and the main thread's per-frame copy. Allocations of the
// steady-state paths are reported as counters (they must be 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/CountingAllocator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

// Every iteration builds a library and destroys it, so the time covers both; nothing is kept from
// one iteration to the next.
void BM_ClipLibrarySynthesis(benchmark::State& state) {
  for (auto _ : state) {
    bl::ClipLibrary library;
    benchmark::DoNotOptimize(library.clips().data());
  }
}
BENCHMARK(BM_ClipLibrarySynthesis)->Unit(benchmark::kMillisecond);

// A gameplay-sized soundscape: state.range(0) looping sources, some at another pitch.
struct Soundscape {
  bl::ClipLibrary library;
  bl::AudioMixer mixer{{.openDevice = false}};
  // Declared last and so destroyed first: the mixer it refers to, and the library the scene's
  // builder reads through this, outlive it.
  bl::Engine engine;

  explicit Soundscape(int sources) {
    engine.addSystem(mixer);
    engine.services().provide(&mixer);
    engine.scenes().registerScene({"Bench", 0, [this, sources](bl::Scene& s) -> bl::Status {
                                     s.createObject("Camera").addComponent<bl::AudioListener>();
                                     for (int i = 0; i < sources; ++i) {
                                       auto& source = s.createObject("sound").addComponent<bl::AudioSource>();
                                       // The clips are reused in turn when there are more sources
                                       // than clips.
                                       source.setClip(
                                           library.clips()[static_cast<std::size_t>(i) % library.clips().size()]);
                                       source.loop = true;
                                       // Even sources are spatial and odd ones are not, while
                                       // pitch cycles through 1.0, 1.1, 1.2 and 1.3: source 5 is
                                       // not spatial and plays at 1.1. Eight sources give two at
                                       // each pitch.
                                       source.spatial = i % 2 == 0;
                                       source.setPitch(1.0f + 0.1f * static_cast<float>(i % 4));
                                       source.playOnEnable = true;
                                     }
                                     return {};
                                   }});
    // Without the scene there would be nothing to measure, so a failed load ends the program.
    if (!engine.scenes().loadSceneNow("Bench")) std::abort();
    // Ten frames run before any measuring, which keeps the work of starting the sources out of the
    // counts.
    for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
  }
  // The scene's objects go while the mixer is still registered; only then is it taken out of the
  // engine.
  ~Soundscape() {
    engine.scenes().unloadAll();
    engine.removeSystem(mixer);
  }
};

// Calls the mixer directly on the benchmark's thread, as no device is open to ask for sound. The
// engine does not tick inside the loop, so only mixing is timed.
void BM_MixBuffer(benchmark::State& state) {
  Soundscape scape(static_cast<int>(state.range(0)));
  std::vector<float> buffer(1024 * bl::AudioMixer::kChannels);
  // Read after the scene and the buffer exist, so their allocations are left out.
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) {
    scape.mixer.mix(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["allocs_per_buffer"] = benchmark::Counter(static_cast<double>(bl::bench::allocationCount() - before) /
                                                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSources(benchmark::State& state) {
  Soundscape scape(static_cast<int>(state.range(0)));
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) scape.engine.tick(1.0f / 60.0f);
  // An average over all iterations: 5 allocations in 1000 frames show as 0.005, so even a rare one
  // keeps the counter above zero.
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bl::bench::allocationCount() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithSources)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
