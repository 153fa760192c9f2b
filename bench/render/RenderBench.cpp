// A gameplay-sized frame at 1280x720 under the machine's GL: 3,000 static boxes merged per cell, 50 moving boxes, a
// sky, the main camera, a minimap camera (with its cached image of the statics, as the game's) and a rear-view mirror
// camera into render textures, and a HUD-like overlay. Against it, a fair bare program: the same boxes culled to
// each view and sorted near to far every frame, drawn with one instanced call per view and the same surface shader
// (or a one-line one). Both run in the same process, so the ratio of their times (BM_RendererOverBare prints it)
// is the renderer's overhead. Each frame ends with glFinish, so the time is the GPU's (the CPU's, under software GL)
// as well as the CPU's. Draw counts cover every pass: shadows, each camera, the overlay.
//
//   LP_NUM_THREADS=4 build/bench/bench/render/bench_render --benchmark_counters_tabular=true
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (a fixed number of software-GL threads and interleaved repetitions keep a busy machine's noise out of the ratio)
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "bench/support/CountingAllocator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/Window.h"
#include "platform/render/internal/Frustum.h"
#include "platform/render/internal/GlProgram.h"
#include "platform/render/internal/Shaders.h"

namespace bl {
namespace {

// Shared by the window, the bare program's main view and its final blit, which copies pixel for
// pixel and so needs both sizes equal.
constexpr glm::ivec2 kWindow{1280, 720};
// Counts the ground too: build() makes one plane and 2,999 boxes.
constexpr int kStaticBoxes = 3000;
constexpr int kMovingBoxes = 50;

// Moves its object on a circle, like traffic.
class Mover final : public Component {
 public:
  // The phase is an angle in radians, added to the time-driven angle in onUpdate().
  explicit Mover(float phase) : phase_(phase) {}
  // The pose is computed from absolute time, so no error builds up over frames. The angle grows by
  // 0.4 radians a second, which makes a lap of the 60 m circle around (0, 40) last about 15.7 s.
  void onUpdate() override {
    const float t = static_cast<float>(time().time()) * 0.4f + phase_;
    transform().setPositionAndRotation({std::sin(t) * 60.0f, 1.0f, std::cos(t) * 60.0f + 40.0f},
                                       quatFromEulerDegrees({0.0f, glm::degrees(t), 0.0f}));
  }

 private:
  float phase_;
};

// A HUD's worth of overlay: forty panels from one texture in one draw, and a few clipped ones.
class HudOverlay final : public Component {
 public:
  // Appends to the overlay list of whichever OverlayTarget is provided and does nothing without
  // one. Four draws hold 40 + 3 x 2 = 46 panels, so 184 vertices and 276 indices are written each
  // frame.
  void onLateUpdate() override {
    auto* target = engine().services().get<OverlayTarget>();
    if (target == nullptr) return;
    OverlayList& list = target->overlay();
    for (int d = 0; d < 4; ++d) {
      // The start is taken from the list's present size, so the draw stays right when the list
      // already holds indices. From an empty list the four draws start at 0, 240, 252 and 264.
      OverlayDraw draw{.firstIndex = static_cast<std::uint32_t>(list.indices.size())};
      if (d > 0) draw.clip = {100 * d, 500, 90, 90};
      for (int i = 0; i < (d == 0 ? 40 : 2); ++i) {
        // Must be read before the four corners are pushed: the indices count from the start of the
        // whole list, not from this draw.
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        // Ten panels to a row, 120 apart: panel 23 is column 3 of row 2, at (380, 100). The last
        // column ends at 1200, inside the 1280 wide window.
        const glm::vec2 at(20.0f + static_cast<float>(i % 10) * 120.0f, 20.0f + static_cast<float>(i / 10) * 40.0f);
        const glm::u8vec4 colour(40, 40, 60, 200);
        list.vertices.push_back({at, {0, 0}, colour});
        list.vertices.push_back({at + glm::vec2(100, 0), {1, 0}, colour});
        list.vertices.push_back({at + glm::vec2(100, 30), {1, 1}, colour});
        list.vertices.push_back({at + glm::vec2(0, 30), {0, 1}, colour});
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      // Set only after the panels are in, as the difference between the list's new size and the
      // start: 240 for the first draw, 12 for the others.
      draw.indexCount = static_cast<std::uint32_t>(list.indices.size()) - draw.firstIndex;
      list.draws.push_back(draw);
    }
  }
};

// Owns the engine, the offscreen window, the renderer and the scene that the benchmarks share. A
// constructor cannot return a failure, so ok stays false when any step fails, and callers must
// check it before they use the renderer.
struct Rig {
  Engine engine;
  RenderWorld world;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  bool ok = false;

  Rig() {
    world.install(engine);
    auto w = Window::create({.size = kWindow, .vsync = false, .resizable = false, .offscreen = true, .hidden = true});
    if (!w) {
      std::fprintf(stderr, "no offscreen GL: %s\n", w.error().c_str());
      return;
    }
    window = std::move(w).value();
    auto r = Renderer::create(*window, world, engine);
    if (!r) {
      std::fprintf(stderr, "no renderer: %s\n", r.error().c_str());
      return;
    }
    renderer = std::move(r).value();
    // The builder captures this, so the Rig must stay at one address while the scene is
    // registered. It runs during loadSceneNow below, when the world is installed and the renderer
    // exists.
    engine.scenes().registerScene({"bench", 0, [this](Scene& scene) {
                                     build(scene);
                                     return Status{};
                                   }});
    ok = engine.scenes().loadSceneNow("bench").ok();
  }
  // Taken down against the order of set-up: the scene's objects first, then the renderer, which
  // was created on the window, then the window itself, and the world last. After a failed
  // constructor the two resets act on null pointers and do nothing.
  ~Rig() {
    engine.scenes().unloadAll();
    renderer.reset();
    window.reset();
    world.uninstall(engine);
  }

  // Fills the scene with what both programs draw. Bare reads the cameras and renderers made here
  // back out of the RenderWorld, so a change here changes both sides of the ratio.
  void build(Scene& scene) {
    scene.createObject("Environment")
        .addComponent<SceneEnvironment>(EnvironmentSettings{
            .sky = Material::sky(SkyGradient::day()), .ambient = {}, .fog = {.enabled = true, .startMeters = 80.0f}});
    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun.addComponent<Light>();

    GameObject& main = scene.createObject("Main Camera");
    // The main camera is the first one added, and the bare program relies on that when it shows
    // its first view on the window.
    main.setTag("MainCamera");
    main.transform().setPosition({0.0f, 8.0f, -60.0f});
    main.transform().lookAt({0.0f, 0.0f, 40.0f});
    main.addComponent<Camera>(CameraSettings{.farClip = 600.0f});
    GameObject& minimap = scene.createObject("Minimap Camera");
    minimap.transform().setPosition({0.0f, 150.0f, 40.0f});
    minimap.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    // Looks straight down from 150 m with a far clip of 300 m, so the ground is well within range.
    // Its 256 x 256 target gives an aspect of 1.
    minimap.addComponent<Camera>(CameraSettings{.projection = Projection::Orthographic,
                                                .orthographicSize = 120.0f,
                                                .farClip = 300.0f,
                                                .depth = -2.0f,
                                                .clear = ClearMode::SolidColour,
                                                .fog = false,
                                                .cachedStatics = true,
                                                .target = world.createRenderTexture({256, 256})});
    scene.createObject("HUD").addComponent<HudOverlay>();
    GameObject& mirror = scene.createObject("Mirror Camera");
    mirror.transform().setPosition({0.0f, 3.0f, -62.0f});
    mirror.transform().setEulerAngles({5.0f, 180.0f, 0.0f});
    // Turned by 180 degrees just behind the main camera, so it draws the rows of boxes at lower z
    // that the main camera has at its back. They begin at z = -160, within the 200 m far clip.
    mirror.addComponent<Camera>(
        CameraSettings{.farClip = 200.0f, .depth = -1.0f, .target = world.createRenderTexture({256, 128})});

    // One mesh and six materials are shared by all the static boxes, which take the materials in
    // turn by index.
    const auto box = Mesh::box();
    std::vector<std::shared_ptr<Material>> palette;
    for (int i = 0; i < 6; ++i) {
      palette.push_back(
          Material::lit({0.5f + 0.08f * static_cast<float>(i), 0.6f, 0.9f - 0.1f * static_cast<float>(i), 1}));
    }
    GameObject& ground = scene.createObject("Ground");
    ground.addComponent<MeshRenderer>(MeshRendererSettings{
        .mesh = Mesh::plane({800, 800}), .materials = {Material::lit({0.45f, 0.68f, 0.34f, 1})}, .isStatic = true});
    // Buildings and kerbs on a 400 m square around the road network.
    for (int i = 0; i < kStaticBoxes - 1; ++i) {
      // Sixty columns 6.5 m apart and fifty rows 8 m apart. Box 61 is column 1 of row 1, at x =
      // -188.5 and z = -152.
      GameObject& o = scene.createObject("Static");
      const float x = static_cast<float>(i % 60) * 6.5f - 195.0f;
      const float z = static_cast<float>(i / 60) * 8.0f - 160.0f;
      // A repeatable spread of whole heights from 1 to 13 m without a random generator, so each
      // run draws the same scene. For box 61 the remainder is 5 and the height 6; the centre is
      // then raised by half of that, to 3.
      const float h = 1.0f + static_cast<float>((i * 7919) % 13);
      o.transform().setPosition({x, h * 0.5f, z});
      o.transform().setLocalScale({4.0f, h, 5.0f});
      o.addComponent<MeshRenderer>(MeshRendererSettings{
          .mesh = box, .materials = {palette[static_cast<std::size_t>(i) % palette.size()]}, .isStatic = true});
    }
    const auto vehicle = Material::lit({0.98f, 0.76f, 0.10f, 1});
    for (int i = 0; i < kMovingBoxes; ++i) {
      GameObject& o = scene.createObject("Moving");
      o.transform().setLocalScale({2.5f, 3.0f, 9.0f});
      // Not marked static, so these come from dynamicRenderers() and must be drawn at a new place
      // every frame.
      o.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = box, .materials = {vehicle}});
      // Fifty steps of 0.125 radians make 6.25, just short of a full turn of about 6.28, so the
      // boxes are spread almost evenly round the circle.
      o.addComponent<Mover>(static_cast<float>(i) * 0.125f);
    }
  }
};

// Built at the first call and kept until the program exits, so the benchmarks share one GL context
// and one scene. What one of them sets, such as the quality level, is still set for the next,
// which is why each sets its own.
Rig& rig() {
  static Rig instance;
  return instance;
}

// glFinish returns only when the GL commands issued so far have completed, so a clock read after
// it includes their execution.
void finish() { glFinish(); }

// The argument is the quality level, 0 to 2. It goes to the world and also indexes kQualityLevels
// for the label, so it must stay within that table.
void BM_GameplayFrame(benchmark::State& state) {
  Rig& r = rig();
  if (!r.ok) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  r.world.setQualityLevel(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) r.engine.tick(1.0f / 60.0f);  // targets, batches and buffers settle
  // Empties the queue of warm-up work, which would otherwise be charged to the first measured
  // frame.
  finish();
  const std::size_t before = bench::allocationCount();
  for (auto _ : state) {
    r.engine.tick(1.0f / 60.0f);
    finish();
  }
  // Read once after the loop and reported without dividing by the iterations, unlike the
  // allocations, which add up over the whole run.
  const FrameStats& s = r.renderer->stats();
  std::uint64_t triangles = s.shadowTriangles + s.overlayTriangles;
  int draws = s.shadowDrawCalls + s.overlayDrawCalls;
  for (const CameraFrameStats& c : s.cameras) {
    triangles += c.triangles;
    draws += c.drawCalls;
    const Camera* camera = c.camera.get();
    // Matched by the object names given in Rig::build(): renaming an object there makes its
    // counter disappear without an error.
    if (camera != nullptr && camera->gameObject().name() == "Minimap Camera") state.counters["map_draws"] = c.drawCalls;
    if (camera != nullptr && camera->gameObject().name() == "Mirror Camera")
      state.counters["mirror_draws"] = c.drawCalls;
  }
  state.counters["main_draws"] = s.mainCameraDrawCalls;
  state.counters["shadow_draws"] = s.shadowDrawCalls;
  state.counters["overlay_draws"] = s.overlayDrawCalls;
  state.counters["draws"] = draws;
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
  state.SetLabel(std::string(kQualityLevels[static_cast<std::size_t>(state.range(0))].name));
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The bare program: the static and moving boxes as instances of one box. Every frame, per view, it culls them to the
// view (frustum and far clip), sorts them near to far and draws them in one instanced call: the work a renderer
// cannot skip, so the ratio is fair.
constexpr const char* kBareVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";
// Reads no light, fog or normal, so with this shader the fragment cost is close to plain fill.
constexpr const char* kBareFragment = R"(
out vec4 colour;
void main() { colour = vec4(0.8, 0.7, 0.5, 1.0); }
)";

// Owns its GL objects and needs the rig's context current from init() to destruction. Call init()
// once, and frame() only if it succeeded. Each renderer is drawn with the one box mesh, whatever
// mesh it has itself.
class Bare {
 public:
  // lit: the renderer's own surface shader (sun, ambient, fog; no shadow, no sky), else a one-colour one.
  Status init(Rig& r, bool lit) {
    lit_ = lit;
    auto program = lit ? gl::Program::build("bare lit", shaders::kSurfaceVertex, shaders::kSurfaceFragment)
                       : gl::Program::build("bare", kBareVertex, kBareFragment);
    // Leaves before any GL object exists. The destructor then deletes only names that are 0, which
    // GL ignores.
    if (!program) return fail(program.error());
    program_ = std::move(program).value();
    // Holds plain pointers to the renderers, so the scene must stay loaded for as long as this
    // object draws.
    for (const auto& h : r.world.staticRenderers()) boxes_.push_back({h->transform().localToWorld(), h.get()});
    for (const auto& h : r.world.dynamicRenderers()) boxes_.push_back({h->transform().localToWorld(), h.get()});
    const auto box = Mesh::box();
    indexCount_ = static_cast<GLsizei>(box->indices().size());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box->vertices().size() * sizeof(MeshVertex)),
                 box->vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    // The one-colour vertex shader declares no attribute 1; the array is there for the lit one.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &ibo_);
    // The element buffer binding is stored in the bound vertex array, so it must be made while
    // vao_ is bound; frame() then needs to bind only vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // The factor 4 is the size of one index and has to agree with GL_UNSIGNED_INT in the draw
    // call.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(box->indices().size() * 4), box->indices().data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxes_.size() * sizeof(glm::mat4)), nullptr, GL_STREAM_DRAW);
    // A mat4 attribute takes four consecutive locations, one per column: 2 to 5, at byte offsets
    // 0, 16, 32 and 48 of a 64-byte stride. The divisor of 1 moves on once per instance instead of
    // once per vertex.
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(2 + c);
      glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                            reinterpret_cast<const void*>(c * sizeof(glm::vec4)));
      glVertexAttribDivisor(2 + c, 1);
    }
    // Attributes 6 and 7 have no array enabled here, so a shader that reads them gets these
    // constants for every vertex.
    glVertexAttrib4f(6, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(7, 0.0f, 0.0f, 0.0f, 0.0f);
    glBindVertexArray(0);
    // Same views and targets as the gameplay frame's cameras, at the same draw distance.
    const float drawDistance = r.world.quality().drawDistanceScale;
    for (const auto& h : r.world.cameras()) {
      const Camera& camera = *h;
      const glm::ivec2 size = camera.settings().target ? camera.settings().target->size() : kWindow;
      const float farClip = camera.effectiveFarClip(drawDistance);
      // The matrix and the eye are fixed here, which holds because no camera in the scene moves.
      // The aspect follows the target: 1.78 for the window, 1 for the minimap, 2 for the mirror.
      View v{0,
             0,
             0,
             size,
             camera.projectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y), farClip) *
                 camera.viewMatrix(),
             camera.transform().position(),
             farClip};
      glGenFramebuffers(1, &v.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
      glGenRenderbuffers(1, &v.colour);
      glBindRenderbuffer(GL_RENDERBUFFER, v.colour);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, v.colour);
      glGenRenderbuffers(1, &v.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, v.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, v.depth);
      // Copies only the GL names; the destructor deletes them through views_.
      views_.push_back(v);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Room for every box at once, so that culling in frame() never has to grow these vectors.
    visible_.reserve(boxes_.size());
    models_.reserve(boxes_.size());
    return {};
  }

  ~Bare() {
    for (View& v : views_) {
      glDeleteFramebuffers(1, &v.fbo);
      glDeleteRenderbuffers(1, &v.colour);
      glDeleteRenderbuffers(1, &v.depth);
    }
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &vao_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Sets all the GL state it depends on every time, because the renderer's frames run on the same
  // context in between and leave their own state behind.
  void frame() {
    program_.use();
    const GLint vp = program_.uniform("uViewProjection");
    if (lit_) {
      // One base colour serves all boxes, since a view is a single draw and cannot change uniforms
      // between instances.
      glUniform4f(program_.uniform("uBaseColour"), 0.8f, 0.7f, 0.5f, 1.0f);
      glUniform3f(program_.uniform("uEmission"), 0.0f, 0.0f, 0.0f);
      glUniform1i(program_.uniform("uLit"), 1);
      const glm::vec3 light[2] = {glm::normalize(glm::vec3(0.3f, 0.8f, -0.5f)), glm::vec3(0, 1, 0)};
      // The second light is black: the array of two is filled, but only the first light adds
      // anything.
      const glm::vec3 colour[2] = {glm::vec3(1.0f), glm::vec3(0.0f)};
      glUniform3fv(program_.uniform("uLightDirection"), 2, glm::value_ptr(light[0]));
      glUniform3fv(program_.uniform("uLightColour"), 2, glm::value_ptr(colour[0]));
      glUniform3f(program_.uniform("uAmbientSky"), 0.6f, 0.65f, 0.75f);
      glUniform3f(program_.uniform("uAmbientEquator"), 0.5f, 0.5f, 0.5f);
      glUniform3f(program_.uniform("uAmbientGround"), 0.3f, 0.3f, 0.3f);
      glUniform3f(program_.uniform("uFogColour"), 0.8f, 0.87f, 0.94f);
      glUniform2f(program_.uniform("uFogRange"), 80.0f, 1.0f / 400.0f);
      glUniformMatrix4fv(program_.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The meshes are wound clockwise; with GL's default of counter-clockwise, culling would remove
    // the faces turned to the camera.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // glClear and the blit at the end both obey the scissor box, and the depth clear also needs
    // the depth mask on, so both are set before the first view.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(vao_);
    triangles_ = 0;
    for (const View& v : views_) {
      // Moving boxes are where their renderers are now.
      const Frustum frustum(v.viewProjection);
      visible_.clear();
      for (const Box& b : boxes_) {
        const glm::vec4 sphere = b.renderer->worldBoundingSphere();
        const float distance = glm::length(glm::vec3(sphere) - v.eye);
        // Drops a box only when its nearest point lies past the far clip. With a clip of 200, a
        // sphere of radius 5 at distance 204 stays (199) and one at 206 goes (201). The cheaper
        // distance test runs before the frustum test.
        if (distance - sphere.w > v.farClip || !frustum.intersectsSphere(glm::vec3(sphere), sphere.w)) continue;
        visible_.push_back({distance, &b});
      }
      // Instances are drawn in buffer order, so near boxes fill the depth buffer first and the
      // depth test can reject the hidden parts of those behind.
      std::sort(visible_.begin(), visible_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      models_.clear();
      // Transforms are read again in each frame, in sorted order, so the moving boxes are where
      // the last tick put them.
      for (const auto& [distance, box] : visible_) models_.push_back(box->renderer->transform().localToWorld());
      glBindBuffer(GL_ARRAY_BUFFER, instances_);
      // Asking for fresh storage lets the driver leave the old block to a draw still reading it,
      // so the upload need not wait for the previous view.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxes_.size() * sizeof(glm::mat4)), nullptr,
                   GL_STREAM_DRAW);
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(models_.size() * sizeof(glm::mat4)), models_.data());
      glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
      glViewport(0, 0, v.size.x, v.size.y);
      glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glUniformMatrix4fv(vp, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
      if (lit_) glUniform3fv(program_.uniform("uCameraPosition"), 1, glm::value_ptr(v.eye));
      // With nothing visible the count is 0 and the view is only cleared, though draws() still
      // counts it.
      glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(models_.size()));
      triangles_ += models_.size() * static_cast<std::size_t>(indexCount_ / 3);
    }
    glBindVertexArray(0);
    // Shown on the window like the gameplay frame's world image.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, views_.front().fbo);  // the main camera, registered first
    // Source and destination have the same size, so nothing is scaled and GL_NEAREST is an exact
    // copy.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, kWindow.x, kWindow.y, 0, 0, kWindow.x, kWindow.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    finish();
  }

  // The sum over the views of the latest frame(), which starts it again from 0.
  std::size_t triangles() const { return triangles_; }
  std::size_t draws() const { return views_.size(); }

 private:
  struct View {
    GLuint fbo, colour, depth;
    glm::ivec2 size;
    glm::mat4 viewProjection;
    glm::vec3 eye;
    float farClip;
  };
  struct Box {
    glm::mat4 model;
    const MeshRenderer* renderer;
  };
  bool lit_ = false;
  gl::Program program_;
  std::vector<Box> boxes_;
  // Distance from the eye and a pointer into boxes_, which must not grow after init() or the
  // pointers would dangle.
  std::vector<std::pair<float, const Box*>> visible_;
  std::vector<glm::mat4> models_;
  std::vector<View> views_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instances_ = 0;
  GLsizei indexCount_ = 0;
  std::size_t triangles_ = 0;
};

// Argument 1 uses the renderer's surface shader, 0 the one-colour one. The engine is not ticked in
// the loop, so the moving boxes stand still.
void BM_BareInstanced(benchmark::State& state) {
  Rig& r = rig();
  if (!r.ok) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  r.world.setQualityLevel(static_cast<int>(QualityLevel::Medium));
  Bare bare;
  if (Status s = bare.init(r, state.range(0) == 1); !s) {
    state.SkipWithError(s.error().c_str());
    return;
  }
  for (auto _ : state) bare.frame();
  state.counters["draws"] = static_cast<double>(bare.draws());
  state.counters["triangles"] = static_cast<double>(bare.triangles());
}
BENCHMARK(BM_BareInstanced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The renderer's medium-quality frame against the bare program with the same shader, interleaved frame by frame so
// that a busy machine's noise falls on both alike: ratio is the renderer's time over the bare program's.
void BM_RendererOverBare(benchmark::State& state) {
  Rig& r = rig();
  if (!r.ok) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  r.world.setQualityLevel(static_cast<int>(QualityLevel::Medium));
  for (int i = 0; i < 10; ++i) r.engine.tick(1.0f / 60.0f);
  Bare bare;
  if (Status s = bare.init(r, true); !s) {
    state.SkipWithError(s.error().c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration renderer{}, reference{};
  std::int64_t frames = 0;
  // One iteration holds a frame of each program, so the library's own time column shows their sum;
  // the counters below split it.
  for (auto _ : state) {
    const auto start = Clock::now();
    r.engine.tick(1.0f / 60.0f);
    // Without this wait, GL work left over from the renderer would be timed as the bare program's.
    finish();
    const auto middle = Clock::now();
    bare.frame();
    renderer += middle - start;
    reference += Clock::now() - middle;
    ++frames;
  }
  // Mean milliseconds per frame: 120 ms over 60 frames gives 2.0. The lower bound of 1 avoids a
  // division by zero when no frame ran.
  const auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           static_cast<double>(std::max<std::int64_t>(frames, 1));
  };
  state.counters["renderer_ms"] = ms(renderer);
  state.counters["bare_ms"] = ms(reference);
  // 3 ms against 2 ms gives 1.5; 0 means that nothing was measured.
  state.counters["ratio"] = ms(reference) > 0.0 ? ms(renderer) / ms(reference) : 0.0;
  // Printed at each call of this function, and the library may call it several times while it
  // looks for an iteration count.
  std::printf("render: the renderer's frame takes %.2f ms, the bare program's %.2f ms: ratio %.2f\n", ms(renderer),
              ms(reference), ms(reference) > 0.0 ? ms(renderer) / ms(reference) : 0.0);
}
BENCHMARK(BM_RendererOverBare)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace bl

BENCHMARK_MAIN();
