// The renderer's behaviour on small offscreen frames: batching and instancing, quality switches, cameras' order and
// viewports, lights switched by activation, and the overlay.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/Skybox.h"
#include "tests/platform/render/GlTestSupport.h"

namespace bl {
namespace {

class RendererTest : public test::GlFixture {
 protected:
  Camera& addCamera(Scene& scene, glm::vec3 at, glm::vec3 target, CameraSettings settings = {}) {
    GameObject& object = scene.createObject("Camera");
    object.setTag("MainCamera");
    object.transform().setPosition(at);
    object.transform().lookAt(target);
    return object.addComponent<Camera>(settings);
  }
  GameObject& addSun(Scene& scene, glm::vec3 colour = glm::vec3(1.0f)) {
    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>(LightSettings{.colour = colour, .intensity = 1.0f});
    return sun;
  }
  void addGround(Scene& scene) {
    scene.createObject("Ground").addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = Mesh::plane({40, 40}),
                             .materials = {Material::lit(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f))},
                             .isStatic = true});
  }
};

TEST_F(RendererTest, StaticBoxesMergeByMaterialAndRepeatedPropsDrawInstanced) {
  const auto box = Mesh::box({0.4f, 0.4f, 0.4f});
  const auto a = Material::lit({1, 0, 0, 1});
  const auto b = Material::lit({0, 0, 1, 1});
  const auto prop = Material::lit({1, 1, 0, 1});
  loadScene("many", [&](Scene& scene) {
    addSun(scene);
    // All inside one cell of the static grid (cells start at the origin).
    addCamera(scene, {20, 12, 1}, {20, 0, 15}, {.clear = ClearMode::SolidColour});
    for (int i = 0; i < 200; ++i) {
      GameObject& o = scene.createObject("Static");
      o.transform().setPosition({static_cast<float>(i % 20) + 10.0f, 0.2f, static_cast<float>(i / 20) + 10.0f});
      o.addComponent<MeshRenderer>(
          MeshRendererSettings{.mesh = box, .materials = {i % 2 == 0 ? a : b}, .isStatic = true});
    }
    for (int i = 0; i < 30; ++i) {
      GameObject& o = scene.createObject("Prop");
      o.transform().setPosition({static_cast<float>(i % 10) + 15.0f, 1.0f, static_cast<float>(i / 10) * 2.0f + 12.0f});
      o.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = box, .materials = {prop}});
    }
  });
  renderFrame();
  EXPECT_EQ(renderer->stats().staticBatches, 2);
  EXPECT_EQ(renderer->stats().mainCameraDrawCalls, 3) << "two merged materials and one instanced call";
  EXPECT_EQ(renderer->stats().cameras.front().triangles, 230u * 12u);

  // A material change on a static renderer is seen at the next frame.
  const auto green = Material::lit({0, 1, 0, 1});
  world.staticRenderers().front()->setMaterial(green);
  renderFrame();
  EXPECT_EQ(renderer->stats().staticBatches, 3);
}

