// Tiny scenes drawn offscreen and compared with checked-in images, plus pixel checks that hold whatever the golden.
#include <array>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneEnvironment.h"
#include "tests/platform/render/GlTestSupport.h"

namespace bl {
namespace {

glm::ivec3 rgb(const PixelImage& image, int x, int y) { return glm::ivec3(glm::ivec4(image.pixel(x, y))); }
int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }

class GoldenImageTest : public test::GlFixture {
 protected:
  void addCamera(Scene& scene, glm::vec3 position, glm::vec3 lookAt, CameraSettings settings = {}) {
    GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(position);
    camera.transform().lookAt(lookAt);
    camera.addComponent<Camera>(settings);
  }
  void addSun(Scene& scene, glm::vec3 euler) {
    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles(euler);
    sun.addComponent<Light>(LightSettings{.colour = glm::vec3(1.0f), .intensity = 0.7f});
  }
  GameObject& addBox(Scene& scene, glm::vec3 at, glm::vec3 size, glm::vec4 colour, float yaw = 0.0f) {
    GameObject& box = scene.createObject("Box");
    box.transform().setPosition(at);
    box.transform().setLocalScale(size);
    box.transform().setEulerAngles({0.0f, yaw, 0.0f});
    box.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::box(), .materials = {Material::lit(colour)}});
    return box;
  }
  void addEnvironment(Scene& scene, std::shared_ptr<Material> sky = nullptr) {
    scene.createObject("Environment")
        .addComponent<SceneEnvironment>(EnvironmentSettings{
            .sky = std::move(sky), .ambient = {AmbientMode::Flat, glm::vec3(0.35f), {}, {}}, .fog = {}});
  }
};

TEST_F(GoldenImageTest, ALitBoxShowsThreeShadesAndCastsAShadow) {
  loadScene("box", [&](Scene& scene) {
    addEnvironment(scene);
    addSun(scene, {50.0f, 30.0f, 0.0f});
    addCamera(scene, {1.9f, 1.9f, -2.4f}, {0.0f, 0.45f, 0.0f},
              {.fieldOfViewDegrees = 50.0f, .clear = ClearMode::SolidColour, .background = {0.2f, 0.3f, 0.5f, 1.0f}});
    addBox(scene, {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), {0.9f, 0.6f, 0.2f, 1.0f});
    GameObject& ground = scene.createObject("Ground");
    ground.addComponent<MeshRenderer>(MeshRendererSettings{
        .mesh = Mesh::plane({8.0f, 8.0f}), .materials = {Material::lit({0.5f, 0.7f, 0.4f, 1.0f})}, .isStatic = true});
  });
  const PixelImage image = renderFrame();
  EXPECT_TRUE(test::matchesGolden(image, "lit_box"));

  // The box sits in the middle; its faces differ (the top lit most), and all are brighter than black (not culled).
  const glm::ivec3 top = rgb(image, 32, 14);
  const glm::ivec3 left = rgb(image, 24, 28);
  const glm::ivec3 right = rgb(image, 40, 28);
  EXPECT_GT(top.r, top.b) << "the box is orange";
  EXPECT_NE(brightness(left), brightness(right)) << "two sides facing the light differently shade differently";
  EXPECT_GT(brightness(top), std::min(brightness(left), brightness(right)));
  EXPECT_GT(std::min({brightness(top), brightness(left), brightness(right)}), 120);
}

