// What the scene registers with the RenderWorld, and the settings game code reads in every mode (no GL here).
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SceneEnvironment.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

// Puts a RenderWorld beside the test engine. Components join its lists as they become enabled, so
// it is installed before a test creates objects.
class RenderWorldTest : public test::EngineFixture {
 protected:
  RenderWorld world;
  void SetUp() override { world.install(engine); }
  void TearDown() override {
    // The engine's teardown goes first, while the world is still installed, so components that go
    // away during it can still leave the world's lists.
    EngineFixture::TearDown();
    world.uninstall(engine);
  }
};

TEST_F(RenderWorldTest, ComponentsAreRegisteredExactlyWhileActiveAndEnabled) {
  GameObject& sun = engine.createObject("Sun");
  Light& light = sun.addComponent<Light>();
  GameObject& prop = engine.createObject("Prop");
  MeshRenderer& renderer = prop.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::box()});
  EXPECT_EQ(world.lights().size(), 1u);
  EXPECT_EQ(world.dynamicRenderers().size(), 1u);

  sun.setActive(false);  // the level set-up switches the sun off for the night
  EXPECT_TRUE(world.lights().empty());
  sun.setActive(true);
  // The object is active again here, so this isolates the component's own switch: either switch
  // being off is enough to take the light out of the list.
  light.setEnabled(false);
  EXPECT_TRUE(world.lights().empty());
  light.setEnabled(true);
  EXPECT_EQ(world.lights().size(), 1u);

  renderer.setEnabled(false);
  EXPECT_TRUE(world.dynamicRenderers().empty());
  renderer.setEnabled(true);
  engine.destroy(prop);
  // The list is checked after a frame has run, so this test promises nothing about its contents
  // straight after destroy().
  runFrames(1);
  EXPECT_TRUE(world.dynamicRenderers().empty());
}

// A wheel is measured by its box: a tyre lying on its side (a cylinder turned 90 degrees about z) is as high as
// its diameter, while the sphere around it says nothing about height.
TEST_F(RenderWorldTest, WorldBoundsAreTheBoxAroundTheTurnedScaledMesh) {
  GameObject& wheel = engine.createObject("Wheel");
  wheel.transform().setPosition({2.0f, 1.0f, -3.0f});
  wheel.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // The scale works along the mesh's own axes, before the turn. The diameter 2 x 0.5 becomes 1.2
  // and the height 1.0 becomes 0.4; the 90 degrees about z then lay the height along world x and
  // stand the diameter along y.
  wheel.transform().setLocalScale({1.2f, 0.4f, 1.2f});
  auto& renderer = wheel.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::cylinder(0.5f, 1.0f, 24)});
  const Bounds b = renderer.worldBounds();
  EXPECT_NEAR(b.max.y - b.min.y, 1.2f, 1e-4f) << "the diameter stands upright";
  EXPECT_NEAR(b.max.x - b.min.x, 0.4f, 1e-4f) << "the width lies along x";
  EXPECT_NEAR(glm::length(b.centre() - glm::vec3(2.0f, 1.0f, -3.0f)), 0.0f, 1e-4f);
  // A renderer without a mesh still answers: its bounds shrink to a point at the object's
  // position, not at the world's origin.
  GameObject& bare = engine.createObject("Bare");
  bare.transform().setPosition({1.0f, 2.0f, 3.0f});
  const Bounds point = bare.addComponent<MeshRenderer>().worldBounds();
  EXPECT_EQ(point.min, point.max);
  EXPECT_EQ(point.min, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(RenderWorldTest, ManyRenderersLeaveInAnyOrderAndTheRestStayRegistered) {
  std::vector<GameObject*> props;
  for (int i = 0; i < 50; ++i) {
    props.push_back(&engine.createObject("Prop"));
    props.back()->addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::box()});
  }
  // Switches off indices 0, 3, up to 48, which is 17 objects, and leaves 33. The gaps run through
  // the whole list, so removal is tested at its start and middle as well as near its end.
  for (int i = 0; i < 50; i += 3) props[static_cast<std::size_t>(i)]->setActive(false);
  EXPECT_EQ(world.dynamicRenderers().size(), 33u);
  // The count alone would not notice the wrong entry being removed; checking that the remaining
  // owners are active does.
  for (const auto& handle : world.dynamicRenderers()) {
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->gameObject().activeSelf());
  }
  // This also activates the 33 objects that are already active. They must not register a second
  // time, or the count would be 83 instead of 50.
  for (GameObject* p : props) p->setActive(true);
  EXPECT_EQ(world.dynamicRenderers().size(), 50u);
}

TEST_F(RenderWorldTest, StaticRenderersChangeTheStaticVersionWhenTheirLookChanges) {
  GameObject& kerb = engine.createObject("Kerb");
  const auto day = Material::lit(glm::vec4(0.8f));
  const auto night = Material::lit(glm::vec4(0.2f));
  // The version is compared for change alone; how far it moves is not part of the contract.
  // Reading it before the component is added lets the registration itself count as a change.
  const std::uint64_t before = world.staticVersion();
  MeshRenderer& renderer =
      kerb.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::box(), .materials = {day}, .isStatic = true});
  EXPECT_EQ(world.staticRenderers().size(), 1u);
  EXPECT_TRUE(world.dynamicRenderers().empty());
  const std::uint64_t added = world.staticVersion();
  EXPECT_NE(added, before);

  renderer.setMaterials({night});  // the night set of a roadside object
  EXPECT_NE(world.staticVersion(), added);
  EXPECT_EQ(renderer.materialFor(0), night.get());
  EXPECT_EQ(renderer.materialFor(3), night.get()) << "a missing material repeats the last";

  // Changing the flag on a live renderer must move it from one list to the other, so that it is
  // neither lost nor held in both.
  renderer.setStatic(false);
  EXPECT_TRUE(world.staticRenderers().empty());
  EXPECT_EQ(world.dynamicRenderers().size(), 1u);
}