TEST_F(RendererTest, QualityLevelsSwitchAtRunTime) {
  GameObject* caster = nullptr;
  loadScene("shadow", [&](Scene& scene) {
    addSun(scene);
    addGround(scene);
    addCamera(scene, {0, 6, -8}, {0, 0, 0}, {.clear = ClearMode::SolidColour});
    caster = &scene.createObject("Caster");
    caster->transform().setPosition({0, 1.5f, 0});
    caster->addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = Mesh::box({1.5f, 3, 1.5f}), .materials = {Material::lit(glm::vec4(1.0f))}});
  });
  struct Case {
    QualityLevel level;
    bool expensiveNow;
  };
  std::vector<int> shadowDraws;
  std::vector<long> groundBrightness;
  for (const Case c :
       {Case{QualityLevel::Medium, true}, Case{QualityLevel::Low, true}, Case{QualityLevel::High, true}}) {
    world.setQualityLevel(static_cast<int>(c.level), c.expensiveNow);
    const PixelImage image = renderFrame();
    const QualitySettings& q = kQualityLevels[static_cast<std::size_t>(c.level)];
    const FrameStats& s = renderer->stats();
    EXPECT_EQ(s.worldImageSize, glm::ivec2(glm::round(glm::vec2(kSize) * q.resolutionScale))) << q.name;
    EXPECT_EQ(s.shadowMapSize, q.shadows ? q.shadowMapSize : 0) << q.name;
    EXPECT_EQ(s.shadowDrawCalls > 0, q.shadows) << q.name;
    EXPECT_EQ(s.antiAliasingSamples > 0, q.antiAliasingSamples > 0) << q.name;
    long sum = 0;
    for (int x = 0; x < kSize.x; ++x) {
      for (int y = kSize.y / 2; y < kSize.y; ++y) sum += image.pixel(x, y).r;
    }
    groundBrightness.push_back(sum);
  }
  EXPECT_LT(groundBrightness[0], groundBrightness[1]) << "a shadow darkens the ground at Medium, not at Low";

  // The menu's switch leaves the expensive change (anti-aliasing) for the next scene; the rest applies now.
  world.setQualityLevel(static_cast<int>(QualityLevel::Low), false);
  renderFrame();
  EXPECT_GT(renderer->stats().antiAliasingSamples, 0);
  EXPECT_EQ(renderer->stats().shadowMapSize, 0);
  loadScene("again", [&](Scene& scene) { addCamera(scene, {0, 6, -8}, {0, 0, 0}); });
  renderFrame();
  EXPECT_EQ(renderer->stats().antiAliasingSamples, 0);
}

TEST_F(RendererTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  loadScene("split", [&](Scene& scene) {
    addSun(scene);
    // The full view draws after the corner view by depth, so the corner view must be on top: give it a higher depth.
    addCamera(scene, {0, 0, -5}, {0, 0, 0}, {.depth = 0, .clear = ClearMode::SolidColour, .background = {1, 0, 0, 1}});
    GameObject& corner = scene.createObject("Corner");
    corner.addComponent<Camera>(CameraSettings{.depth = 1,
                                               .viewport = {{0.5f, 0.0f}, {0.5f, 0.5f}},
                                               .clear = ClearMode::SolidColour,
                                               .background = {0, 0, 1, 1}});
  });
  const PixelImage image = renderFrame();
  EXPECT_EQ(renderer->stats().cameras.size(), 2u);
  EXPECT_GT(image.pixel(56, 6).b, 200) << "top-right quarter belongs to the corner camera";
  EXPECT_GT(image.pixel(8, 40).r, 200) << "the rest to the full view";
  EXPECT_LT(image.pixel(8, 40).b, 50);

  world.cameras().back()->settings().depth = -1;  // now drawn first, and covered
  const PixelImage covered = renderFrame();
  EXPECT_GT(covered.pixel(56, 6).r, 200);

  world.cameras().front()->setEnabled(false);
  const PixelImage one = renderFrame();
  EXPECT_EQ(renderer->stats().cameras.size(), 1u);
  EXPECT_GT(one.pixel(56, 6).b, 200);
}

TEST_F(RendererTest, ADeactivatedLightGivesNoLightAndAmbientStays) {
  GameObject* sun = nullptr;
  loadScene("light", [&](Scene& scene) {
    scene.createObject("Environment")
        .addComponent<SceneEnvironment>(
            EnvironmentSettings{.sky = nullptr, .ambient = {AmbientMode::Flat, glm::vec3(0.2f), {}, {}}, .fog = {}});
    sun = &addSun(scene);
    addGround(scene);
    addCamera(scene, {0, 6, -8}, {0, 0, 0}, {.clear = ClearMode::SolidColour});
  });
  const int lit = renderFrame().pixel(32, 40).g;
  sun->setActive(false);
  const int dark = renderFrame().pixel(32, 40).g;
  EXPECT_GT(lit, dark + 60);
  EXPECT_NEAR(dark, 0.2 * 0.8 * 255, 6) << "ambient times the ground's colour";
}

