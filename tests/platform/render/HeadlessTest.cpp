// Headless runs draw nothing: no SDL video, no GL context, no particle simulated, while game code still sees its
// cameras, lights and settings.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "tests/platform/render/TestScene.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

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
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  loadScene("street", [](Scene& scene) { ASSERT_TRUE(test::buildTestScene(scene).ok()); });
  runFor(1.0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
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
