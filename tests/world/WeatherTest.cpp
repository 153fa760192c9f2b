// The weather preset and the roadside materials: the third preset gives the cameras' skies and the ambient light and,
// when it is rain, the rain; roadside renderers take their night materials in night levels, a frame after they are
// created, and keep them for any other day/night value.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/Skybox.h"
#include "state/GameConstant.h"
#include "tests/support/EngineFixture.h"
#include "world/SideStoneMatChange.h"
#include "world/WeatherSystem.h"

namespace bl::test {
namespace {

// Each test builds a small scene through loadScene, keeps raw pointers to the objects it made
// there, runs a frame or two and reads the outcome back through those pointers.
// GameConstant::sceneChange is shared by all tests and the roadside ones write it by hand, so the
// fixture sets it back to 0 after each test.
class WeatherTest : public EngineFixture {
 protected:
  void TearDown() override {
    // The base teardown runs first, so the reset has the last word on the shared value.
    EngineFixture::TearDown();
    GameConstant::sceneChange = 0;
  }
};

// The same scene is run with a rainy and then a night third preset. Both skyboxes start with
// daySky, so finding rainSky on them proves that the system replaced it.
TEST_F(WeatherTest, TheThirdPresetSetsTheCameraSkiesTheAmbientAndTheRain) {
  const auto daySky = Material::lit(glm::vec4(1.0f), "day");
  const auto rainSky = Material::lit(glm::vec4(0.5f), "rain");
  for (const WeatherType type : {WeatherType::Rainy, WeatherType::Night}) {
    SCOPED_TRACE(static_cast<int>(type));
    SceneEnvironment* environment = nullptr;
    Skybox* mainSky = nullptr;
    Skybox* mirrorSky = nullptr;
    GameObject* rain = nullptr;
    loadScene(type == WeatherType::Rainy ? "rainy" : "night", [&](Scene& scene) {
      environment = &scene.createObject("Environment").addComponent<SceneEnvironment>();
      GameObject& camera = scene.createObject("Main Camera");
      camera.addComponent<Camera>();
      mainSky = &camera.addComponent<Skybox>(daySky);
      GameObject& mirror = scene.createObject("Mirror");
      // The mirror is inactive and carries a Skybox but no Camera, so its expectation holds only
      // if skies are also found on such objects.
      mirror.setActive(false);
      mirrorSky = &mirror.addComponent<Skybox>(daySky);
      rain = &scene.createObject("Rain");
      rain->setActive(false);
      auto& weather = scene.createObject("Weather").addComponent<WeatherSystem>();
      weather.Rain = rain;
      // The first two entries are decoys: the first is always Rainy, so in the night pass a system
      // that read it would switch the rain on. All nine colour values differ, so swapped sky,
      // equator and ground colours would show.
      weather.weathers = {
          {WeatherType::Rainy, daySky},
          {WeatherType::Sunny, daySky},
          {type, rainSky, {0.1f, 0.2f, 0.3f, 1.0f}, {0.4f, 0.5f, 0.6f, 1.0f}, {0.7f, 0.8f, 0.9f, 1.0f}}};
    });
    runFrames(1);
    EXPECT_EQ(mainSky->material(), rainSky);
    EXPECT_EQ(mirrorSky->material(), rainSky) << "an inactive camera's sky too";
    const AmbientLight& ambient = environment->settings().ambient;
    EXPECT_EQ(ambient.sky, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(ambient.equator, glm::vec3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(ambient.ground, glm::vec3(0.7f, 0.8f, 0.9f));
    EXPECT_EQ(rain->activeSelf(), type == WeatherType::Rainy) << "only the third preset counts";
  }
}

// With two entries there is no index 2. Both are Rainy, so falling back to either of them would
// activate the rain and fail the test.
TEST_F(WeatherTest, TooFewPresetsLeaveTheLookAlone) {
  GameObject* rain = nullptr;
  SceneEnvironment* environment = nullptr;
  loadScene("short", [&](Scene& scene) {
    environment = &scene.createObject("Environment").addComponent<SceneEnvironment>();
    rain = &scene.createObject("Rain");
    rain->setActive(false);
    auto& weather = scene.createObject("Weather").addComponent<WeatherSystem>();
    weather.Rain = rain;
    weather.weathers = {{WeatherType::Rainy, nullptr}, {WeatherType::Rainy, nullptr}};
  });
  const glm::vec3 before = environment->settings().ambient.sky;
  runFrames(1);
  EXPECT_FALSE(rain->activeSelf());
  EXPECT_EQ(environment->settings().ambient.sky, before);
}

// Value 0 expects the day material, 1 the night material, and 2 the material the renderer was
// built with.
TEST_F(WeatherTest, RoadsideObjectsTakeTheMaterialsOfTheLevelsDayOrNight) {
  const auto day = Material::lit(glm::vec4(0.8f), "kerb");
  const auto night = Material::lit(glm::vec4(0.3f), "kerb night");
  const auto other = Material::lit(glm::vec4(0.5f), "built with");
  struct Case {
    int sceneChange;
    std::shared_ptr<Material> expected;
  };
  for (const Case& c : {Case{0, day}, Case{1, night}, Case{2, other}}) {
    SCOPED_TRACE(c.sceneChange);
    // The formula gives 1, 0 and 1 for the cases 0, 1 and 2, so each case starts from a value that
    // would pick a wrong material if it were read too early.
    GameConstant::sceneChange = 1 - (c.sceneChange % 2);  // the previous level's value, until set-up writes it
    MeshRenderer* renderer = nullptr;
    loadScene("roadside", [&](Scene& scene) {
      GameObject& kerb = scene.createObject("Kerb");
      renderer = &kerb.addComponent<MeshRenderer>(
          MeshRendererSettings{.mesh = Mesh::box(), .materials = {other}, .isStatic = true});
      auto& change = kerb.addComponent<SideStoneMatChange>();
      change.dayMat = {day};
      change.nightMat = {night};
    });
    GameConstant::sceneChange = c.sceneChange;  // the level set-up, during the first frame
    runFrames(1);
    // An assertion rather than an expectation, because the next line indexes the first element.
    ASSERT_EQ(renderer->materials().size(), 1u);
    EXPECT_EQ(renderer->materials()[0], c.expected);
  }
}

// The sign sits inactive for two frames while the value means day, and the value changes just
// before activation. Getting the night material shows that the choice is made after activation and
// not when the scene loads.
TEST_F(WeatherTest, ARoadsideObjectActivatedLaterTakesTheLightingOfThatTime) {
  const auto day = Material::lit(glm::vec4(0.8f), "sign");
  const auto night = Material::lit(glm::vec4(0.3f), "sign night");
  GameConstant::sceneChange = 0;
  GameObject* sign = nullptr;
  loadScene("later", [&](Scene& scene) {
    sign = &scene.createObject("Sign");
    sign->setActive(false);
    sign->addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::box(), .materials = {day}});
    auto& change = sign->addComponent<SideStoneMatChange>();
    change.dayMat = {day};
    change.nightMat = {night};
  });
  runFrames(2);
  GameConstant::sceneChange = 1;
  sign->setActive(true);
  runFrames(2);
  EXPECT_EQ(sign->getComponent<MeshRenderer>()->materials()[0], night);
}

}  // namespace
}  // namespace bl::test