TEST_F(RendererTest, ACamerasSkyboxOverridesTheScenesSky) {
  loadScene("skies", [&](Scene& scene) {
    scene.createObject("Environment")
        .addComponent<SceneEnvironment>(EnvironmentSettings{.sky = Material::sky(SkyGradient::day())});
    addCamera(scene, {0, 1, 0}, {0, 1.5f, 10}, {.viewport = {{0.0f, 0.0f}, {0.5f, 1.0f}}});
    GameObject& right = scene.createObject("Night Camera");
    right.transform().setPosition({0, 1, 0});
    right.transform().lookAt({0, 1.5f, 10});
    right.addComponent<Camera>(CameraSettings{.viewport = {{0.5f, 0.0f}, {0.5f, 1.0f}}});
    right.addComponent<Skybox>(Material::sky(SkyGradient::night()));
  });
  const PixelImage image = renderFrame();
  const glm::ivec4 day(image.pixel(16, 4));
  const glm::ivec4 night(image.pixel(48, 4));
  EXPECT_GT(day.b, 150);
  EXPECT_LT(night.r + night.g + night.b, (day.r + day.g + day.b) / 3);
}

TEST_F(RendererTest, RainFallsAroundTheMainCameraWhereverItsObjectIs) {
  GameObject* camera = nullptr;
  loadScene("rain", [&](Scene& scene) {
    camera = &scene.createObject("Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({500, 2, 300});
    camera->addComponent<Camera>();
    scene.createObject("Rain").addComponent<ParticleSystem>(ParticleSettings::rain());
  });
  runFor(0.5);
  const ParticleSystem* rain = world.particleSystems().front().get();
  ASSERT_GT(rain->particles().size(), 100u);
  for (const Particle& p : rain->particles()) {
    EXPECT_LT(glm::length(glm::vec2(p.position.x, p.position.z) - glm::vec2(500, 306)), 40.0f);
  }
}

TEST_F(RendererTest, OverlayTexturesAreDrawnWithTheirClipAndCoverage) {
  loadScene("overlay", [&](Scene& scene) {
    addCamera(scene, {0, 0, -5}, {0, 0, 0}, {.clear = ClearMode::SolidColour, .background = {0, 0, 0, 1}});
  });
  const std::uint8_t checker[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const TextureId rgba = renderer->createTexture(2, 2, 4, checker, false);
  const std::uint8_t coverage[] = {0, 255};
  const TextureId glyph = renderer->createTexture(2, 1, 1, coverage, false);
  EXPECT_NE(rgba, glyph);

  OverlayList& list = renderer->overlay();
  const auto quad = [&](glm::vec2 at, glm::vec2 size, glm::u8vec4 colour, TextureId texture, glm::ivec4 clip,
                        bool alpha) {
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.push_back({at, {0, 0}, colour});
    list.vertices.push_back({at + glm::vec2(size.x, 0), {1, 0}, colour});
    list.vertices.push_back({at + size, {1, 1}, colour});
    list.vertices.push_back({at + glm::vec2(0, size.y), {0, 1}, colour});
    const auto first = static_cast<std::uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.draws.push_back({texture, clip, first, 6, alpha});
  };
  quad({0, 0}, {16, 16}, glm::u8vec4(255), rgba, {0, 0, 0, 0}, false);
  quad({32, 0}, {32, 16}, {255, 255, 0, 255}, glyph, {0, 0, 0, 0}, true);
  quad({0, 24}, {64, 24}, {255, 255, 255, 255}, 0, {0, 24, 20, 24}, false);  // clipped to the left 20 pixels
  const PixelImage image = renderFrame();
  EXPECT_GT(image.pixel(3, 3).r, 200);  // texel (0,0) red, top-left
  EXPECT_LT(image.pixel(3, 3).g, 50);
  EXPECT_GT(image.pixel(12, 3).g, 200);  // texel (1,0) green
  EXPECT_GT(image.pixel(3, 12).b, 200);  // texel (0,1) blue, below
  EXPECT_LT(image.pixel(36, 8).r, 30) << "no coverage on the glyph's left";
  EXPECT_GT(image.pixel(60, 8).g, 200) << "full coverage, tinted yellow";
  EXPECT_GT(image.pixel(10, 40).r, 200);
  EXPECT_LT(image.pixel(30, 40).r, 30) << "outside the clip";
  EXPECT_EQ(renderer->stats().overlayDrawCalls, 3);

  renderer->destroyTexture(rgba);
  renderer->destroyTexture(glyph);
}

}  // namespace
}  // namespace bl