// The light is worked out per face; surfaces out of the shadow map's reach skip the lookup, and must not look any
// different for it: a face barely turned to the sun or barely away (no sun where there are shadows) shades the same
// seen from 3 m, inside the map's square, as through a long lens from 200 m, far outside it.
TEST_F(GoldenImageTest, AFaceShadesTheSameInsideAndOutsideTheShadowMapsReach) {
  for (const float tilt : {-7.0f, 7.0f}) {
    std::array<glm::ivec3, 2> seen{};
    for (int far = 0; far < 2; ++far) {
      loadScene("tilted", [&](Scene& scene) {
        addEnvironment(scene);
        addSun(scene, {90.0f, 0.0f, 0.0f});  // straight down: the box's side faces are all but edge-on to it
        addCamera(scene, {0.0f, 0.5f, far == 1 ? -200.0f : -3.0f}, {0.0f, 0.5f, 0.0f},
                  {.fieldOfViewDegrees = far == 1 ? 1.0f : 60.0f,
                   .farClip = 1000.0f,
                   .clear = ClearMode::SolidColour,
                   .background = {0.0f, 0.0f, 0.0f, 1.0f}});
        GameObject& box = scene.createObject("Box");
        box.transform().setPosition({0.0f, 0.5f, 0.0f});
        box.transform().setEulerAngles({tilt, 0.0f, 0.0f});
        box.addComponent<MeshRenderer>(MeshRendererSettings{
            .mesh = Mesh::box(), .materials = {Material::lit({0.9f, 0.9f, 0.9f, 1.0f})}, .isStatic = true});
      });
      seen[static_cast<std::size_t>(far)] = rgb(renderFrame(), kSize.x / 2, kSize.y / 2);
    }
    EXPECT_GT(brightness(seen[0]), 150) << "the face is in view, tilt " << tilt;
    EXPECT_LE(std::abs(brightness(seen[0]) - brightness(seen[1])), 9) << "tilt " << tilt;
  }
}

// A double-sided face shows its back lit from its own side, moving or merged into the statics (whose light is in
// their vertices, both sides of it).
TEST_F(GoldenImageTest, ADoubleSidedFacesBackIsLitFromItsSide) {
  for (const bool isStatic : {false, true}) {
    std::array<int, 2> back{};
    for (int below = 0; below < 2; ++below) {
      loadScene("sheet", [&](Scene& scene) {
        addEnvironment(scene);
        addSun(scene, {below == 1 ? -90.0f : 90.0f, 0.0f, 0.0f});
        addCamera(scene, {0.0f, -2.0f, -2.0f}, {0.0f, 0.0f, 0.0f},
                  {.clear = ClearMode::SolidColour, .background = {0.0f, 0.0f, 0.0f, 1.0f}});
        auto material = Material::lit({0.9f, 0.9f, 0.9f, 1.0f});
        material->doubleSided = true;
        scene.createObject("Sheet").addComponent<MeshRenderer>(
            MeshRendererSettings{.mesh = Mesh::plane({4.0f, 4.0f}), .materials = {material}, .isStatic = isStatic});
      });
      back[static_cast<std::size_t>(below)] = brightness(rgb(renderFrame(), kSize.x / 2, kSize.y / 2));
    }
    EXPECT_GT(back[0], 0) << "the sheet is in view from below, static " << isStatic;
    EXPECT_GT(back[1], back[0] + 100) << "the sun below lights the sheet's underside, static " << isStatic;
  }
}

TEST_F(GoldenImageTest, AGradientSkyRunsFromHorizonToZenithAndTurnsWithItsRotation) {
  auto sky = Material::sky(SkyGradient{.zenith = {0.1f, 0.3f, 0.9f},
                                       .horizon = {0.9f, 0.9f, 0.95f},
                                       .ground = {0.3f, 0.3f, 0.3f},
                                       .sunColour = {1.0f, 0.9f, 0.5f},
                                       .sunDirection = {0.0f, 0.25f, 1.0f},
                                       .sunSizeDegrees = 12.0f,
                                       .cloudCover = 0.0f});
  loadScene("sky", [&](Scene& scene) {
    addEnvironment(scene, sky);
    addCamera(scene, {0.0f, 1.0f, 0.0f}, {0.0f, 1.7f, 10.0f}, {.fieldOfViewDegrees = 70.0f});
  });
  const PixelImage image = renderFrame();
  EXPECT_TRUE(test::matchesGolden(image, "gradient_sky"));
  const glm::ivec3 high = rgb(image, 5, 1);
  const glm::ivec3 low = rgb(image, 5, 40);
  EXPECT_GT(high.b - high.r, low.b - low.r) << "bluer towards the zenith";
  const glm::ivec3 sunAhead = rgb(image, 32, 15);
  EXPECT_GT(sunAhead.r, 240) << "the sun disc is straight ahead";

  // Half a turn puts the sun behind the camera.
  sky->setFloat("_Rotation", 180.0f);
  const PixelImage turned = renderFrame();
  EXPECT_LT(rgb(turned, 32, 15).r, sunAhead.r - 10);
}

