// Headless runs draw nothing: no SDL video, no GL context, no particle simulated, while game code still sees its
// cameras, lights and settings.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/TestScene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

TEST(HeadlessTest, TheHeadlessGameNeverStartsVideoOrGl) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  test::TempDir temp;
  app::AppOptions options;
  options.headless = true;
  options.dataDir = temp.path();
  options.frames = 90;
  auto made = app::Application::create(options);
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(made.value()->run(), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

class HeadlessSceneTest : public test::EngineFixture {
 protected:
  RenderWorld world;
  void SetUp() override { world.install(engine); }
  void TearDown() override {
    EngineFixture::TearDown();
    world.uninstall(engine);
  }
};

TEST_F(HeadlessSceneTest, ASceneWithoutARendererKeepsItsStateAndSimulatesNoParticles) {
  loadScene("street", [](Scene& scene) { ASSERT_TRUE(app::buildTestScene(scene).ok()); });
  runFor(1.0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_NE(world.mainCamera(), nullptr) << "the scene's camera is there for game code";
  EXPECT_FALSE(world.staticRenderers().empty());
  EXPECT_FALSE(world.lights().empty());
  ASSERT_FALSE(world.particleSystems().empty());
  for (const auto& system : world.particleSystems()) {
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(system->particles().empty()) << "nothing simulates particles without a renderer";
  }
  world.setQualityLevel(0);  // settings work the same headless
  EXPECT_EQ(world.qualityLevel(), 0);
}

}  // namespace
}  // namespace bl
