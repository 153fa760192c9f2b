// The night look: the scene's glowing materials and the fog follow the level's lighting, switched only on a change,
// and a night followed by a day gives back the weather's own fog colour.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/SceneEnvironment.h"
#include "state/GameConstant.h"
#include "tests/support/EngineFixture.h"
#include "world/NightLook.h"

namespace bl::test {
namespace {

class NightLookTest : public EngineFixture {
 protected:
  std::vector<bool> switched;
  SceneEnvironment* environment = nullptr;
  const glm::vec3 weatherFog{0.5f, 0.6f, 0.7f};

  void SetUp() override {
    loadScene("night", [this](Scene& scene) {
      environment = &scene.createObject("Environment").addComponent<SceneEnvironment>();
      environment->settings().fog.colour = weatherFog;
      scene.createObject("Game").addComponent<NightLook>([this](bool night) { switched.push_back(night); });
    });
  }
  glm::vec3 fog() const { return environment->settings().fog.colour; }
};

TEST_F(NightLookTest, SwitchesTheMaterialsAndTheFogOnlyWhenTheLightingChanges) {
  runFrames(3);
  EXPECT_EQ(switched, std::vector<bool>{false}) << "the day look once at the start";
  EXPECT_NEAR(glm::length(fog() - weatherFog), 0.0f, 1e-6f) << "a day start keeps the weather's fog";

  GameConstant::sceneChange = 1;
  runFrames(3);
  EXPECT_EQ(switched, (std::vector<bool>{false, true}));
  EXPECT_NEAR(glm::length(fog() - weatherFog * NightLook::kNightFogShade), 0.0f, 1e-6f) << "darkened once";

  GameConstant::sceneChange = 2;  // any lighting but night has the day look
  runFrames(3);
  EXPECT_EQ(switched, (std::vector<bool>{false, true, false}));
  EXPECT_NEAR(glm::length(fog() - weatherFog), 0.0f, 1e-5f) << "the weather's fog back";
}

TEST_F(NightLookTest, ANightStartDarkensTheFogOnce) {
  GameConstant::sceneChange = 1;
  loadScene("night", [](Scene&) {});
  runFrames(3);
  EXPECT_EQ(switched.back(), true);
  EXPECT_NEAR(glm::length(fog() - weatherFog * NightLook::kNightFogShade), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace bl::test