TEST_F(RenderWorldTest, TheMainCameraIsTheEnabledOneTaggedMainCamera) {
  GameObject& minimap = engine.createObject("Minimap");
  minimap.addComponent<Camera>();
  // A camera without the tag is not used as a fallback, even when it is the sole camera in the
  // scene.
  EXPECT_EQ(world.mainCamera(), nullptr);
  GameObject& follow = engine.createObject("Follow");
  follow.setTag("MainCamera");
  Camera& camera = follow.addComponent<Camera>();
  EXPECT_EQ(world.mainCamera(), &camera);
  follow.setActive(false);
  EXPECT_EQ(world.mainCamera(), nullptr);
  // The camera left is the minimap's: deactivating the main camera removes it from the list and
  // does not promote another.
  EXPECT_EQ(world.cameras().size(), 1u);
}

TEST_F(RenderWorldTest, TheEnvironmentEnabledLastIsTheScenesAndALoadBringsTheNewScenes) {
  loadScene("one", [](Scene& scene) { scene.createObject("Environment").addComponent<SceneEnvironment>(); });
  // This pointer is used just until the next load, which replaces the scene; after that the test
  // asks the world again.
  SceneEnvironment* first = world.environment();
  ASSERT_NE(first, nullptr);
  first->setAmbientGradient({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  EXPECT_EQ(world.environment()->settings().ambient.mode, AmbientMode::Gradient);
  EXPECT_EQ(world.environment()->settings().ambient.equator, glm::vec3(0, 1, 0));
  // Each setter also selects its own mode, so the flat colour replaces the gradient without a
  // separate call.
  world.environment()->setAmbientColour(glm::vec3(0.5f));
  EXPECT_EQ(world.environment()->settings().ambient.mode, AmbientMode::Flat);

  loadScene("two", [](Scene& scene) {
    scene.createObject("Environment").addComponent<SceneEnvironment>(EnvironmentSettings{.fog = {.enabled = true}});
  });
  ASSERT_NE(world.environment(), nullptr);
  EXPECT_TRUE(world.environment()->settings().fog.enabled);
  // A scene without an environment must leave none behind, not the one from the scene before it.
  loadScene("bare", [](Scene&) {});
  EXPECT_EQ(world.environment(), nullptr);
}

TEST_F(RenderWorldTest, QualityLevelsClampAndDeferAntiAliasingToTheNextLoadWhenAsked) {
  EXPECT_EQ(world.qualityLevel(), static_cast<int>(kDefaultQualityLevel));
  world.setQualityLevel(7);
  EXPECT_EQ(world.qualityLevel(), RenderWorld::qualityLevelCount() - 1);
  // Out-of-range levels are pulled to the nearest end: 7 becomes the last level and -1 becomes 0.
  // Level 0 is also the starting point for the deferred change below, which is why 0 samples there
  // means the old value is still in force.
  world.setQualityLevel(-1);
  EXPECT_EQ(world.qualityLevel(), 0);
  EXPECT_FALSE(world.quality().shadows);

  // Passing false holds back the anti-aliasing part of the change; the shadows of the new level
  // apply immediately.
  world.setQualityLevel(static_cast<int>(QualityLevel::High), false);
  EXPECT_TRUE(world.quality().shadows) << "cheap changes apply at once";
  EXPECT_EQ(world.quality().antiAliasingSamples, 0) << "anti-aliasing waits";
  runFrames(1);
  EXPECT_EQ(world.quality().antiAliasingSamples, 0) << "a frame of the same scene changes nothing";
  loadScene("next", [](Scene&) {});
  // The held-back sample count is checked after both the load and one frame of the new scene. The
  // frame run before the load shows that frames alone do not release it.
  runFrames(1);
  EXPECT_EQ(world.quality().antiAliasingSamples, kQualityLevels[2].antiAliasingSamples);
}

TEST(RenderWorldSettingsTest, GraphicsMemoryIsTheSettingElseTheDriversElseTheDefault) {
  RenderWorld plain;
  EXPECT_EQ(plain.graphicsMemoryMB(), RenderWorld::kDefaultGraphicsMemoryMB);
  // The driver's figure replaces the default but not an explicit setting: the second world below
  // keeps its 256 although the driver reports 2048.
  plain.setDriverGraphicsMemoryMB(2048);
  EXPECT_EQ(plain.graphicsMemoryMB(), 2048);
  RenderWorld set(RenderWorldSettings{.graphicsMemoryMB = 256});
  set.setDriverGraphicsMemoryMB(2048);
  EXPECT_EQ(set.graphicsMemoryMB(), 256);
}

TEST(RenderWorldSettingsTest, RenderTexturesHaveDistinctIdsMarkedAsRenderTextures) {
  RenderWorld world;
  const auto a = world.createRenderTexture({128, 128});
  // Both sides are invalid, one zero and one negative, and each is raised to 1 separately.
  const auto b = world.createRenderTexture({0, -5});
  EXPECT_NE(a->textureId(), b->textureId());
  EXPECT_NE(a->textureId() & kRenderTextureIdBit, 0u);
  EXPECT_EQ(b->size(), glm::ivec2(1, 1)) << "sizes are at least a pixel";
  const auto version = a->version();
  // A resize must change the version, so that code which remembers the old one can tell that the
  // texture is no longer the same.
  a->setSize({64, 64});
  EXPECT_NE(a->version(), version);
}

}  // namespace
}  // namespace bl
