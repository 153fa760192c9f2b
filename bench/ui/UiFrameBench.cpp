// The UI's share of a frame over a menu-sized canvas: 120 raised buttons with labels and icons (5 objects each), 20
// gauges, 10 wrapped paragraphs and a scroll view: about 700 nodes. Reports allocations per steady-state frame as a
// counter (it must be 0).
//   BM_UiDraw      laying out and filling the overlay (a window's frame)
//   BM_UiPointer   a finger dragging over the buttons: hit-tests and dispatch
//   BM_UiHeadless  a headless frame: nothing to draw, nothing pressed

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Overlay.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualPointer.h"

namespace {

// Takes the renderer's place: texture uploads are dropped and the overlay geometry lands in a
// plain list, so filling it is measured without any graphics work.
class NullTarget : public bl::OverlayTarget {
 public:
  // Each texture gets its own id, counting up from 1; ids are not reused after a destroy.
  bl::TextureId createTexture(int, int, int, const std::uint8_t*, bool) override { return next_++; }
  void updateTexture(bl::TextureId, int, int, int, const std::uint8_t*) override {}
  void destroyTexture(bl::TextureId) override {}
  bl::OverlayList& overlay() override { return list; }
  glm::ivec2 framebufferSize() const override { return {1920, 1080}; }
  bl::OverlayList list;

 private:
  bl::TextureId next_ = 1;
};

// Looks up UiSystem among the engine's services for the icon, so that service must be provided
// before the scene is loaded.
void buildMenu(bl::Scene& scene) {
  using bl::ui::Placement;
  bl::GameObject& canvas = bl::ui::createCanvas(scene, "Canvas");
  // Any white sprite stands in for an icon: the cost is the same.
  const auto icon = scene.engine().services().require<bl::UiSystem>().sprites().circle();
  for (int i = 0; i < 120; ++i) {
    // A grid of 12 columns and 10 rows; the integer division has to happen before the cast. For
    // example, i = 13 is column 1, row 1, at (-460, -250). Steps of 100 by 50 leave gaps around
    // the 90 by 44 buttons, so they don't overlap.
    const Placement at{
        .position = {-560.0f + 100.0f * static_cast<float>(i % 12), -300.0f + 50.0f * static_cast<float>(i / 12)},
        .size = {90, 44}};
    bl::ui::createButton(canvas.transform(), "Button", at,
                         {.label = "Go " + std::to_string(i), .fontSize = 18, .icon = icon});
  }
  for (int i = 0; i < 20; ++i) {
    // The fill amounts run from 0 to 0.95, so the gauges differ in how much they show.
    bl::ui::createGauge(canvas.transform(), "Gauge",
                        {.position = {-500.0f + 50.0f * static_cast<float>(i), 320}, .size = {40, 12}},
                        {.amount = 0.05f * static_cast<float>(i)});
  }
  bl::Image& view = bl::ui::createImage(canvas.transform(), "List", {.position = {0, 0}, .size = {600, 300}}, nullptr);
  auto& scroll = view.gameObject().addComponent<bl::ScrollRect>();
  // The content is 1200 high inside a view of 300, which leaves 900 to scroll.
  bl::GameObject& content = bl::ui::createElement(view.transform(), "Content", {.size = {600, 1200}});
  scroll.setContent(content.getComponent<bl::RectTransform>());
  scroll.setVertical(true);
  // Positions run from -500 to 490 in steps of 110, so blocks 100 high stay apart.
  for (int i = 0; i < 10; ++i) {
    bl::ui::createText(content.transform(), "Story",
                       {.position = {0, -500.0f + 110.0f * static_cast<float>(i)}, .size = {560, 100}},
                       {.text = "Pick up the passenger at the station and drop them at the school before the bell "
                                "rings; mind the crossings.",
                        .alignment = bl::TextAnchor::UpperLeft});
  }
}

// The engine comes first because ui is built from it, and members are destroyed in reverse, so the
// engine outlives both systems. The services hold pointers to these members, so a Rig has to stay
// where it was constructed.
struct Rig {
  bl::Engine engine;
  bl::InputSystem input;
  bl::UiSystem ui{engine};
  NullTarget target;

  explicit Rig(bool window) {
    engine.addSystem(input);
    engine.addSystem(ui);
    engine.services().provide<bl::InputSystem>(&input);
    engine.services().provide<bl::UiSystem>(&ui);
    // This alone separates a window from a headless run: without it the target is never handed to
    // the engine, and its list stays empty.
    if (window) engine.services().provide<bl::OverlayTarget>(&target);
    engine.scenes().registerScene({"Menu", 0, [](bl::Scene& s) -> bl::Status {
                                     buildMenu(s);
                                     return {};
                                   }});
    (void)engine.scenes().loadSceneNow("Menu");
    for (int i = 0; i < 10; ++i) frame();  // warm up: atlases, textures, buffers at size
  }
  // The scene goes first, while the systems its objects use are still attached; the systems then
  // leave in the reverse of the order they were added.
  ~Rig() {
    engine.scenes().unloadAll();
    engine.removeSystem(ui);
    engine.removeSystem(input);
  }
  void frame() {
    // Clearing before the tick, not after, leaves the last frame's geometry in the list for report
    // to count.
    target.list.clear();  // what the renderer does after drawing
    engine.tick(1.0f / 60.0f);
  }
};

// Takes the allocation difference already computed, so what the counters allocate here is not
// included. Three indices make a triangle: 3000 indices are reported as 1000. Headless rigs report
// 0.
void report(benchmark::State& state, std::size_t allocations, const Rig& rig) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["triangles"] = static_cast<double>(rig.target.list.indices.size() / 3);
}

void BM_UiDraw(benchmark::State& state) {
  Rig rig(true);
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) rig.frame();
  report(state, bl::bench::allocationCount() - before, rig);
}
BENCHMARK(BM_UiDraw)->Unit(benchmark::kMicrosecond);

void BM_UiPointer(benchmark::State& state) {
  Rig rig(false);
  bl::VirtualPointer finger(rig.ui);
  // The finger is already down when the loop starts, so the first release there has a press to
  // end.
  finger.press({200, 200});
  rig.frame();
  float x = 200.0f;
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) {
    // x moves by 7 from 200 up to 1705, the first value past 1700, then starts again at 200: a
    // sweep of 216 frames.
    x = x > 1700.0f ? 200.0f : x + 7.0f;
    finger.moveTo({x, 200});
    // Releasing and pressing at the same spot gives every frame a move, a release and a new press
    // to handle, and leaves the finger down for the next pass.
    finger.release();
    finger.press({x, 200});
    rig.frame();
  }
  report(state, bl::bench::allocationCount() - before, rig);
}
BENCHMARK(BM_UiPointer)->Unit(benchmark::kMicrosecond);

void BM_UiHeadless(benchmark::State& state) {
  Rig rig(false);
  const std::size_t before = bl::bench::allocationCount();
  for (auto _ : state) rig.frame();
  report(state, bl::bench::allocationCount() - before, rig);
}
BENCHMARK(BM_UiHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
