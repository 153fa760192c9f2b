// Frames of running tweens and animations over transforms. Allocations per steady-state frame are reported as
// counters (they must be 0).

#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace {

// Gives each object two looping tweens, one on position and one on scale, so an argument of 1000
// starts 2000 tweens. The scene is loaded and warmed up first; only whole engine ticks are timed.
void BM_TweenFrame(benchmark::State& state) {
  bl::Engine engine;
  bl::TweenSystem tweens(engine.random());
  engine.addSystem(tweens);
  const int count = static_cast<int>(state.range(0));
  // The callback holds tweens and count by reference, so both must be alive whenever the scene is
  // loaded.
  engine.scenes().registerScene({"Bench", 0, [&](bl::Scene& s) -> bl::Status {
                                   for (int i = 0; i < count; ++i) {
                                     bl::Transform& t = s.createObject("panel").transform();
                                     // The durations differ so that loop ends are spread out: at
                                     // 60 ticks a second, 1.0 s is 60 ticks and 0.7 s is 42.
                                     tweens.moveLocal(t, {0, 10, 0}, 1.0f).setLoops(-1, bl::LoopType::Yoyo);
                                     tweens.scaleLocal(t, glm::vec3(2.0f), 0.7f).setLoops(-1, bl::LoopType::Restart);
                                   }
                                   return {};
                                 }});
  if (!engine.scenes().loadSceneNow("Bench")) state.SkipWithError("scene did not load");
  // Ten untimed ticks let buffers grow to size before the count is read. They cover about 0.17 s,
  // less than either duration, so the first loop ends fall in measured frames.
  for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) engine.tick(1.0f / 60.0f);
  // Dividing as doubles keeps rare allocations visible: one in 1000 frames shows as 0.001, not 0.
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bl::bench::allocationCount() - before) /
                                                          static_cast<double>(state.iterations()));
  state.counters["tweens"] = static_cast<double>(tweens.activeCount());
  // tweens is declared after engine and so is destroyed first; it has to be detached here, before
  // the engine is left with a dead system.
  engine.scenes().unloadAll();
  engine.removeSystem(tweens);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AnimationFrame(benchmark::State& state) {
  bl::Engine engine;
  // One clip is shared by all the people, so its keyframes exist once however many objects play
  // it.
  auto walk = std::make_shared<bl::AnimationClip>("walk", 1.0f, bl::WrapMode::Loop);
  // The first and last keys are equal, so the loop wraps without a jump. The paths have to match
  // the object names and parents built in the scene below: Body under person, Arm under Body.
  walk->position("Body", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1.0f, {0, 0, 0}}})
      .rotationEuler("Body/Arm", {{0.0f, {-30, 0, 0}}, {0.5f, {30, 0, 0}}, {1.0f, {-30, 0, 0}}});
  const int count = static_cast<int>(state.range(0));
  engine.scenes().registerScene({"Bench", 0, [&](bl::Scene& s) -> bl::Status {
                                   for (int i = 0; i < count; ++i) {
                                     bl::GameObject& person = s.createObject("person");
                                     bl::GameObject& body = s.createObject("Body", &person.transform());
                                     s.createObject("Arm", &body.transform());
                                     auto& animation = person.addComponent<bl::Animation>();
                                     animation.addClip(walk);
                                     // Nothing here starts the clip by a call, so playback rests
                                     // on this flag.
                                     animation.playAutomatically = true;
                                   }
                                   return {};
                                 }});
  if (!engine.scenes().loadSceneNow("Bench")) state.SkipWithError("scene did not load");
  for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
  // Read after the warm-up, so allocations made by loading and the first ticks stay out of the
  // difference.
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) engine.tick(1.0f / 60.0f);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bl::bench::allocationCount() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AnimationFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