TEST_F(GoldenImageTest, AnOrthographicCameraShowsItsSizeOfTheWorld) {
  loadScene("ortho", [&](Scene& scene) {
    addEnvironment(scene);
    addSun(scene, {60.0f, 20.0f, 0.0f});
    GameObject& camera = scene.createObject("Map Camera");
    camera.transform().setPosition({0.0f, 50.0f, 0.0f});
    camera.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down, +Z up the image
    camera.addComponent<Camera>(CameraSettings{.projection = Projection::Orthographic,
                                               .orthographicSize = 12.0f,
                                               .farClip = 100.0f,
                                               .clear = ClearMode::SolidColour,
                                               .background = {0.1f, 0.1f, 0.1f, 1.0f},
                                               .fog = false});
    addBox(scene, {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    addBox(scene, {12.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, {1.0f, 0.1f, 0.1f, 1.0f});  // on the right
    addBox(scene, {0.0f, 0.0f, 9.0f}, {4.0f, 1.0f, 4.0f}, {0.1f, 0.2f, 1.0f, 1.0f});   // near the top
  });
  const PixelImage image = renderFrame();
  EXPECT_TRUE(test::matchesGolden(image, "orthographic"));
  // 24 m of height over 48 pixels: 2 pixels a metre; x spans 32 m.
  EXPECT_GT(brightness(rgb(image, 32, 24)), 500) << "the white box in the middle";
  EXPECT_GT(rgb(image, 32 + 22, 24).r, 150) << "the red box 12 m right, cut by the edge 16 m out";
  EXPECT_LT(rgb(image, 32 + 22, 24).g, 80);
  EXPECT_GT(rgb(image, 32, 24 - 18).b, 150) << "the blue box 9 m up the image";
  EXPECT_LT(brightness(rgb(image, 32, 24 + 18)), 80) << "nothing below";
}

TEST_F(GoldenImageTest, ARenderTextureIsDrawnByItsCameraAndShownInTheOverlayUpright) {
  auto texture = world.createRenderTexture({32, 32});
  loadScene("rtt", [&](Scene& scene) {
    addEnvironment(scene);
    addSun(scene, {50.0f, 30.0f, 0.0f});
    addCamera(scene, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f},
              {.clear = ClearMode::SolidColour, .background = {0.0f, 0.0f, 0.0f, 1.0f}});
    // The mirror camera sees a red box in its upper half, on a green background.
    GameObject& mirror = scene.createObject("Mirror Camera");
    mirror.transform().setPosition({0.0f, 0.0f, 30.0f});
    mirror.addComponent<Camera>(
        CameraSettings{.clear = ClearMode::SolidColour, .background = {0.0f, 0.8f, 0.0f, 1.0f}, .target = texture});
    addBox(scene, {0.0f, 3.0f, 40.0f}, {3.0f, 3.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  });
  runFrames(1);  // the texture exists once its camera has drawn

  OverlayList& list = renderer->overlay();
  const auto quad = [&](glm::vec2 at, glm::vec2 size) {
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    const glm::u8vec4 white(255);
    list.vertices.push_back({at, {0, 0}, white});
    list.vertices.push_back({at + glm::vec2(size.x, 0), {1, 0}, white});
    list.vertices.push_back({at + size, {1, 1}, white});
    list.vertices.push_back({at + glm::vec2(0, size.y), {0, 1}, white});
    const auto first = static_cast<std::uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.draws.push_back({texture->textureId(), {0, 0, 0, 0}, first, 6, false});
  };
  quad({8, 8}, {32, 32});
  const PixelImage image = renderFrame();
  EXPECT_TRUE(renderer->overlay().draws.empty()) << "the overlay is cleared after drawing";
  EXPECT_TRUE(test::matchesGolden(image, "render_texture"));

  const PixelImage inside = renderer->readRenderTexture(*texture);
  ASSERT_EQ(inside.size, glm::ivec2(32, 32));
  EXPECT_GT(rgb(inside, 16, 6).r, 100) << "the box is in the upper half of the texture";
  EXPECT_GT(rgb(inside, 16, 28).g, 150) << "background below";
  // Upright in the overlay too: red above, green below.
  EXPECT_GT(rgb(image, 24, 14).r, 100);
  EXPECT_LT(rgb(image, 24, 14).g, 60);
  EXPECT_GT(rgb(image, 24, 36).g, 150);
  EXPECT_LT(brightness(rgb(image, 56, 44)), 30) << "the main camera's black background outside the quad";
}

}  // namespace
}  // namespace bl
