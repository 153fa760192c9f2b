// The renderer's behaviour on small offscreen frames: batching and instancing, quality switches, cameras' order and
// viewports, lights switched by activation, and the overlay.
#include <algorithm>
#include <string>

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

// Each test builds its scene inside a loadScene callback through these helpers, renders with
// renderFrame(), then checks both the returned pixels and renderer->stats(), which hold the
// figures of the frame just drawn.
class RendererTest : public test::GlFixture {
 protected:
  // Tagged MainCamera so that what looks for the main camera finds it. The position is set before
  // lookAt because the direction to the target depends on where the object stands. The returned
  // reference lets a test change the settings or read the matrices after the scene has loaded.
  Camera& addCamera(Scene& scene, glm::vec3 at, glm::vec3 target, CameraSettings settings = {}) {
    GameObject& object = scene.createObject("Camera");
    object.setTag("MainCamera");
    object.transform().setPosition(at);
    object.transform().lookAt(target);
    return object.addComponent<Camera>(settings);
  }
  // Returns the object rather than its Light, so that a test can switch the whole object off or
  // reach the light's settings through getComponent. The fixed slant of 50 degrees down lights the
  // ground and throws shadows to one side.
  GameObject& addSun(Scene& scene, glm::vec3 colour = glm::vec3(1.0f)) {
    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<Light>(LightSettings{.colour = colour, .intensity = 1.0f});
    return sun;
  }
  // The grey of 0.8 matters: the ambient test works out its expected pixel value from it. Being
  // static, the ground counts among the merged batches and, on a map camera, becomes part of the
  // cached image.
  void addGround(Scene& scene) {
    scene.createObject("Ground").addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = Mesh::plane({40, 40}),
                             .materials = {Material::lit(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f))},
                             .isStatic = true});
  }
};

TEST_F(RendererTest, StaticBoxesMergeAcrossMaterialsAndRepeatedPropsDrawInstanced) {
  // One mesh is shared by everything here, so the statics differ from each other only in place and
  // material, and so do the props.
  const auto box = Mesh::box({0.4f, 0.4f, 0.4f});
  const auto a = Material::lit({1, 0, 0, 1});
  const auto b = Material::lit({0, 0, 1, 1});
  const auto prop = Material::lit({1, 1, 0, 1});
  const auto otherProp = Material::lit({0, 1, 1, 1});
  loadScene("many", [&](Scene& scene) {
    addSun(scene);
    // All inside one cell of the static grid (cells start at the origin).
    addCamera(scene, {20, 12, 1}, {20, 0, 15}, {.clear = ClearMode::SolidColour});
    // Fills 20 columns by 10 rows, x from 10 to 29 and z from 10 to 19, with the two materials
    // alternating. For i = 37 the box stands at x = 17 + 10 = 27, z = 1 + 10 = 11 and takes b,
    // since 37 is odd. Moving any of them over a cell border would raise the expected batch count.
    for (int i = 0; i < 200; ++i) {
      GameObject& o = scene.createObject("Static");
      o.transform().setPosition({static_cast<float>(i % 20) + 10.0f, 0.2f, static_cast<float>(i / 20) + 10.0f});
      o.addComponent<MeshRenderer>(
          MeshRendererSettings{.mesh = box, .materials = {i % 2 == 0 ? a : b}, .isStatic = true});
    }
    // The props are not static, so they stay out of the merged batch. Half use one material and
    // half the other, yet a single instanced call is expected: a different base colour alone must
    // not split the instances.
    for (int i = 0; i < 30; ++i) {
      GameObject& o = scene.createObject("Prop");
      o.transform().setPosition({static_cast<float>(i % 10) + 15.0f, 1.0f, static_cast<float>(i / 10) * 2.0f + 12.0f});
      o.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = box, .materials = {i < 15 ? prop : otherProp}});
    }
  });
  // Counts the pixels a predicate accepts. The callers compare against loose bounds rather than
  // exact counts, so small shifts of an edge do not matter.
  const auto count = [](const PixelImage& image, auto predicate) {
    int n = 0;
    for (int y = 0; y < image.size.y; ++y) {
      for (int x = 0; x < image.size.x; ++x) n += predicate(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
  };
  // Red must exceed twice each other channel by 20, which shuts out the yellow props (red and
  // green about equal) and greys. The channels are promoted to int in the sums, so 2 * p.g + 20
  // cannot wrap at 255.
  const auto reddish = [](glm::u8vec4 p) { return p.r > 2 * p.g + 20 && p.r > 2 * p.b + 20; };
  const auto greenish = [](glm::u8vec4 p) { return p.g > 2 * p.r + 20 && p.g > 2 * p.b + 20; };
  const PixelImage before = renderFrame();
  EXPECT_EQ(renderer->stats().staticBatches, 1);
  EXPECT_EQ(renderer->stats().mainCameraDrawCalls, 2) << "one merged batch of both colours, one instanced call";
  // 200 statics and 30 props at 12 triangles a box (six faces of two) make 2760. The exact match
  // also shows that neither merging nor instancing drops or repeats a box.
  EXPECT_EQ(renderer->stats().cameras.front().triangles, 230u * 12u);
  EXPECT_GT(count(before, reddish), 20) << "each static keeps its own colour";

  // A merged material recoloured is seen at the next frame, as is a static renderer given another material.
  a->baseColour = {0, 1, 0, 1};
  const PixelImage recoloured = renderFrame();
  // No red may be left anywhere: material a was the sole red one, and a batch that kept its old
  // vertex colours would still show it.
  EXPECT_EQ(count(recoloured, reddish), 0);
  EXPECT_GT(count(recoloured, greenish), 20);
  // Changes one renderer's material, not a shared material's colour, so one box leaves the merged
  // batch and the other 199 stay in it.
  world.staticRenderers().front()->setMaterial(Material::translucent({1, 1, 1, 0.5f}));
  renderFrame();
  EXPECT_EQ(renderer->stats().staticBatches, 2) << "a transparent material draws apart";
}

TEST_F(RendererTest, AMapCameraShowsItsCachedStaticsUnderTheMovingThings) {
  // Both pointers are filled inside the callback and used after it; the scene owns what they point
  // to.
  Camera* map = nullptr;
  GameObject* mover = nullptr;
  loadScene("map", [&](Scene& scene) {
    // A map gets no shadows in the game (it is never the camera the shadow map is fitted to); here it is the only
    // camera, so the sun casts none.
    addSun(scene).getComponent<Light>()->settings().shadows = false;
    addGround(scene);
    const auto box = Mesh::box({1.0f, 1.0f, 1.0f});
    // Eight columns by five rows, x from -8 to 6 and z from -6 to 6. Every box gets a material of
    // its own, red rising from 0.2 to 0.98, so a static drawn in the wrong place or colour shows
    // up in the comparison.
    for (int i = 0; i < 40; ++i) {
      GameObject& o = scene.createObject("Static");
      o.transform().setPosition(
          {static_cast<float>(i % 8) * 2.0f - 8.0f, 0.5f, static_cast<float>(i / 8) * 3.0f - 6.0f});
      o.addComponent<MeshRenderer>(
          MeshRendererSettings{.mesh = box,
                               .materials = {Material::lit({0.2f + 0.02f * static_cast<float>(i), 0.3f, 0.6f, 1})},
                               .isStatic = true});
    }
    mover = &scene.createObject("Mover");
    mover->transform().setPosition({3, 1, 2});
    mover->addComponent<MeshRenderer>(MeshRendererSettings{.mesh = box, .materials = {Material::lit({1, 1, 0, 1})}});
    GameObject& eye = scene.createObject("Map");
    // At height 50 and pitched 90 degrees the camera looks straight down, and the ground lies 50
    // units away, well between the clip planes at 1 and 100.
    eye.transform().setPosition({0, 50, 0});
    eye.transform().setEulerAngles({90, 0, 0});
    map = &eye.addComponent<Camera>(CameraSettings{.projection = Projection::Orthographic,
                                                   .orthographicSize = 12.0f,
                                                   .nearClip = 1.0f,
                                                   .farClip = 100.0f,
                                                   .clear = ClearMode::SolidColour,
                                                   .fog = false});
  });
  const PixelImage drawn = renderFrame();
  // Kept as the cost without the cached image; the check at the end that it exceeds 2 proves that
  // the image really saves calls.
  const int drawnCalls = renderer->stats().mainCameraDrawCalls;
  map->settings().cachedStatics = true;
  // The second position is off by 1.5 and -2, so an image made for the first would show the
  // statics shifted and fail the comparison.
  for (const glm::vec3 at : {glm::vec3(0, 50, 0), glm::vec3(1.5f, 50, -2.0f)}) {
    map->transform().setPosition(at);
    // The box moves along with the camera, from (3, 1, 2) to (4.5, 1, 0), so it stays on the same
    // pixels in both rounds while the statics slide beneath it.
    mover->transform().setPosition(at + glm::vec3(3, -49, 2));
    map->settings().cachedStatics = false;
    const PixelImage reference = renderFrame();
    map->settings().cachedStatics = true;
    renderFrame();  // makes the image where needed
    // The second frame with the cache on is the one measured, since the first may also spend calls
    // on making the image.
    const PixelImage cached = renderFrame();
    EXPECT_EQ(renderer->stats().mainCameraDrawCalls, 2) << "the image and the one moving box";
    int different = 0;
    for (int y = 0; y < reference.size.y; ++y) {
      for (int x = 0; x < reference.size.x; ++x) {
        // Widened to signed ints before subtracting: in bytes, 10 - 200 would wrap to 66 instead
        // of giving a difference of 190. Alpha is left out of the maximum on the next line.
        const glm::ivec4 d = glm::abs(glm::ivec4(reference.pixel(x, y)) - glm::ivec4(cached.pixel(x, y)));
        different += std::max({d.r, d.g, d.b}) > 40 ? 1 : 0;
      }
    }
    // Up to one pixel in fifty may differ by more than 40, which leaves room for edges that fall
    // differently when the statics come from an image, but not for a misplaced box.
    EXPECT_LT(different, reference.size.x * reference.size.y / 50) << "at " << at.x << ", " << at.z;
    // The moving box shows in both, where it is now.
    EXPECT_GT(cached.pixel(kSize.x / 2 + 6, kSize.y / 2 - 4).r, 150);
  }
  EXPECT_GT(drawnCalls, 2);
  EXPECT_EQ(drawn.size, kSize);
}

// Traffic on a map: vehicles of their own meshes, turning wheels, translucent blob shadows. The map draws them in a
// call per kind of material however many there are, and they look the same over its image of the statics.
TEST_F(RendererTest, AMapCameraDrawsItsMovingThingsInACallPerMaterialKind) {
  Camera* map = nullptr;
  loadScene("traffic", [&](Scene& scene) {
    addSun(scene).getComponent<Light>()->settings().shadows = false;
    addGround(scene);
    const auto shadow = Material::translucent({0, 0, 0, 0.5f});
    const auto blob = Mesh::plane({2.4f, 4.4f});
    // Six columns by four rows, each car turned 15 degrees further than the last. Car 13 stands at
    // x = -4.5, z = 2.5, turned 195 degrees, and is 1.73 wide. Every body has its own mesh and
    // material, so merging cannot lean on either being shared.
    for (int i = 0; i < 24; ++i) {
      GameObject& car = scene.createObject("Car");
      car.transform().setPosition(
          {static_cast<float>(i % 6) * 3.0f - 7.5f, 0.6f, static_cast<float>(i / 6) * 5.0f - 7.5f});
      car.transform().setEulerAngles({0, 15.0f * static_cast<float>(i), 0});
      car.addComponent<MeshRenderer>(
          MeshRendererSettings{.mesh = Mesh::box({1.6f + 0.01f * static_cast<float>(i), 1.0f, 3.5f}),
                               .materials = {Material::lit({0.3f + 0.02f * static_cast<float>(i), 0.2f, 0.8f, 1})}});
      // A child of the car, so its local offset turns and moves with the body, and its world
      // matrix must be combined from both before it is merged.
      GameObject& wheel = scene.createObject("Wheel", &car.transform());
      wheel.transform().setLocalPosition({0.9f, -0.3f, 1.2f});
      wheel.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = Mesh::cylinder(0.35f, 0.3f),
                                                            .materials = {Material::unlit({0.1f, 0.1f, 0.1f, 1})}});
      GameObject& under = scene.createObject("Shadow", &car.transform());
      // The car's centre is at 0.6, so the blob lies at 0.05: above the ground at 0, which avoids
      // fighting over depth, and below the body's underside at 0.1.
      under.transform().setLocalPosition({0, -0.55f, 0});
      under.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = blob, .materials = {shadow}});
    }
    GameObject& eye = scene.createObject("Map");
    eye.transform().setPosition({0, 50, 0});
    eye.transform().setEulerAngles({90, 0, 0});
    map = &eye.addComponent<Camera>(CameraSettings{.projection = Projection::Orthographic,
                                                   .orthographicSize = 12.0f,
                                                   .nearClip = 1.0f,
                                                   .farClip = 100.0f,
                                                   .clear = ClearMode::SolidColour,
                                                   .fog = false});
  });
  const PixelImage reference = renderFrame();
  // Without the image: the ground, the opaque moving things merged too, the translucent shadows one by one (sorted
  // far to near with any translucent statics).
  EXPECT_EQ(renderer->stats().mainCameraDrawCalls, 1 + 2 + 24) << "the ground, the lit bodies, the unlit wheels";
  // With the statics reduced to one image, the 24 shadows no longer need sorting against them one
  // by one and share a call, so the total falls from 27 to 4.
  map->settings().cachedStatics = true;
  renderFrame();  // makes the image
  const PixelImage cached = renderFrame();
  EXPECT_EQ(renderer->stats().mainCameraDrawCalls, 4) << "the image, the lit bodies, the unlit wheels, the shadows";
  int different = 0;
  for (int y = 0; y < reference.size.y; ++y) {
    for (int x = 0; x < reference.size.x; ++x) {
      const glm::ivec4 d = glm::abs(glm::ivec4(reference.pixel(x, y)) - glm::ivec4(cached.pixel(x, y)));
      different += std::max({d.r, d.g, d.b}) > 40 ? 1 : 0;
    }
  }
  EXPECT_LT(different, reference.size.x * reference.size.y / 50);
}

TEST_F(RendererTest, QualityLevelsSwitchAtRunTime) {
  GameObject* caster = nullptr;
  loadScene("shadow", [&](Scene& scene) {
    addSun(scene);
    addGround(scene);
    addCamera(scene, {0, 6, -8}, {0, 0, 0}, {.clear = ClearMode::SolidColour});
    // A moving box 3 high centred at 1.5, so it stands on the ground and its shadow starts at its
    // foot.
    caster = &scene.createObject("Caster");
    caster->transform().setPosition({0, 1.5f, 0});
    caster->addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = Mesh::box({1.5f, 3, 1.5f}), .materials = {Material::lit(glm::vec4(1.0f))}});
  });
  // The second field is passed on as setQualityLevel's second argument: true applies even the
  // expensive changes at once, within the loaded scene.
  struct Case {
    QualityLevel level;
    bool expensiveNow;
  };
  std::vector<int> shadowDraws;
  // Filled in the order of the cases, so index 0 is Medium and index 1 is Low. Reordering the
  // cases would break the comparison after the loop.
  std::vector<long> groundBrightness;
  for (const Case c :
       {Case{QualityLevel::Medium, true}, Case{QualityLevel::Low, true}, Case{QualityLevel::High, true}}) {
    world.setQualityLevel(static_cast<int>(c.level), c.expensiveNow);
    const PixelImage image = renderFrame();
    // The level's value is the index into the table, so the table must keep the enum's order.
    // Expected figures are read from it, so tuning a level does not break this test.
    const QualitySettings& q = kQualityLevels[static_cast<std::size_t>(c.level)];
    const FrameStats& s = renderer->stats();
    EXPECT_EQ(s.worldImageSize, glm::ivec2(glm::round(glm::vec2(kSize) * q.resolutionScale))) << q.name;
    EXPECT_EQ(s.shadowMapSize, q.shadows ? q.shadowMapSize : 0) << q.name;
    EXPECT_EQ(s.shadowDrawCalls > 0, q.shadows) << q.name;
    EXPECT_EQ(s.antiAliasingSamples > 0, q.antiAliasingSamples > 0) << q.name;
    // The world is drawn straight into the window only when it needs neither scaling nor resolving
    // of samples; either one calls for an image in between.
    EXPECT_EQ(s.worldInWindow, q.resolutionScale == 1.0f && q.antiAliasingSamples == 0) << q.name;
    long sum = 0;
    // Row 0 is the top of the image, so this sums the lower half, which the downward-tilted camera
    // fills mostly with ground.
    for (int x = 0; x < kSize.x; ++x) {
      for (int y = kSize.y / 2; y < kSize.y; ++y) sum += image.pixel(x, y).r;
    }
    groundBrightness.push_back(sum);
  }
  EXPECT_LT(groundBrightness[0], groundBrightness[1]) << "a shadow darkens the ground at Medium, not at Low";

  // The menu's switch leaves the expensive change (anti-aliasing) for the next scene; the rest applies now.
  world.setQualityLevel(static_cast<int>(QualityLevel::Low), false);
  renderFrame();
  // The samples left from High, the last level of the loop, are still in use, while the shadow map
  // is already gone.
  EXPECT_GT(renderer->stats().antiAliasingSamples, 0);
  EXPECT_EQ(renderer->stats().shadowMapSize, 0);
  // Loading a scene is what lets the held-back change through, so the level is not set again here.
  loadScene("again", [&](Scene& scene) { addCamera(scene, {0, 6, -8}, {0, 0, 0}); });
  renderFrame();
  EXPECT_EQ(renderer->stats().antiAliasingSamples, 0);
}

// The merged statics draw with their light worked out on the CPU, the moving things with the shader's: a static and a
// moving box side by side must shade alike, whatever the light, the material and whether the view has shadows.
class BakedLightTest : public RendererTest {
 protected:
  // Both are null until load() runs, and each load() points them at the objects of its new scene.
  // pixelOf() needs the camera, so it must not be called before.
  Camera* camera = nullptr;
  GameObject* sun = nullptr;

  void load(glm::vec3 sunEuler, AmbientLight ambient, const std::shared_ptr<Material>& material, bool moon) {
    loadScene("two boxes", [&](Scene& scene) {
      scene.createObject("Environment")
          .addComponent<SceneEnvironment>(EnvironmentSettings{.sky = nullptr, .ambient = ambient, .fog = {}});
      sun = &scene.createObject("Sun");
      sun->transform().setEulerAngles(sunEuler);
      sun->addComponent<Light>(LightSettings{.colour = {1.0f, 0.9f, 0.8f}, .intensity = 0.8f});
      if (moon) {
        GameObject& second = scene.createObject("Moon");
        second.transform().setEulerAngles({20.0f, 70.0f, 0.0f});
        second.addComponent<Light>(LightSettings{.colour = {0.4f, 0.5f, 1.0f}, .intensity = 0.5f});
      }
      camera = &addCamera(scene, {0, 2.6f, -4.5f}, {0, 0.5f, 0},
                          {.clear = ClearMode::SolidColour, .background = {0, 0, 0, 1}});
      // The two boxes share material, size and height and stand mirrored about x = 0, where the
      // camera is, so apart from their place only isStatic tells them apart. Their tops are at y =
      // 1.2 and their front faces at z = -0.6.
      for (const bool isStatic : {true, false}) {
        GameObject& box = scene.createObject(isStatic ? "Static" : "Moving");
        box.transform().setPosition({isStatic ? -1.2f : 1.2f, 0.6f, 0.0f});
        box.addComponent<MeshRenderer>(
            MeshRendererSettings{.mesh = Mesh::box({1.2f, 1.2f, 1.2f}), .materials = {material}, .isStatic = isStatic});
      }
    });
  }
  // The window pixel a world point falls on.
  glm::ivec2 pixelOf(glm::vec3 p) const {
    const float aspect = static_cast<float>(kSize.x) / static_cast<float>(kSize.y);
    const glm::vec4 clip = camera->projectionMatrix(aspect) * camera->viewMatrix() * glm::vec4(p, 1.0f);
    // The divide needs a point in front of the camera, where w is positive. Nothing here clamps
    // the result, so callers must pass points that are in view.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to pixels: x = 0.5 lands at three quarters of the width. Y is turned over because
    // rows count down from the top, so y = 1 gives row 0 and y = -1 the row just past the last.
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize.x), static_cast<int>((0.5f - ndc.y * 0.5f) * kSize.y)};
  }
  // The static box's top and front faces against the moving one's, mirrored across the view.
  void expectAlike(const PixelImage& image, const std::string& what) {
    // The middles of the moving box's top and front faces; negating x gives the same spots on the
    // static one. Sampling mid-face keeps edges out of it.
    for (const glm::vec3 face : {glm::vec3(1.2f, 1.2f, 0.0f), glm::vec3(1.2f, 0.6f, -0.6f)}) {
      const glm::ivec2 moving = pixelOf(face);
      const glm::ivec2 still = pixelOf({-face.x, face.y, face.z});
      const glm::ivec3 a(glm::ivec4(image.pixel(still.x, still.y)));
      const glm::ivec3 b(glm::ivec4(image.pixel(moving.x, moving.y)));
      // The background is black, so without this check two samples that both missed their boxes
      // would agree and pass.
      EXPECT_GT(b.r + b.g + b.b, 30) << what << ": the face is in view";
      // Up to 2 steps of 255 are allowed for rounding, as the two boxes' light is computed by
      // different routes.
      const glm::ivec3 d = glm::abs(a - b);
      EXPECT_LE(std::max({d.r, d.g, d.b}), 2) << what << ", face at y " << face.y << ": static " << a.r << " " << a.g
                                              << " " << a.b << ", moving " << b.r << " " << b.g << " " << b.b;
    }
  }
};

TEST_F(BakedLightTest, AStaticAndAMovingBoxShadeAlike) {
  // Flat ambient fills in just the first colour; the gradient below uses all three, so there the
  // light depends on which way a face points.
  const AmbientLight flat{AmbientMode::Flat, glm::vec3(0.3f), {}, {}};
  const AmbientLight gradient{AmbientMode::Gradient, {0.5f, 0.6f, 0.8f}, {0.3f, 0.3f, 0.25f}, {0.1f, 0.05f, 0.0f}};
  struct Case {
    const char* what;
    glm::vec3 sunEuler;
    AmbientLight ambient;
    std::shared_ptr<Material> material;
    bool moon;
    QualityLevel quality;
  };
  // In the first two cases the sun shines 80 degrees down and towards the camera, so the front
  // faces, which look to -z, have a cosine of about -0.17 to it: just turned away. The pair
  // differs in quality alone, which checks that CPU and shader agree on such faces with shadows
  // and without.
  const Case cases[] = {
      {"sun high beyond the boxes, their front faces barely turned from it",
       {80, 180, 0},
       flat,
       Material::lit({0.9f, 0.6f, 0.2f, 1}),
       false,
       QualityLevel::Medium},
      {"the same without shadows (the sun's wrap reaches them)",
       {80, 180, 0},
       flat,
       Material::lit({0.9f, 0.6f, 0.2f, 1}),
       false,
       QualityLevel::Low},
      {"sun behind the camera", {50, 0, 0}, flat, Material::lit({0.9f, 0.6f, 0.2f, 1}), false, QualityLevel::Medium},
      {"sun in front, gradient ambient, a second light, glowing",
       {35, 180, 0},
       gradient,
       Material::emissive({0.3f, 0.5f, 0.7f, 1}, {0.2f, 0.1f, 0.0f}),
       true,
       QualityLevel::High},
      {"unlit", {50, 0, 0}, gradient, Material::unlit({0.2f, 0.8f, 0.4f, 1}), true, QualityLevel::Medium},
  };
  for (const Case& c : cases) {
    // Set before the load, so that even a change held back for the next scene is in force when the
    // frame is drawn.
    world.setQualityLevel(static_cast<int>(c.quality));
    load(c.sunEuler, c.ambient, c.material, c.moon);
    const PixelImage image = renderFrame();
    EXPECT_EQ(renderer->stats().staticBatchesRelit, 1) << c.what << ": the batch is lit as it is made";
    expectAlike(image, c.what);
  }
}

// A light that changes and holds is worked out again once, a frame later (the frame between is lit by the shader);
// one that changes every frame is left to the shader.
TEST_F(BakedLightTest, TheStaticsLightFollowsTheScenesWithoutWorkingItOutEachFrame) {
  load({50, 30, 0}, {AmbientMode::Flat, glm::vec3(0.3f), {}, {}}, Material::lit({0.8f, 0.8f, 0.8f, 1}), false);
  const PixelImage before = renderFrame();
  // An ASSERT, because the counts that follow mean nothing unless the batch was lit on its first
  // frame.
  ASSERT_EQ(renderer->stats().staticBatchesRelit, 1);
  // The comma operator runs renderFrame() first and then reads the counter, so the figure belongs
  // to the new frame.
  EXPECT_EQ((renderFrame(), renderer->stats().staticBatchesRelit), 0) << "a steady light is not worked out again";

  sun->getComponent<Light>()->settings().colour = {1.0f, 0.3f, 0.2f};
  // The first frame after the change: the stored light no longer fits, but nothing is worked out
  // yet, and the static must already look right by way of the shader.
  const PixelImage changed = renderFrame();
  EXPECT_EQ(renderer->stats().staticBatchesRelit, 0);
  expectAlike(changed, "the frame the light changed");
  const glm::ivec2 top = pixelOf({-1.2f, 1.2f, 0.0f});
  // The light's green drops from 0.9 to 0.3, so the static's top must lose clearly more than 30.
  // Comparing the boxes with each other would not show this if both had kept the old light.
  EXPECT_GT(before.pixel(top.x, top.y).g, changed.pixel(top.x, top.y).g + 30) << "the static box shows the new light";
  // The light is now the same for a second frame, which is what sets off the single recalculation.
  const PixelImage held = renderFrame();
  EXPECT_EQ(renderer->stats().staticBatchesRelit, 1);
  expectAlike(held, "the frame it was worked out again");
  EXPECT_EQ((renderFrame(), renderer->stats().staticBatchesRelit), 0);

  int relit = 0;
  for (int frame = 0; frame < 4; ++frame) {
    // Frame 0 sets the 50 degrees the sun already has; the turn starts at frame 1 with 55 and
    // reaches 65. No two frames in a row hold a new angle, so the light is never worked out again
    // and the sum stays 0.
    sun->transform().setEulerAngles({50.0f + 5.0f * static_cast<float>(frame), 30.0f, 0.0f});
    const PixelImage turning = renderFrame();
    relit += renderer->stats().staticBatchesRelit;
    expectAlike(turning, "a turning sun, frame " + std::to_string(frame));
  }
  EXPECT_EQ(relit, 0);
}

// The shadow map draws what can throw a visible shadow: not the marks lying on other surfaces, nor flat ground; a
// one-sided sheet the sun sees still casts.
TEST_F(RendererTest, TheShadowMapLeavesOutMarksAndFlatGround) {
  Camera* view = nullptr;
  loadScene("casters", [&](Scene& scene) {
    // Built by hand rather than with addSun, because the shadows have to fall straight below their
    // casters for the sample points further down to hold.
    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
    sun.addComponent<Light>(LightSettings{.colour = glm::vec3(1.0f), .intensity = 1.0f});
    view = &addCamera(scene, {0, 7, -6}, {0, 0, 0}, {.clear = ClearMode::SolidColour});
    addGround(scene);
    // Builds a static object, unrotated unless told otherwise. The pointers come in by value and
    // are moved on, so a caller can go on using its own copy.
    const auto statik = [&](const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material,
                            glm::vec3 at, glm::vec3 euler = glm::vec3(0.0f)) {
      GameObject& o = scene.createObject(name);
      o.transform().setPosition(at);
      o.transform().setEulerAngles(euler);
      o.addComponent<MeshRenderer>(
          MeshRendererSettings{.mesh = std::move(mesh), .materials = {std::move(material)}, .isStatic = true});
    };
    auto paint = Material::lit({1, 1, 1, 1});
    // The depth offset is what makes this a mark lying on another surface. The box is 0.5 high
    // against the kerb's 0.2, so its height cannot be the reason it is left out.
    paint->depthOffset = 1;
    statik("Marking", Mesh::box({6, 0.5f, 0.5f}), paint, {0, 0.01f, -3});  // tall enough, but a mark
    statik("Kerb", Mesh::box({6, 0.2f, 0.4f}), Material::lit({0.7f, 0.7f, 0.7f, 1}), {0, 0.1f, 3});
    // A one-sided sheet high above the ground, tilted towards the sun: it casts.
    statik("Sheet", Mesh::plane({2, 2}), Material::lit({0.5f, 0.5f, 0.9f, 1}), {-2.5f, 2.5f, 0}, {30, 0, 0});
  });
  const PixelImage image = renderFrame();
  // Taken from the mesh's own indices, three to a triangle, so the check holds however finely a
  // plane is divided.
  const std::uint64_t sheetTriangles = Mesh::plane({2, 2})->indices().size() / 3;
  EXPECT_EQ(renderer->stats().shadowTriangles, sheetTriangles) << "only the sheet casts";

  const float aspect = static_cast<float>(kSize.x) / static_cast<float>(kSize.y);
  // The same projection as BakedLightTest::pixelOf, with the colour read straight from the image.
  const auto pixel = [&](glm::vec3 p) {
    const glm::vec4 clip = view->projectionMatrix(aspect) * view->viewMatrix() * glm::vec4(p, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec4(image.pixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize.x),
                                  static_cast<int>((0.5f - ndc.y * 0.5f) * kSize.y)));
  };
  // Tilted by 30 degrees, the sheet covers z from about -0.87 to 0.87 and x from -3.5 to -1.5, and
  // the sun is overhead, so (-2.5, 0, 0.3) is in shadow. Its mirror point at x = 2.5 is open
  // ground, clear of the kerb and the marking.
  EXPECT_GT(pixel({2.5f, 0, 0.3f}).g, pixel({-2.5f, 0, 0.3f}).g + 40) << "the ground under the sheet is in its shadow";
}

TEST_F(RendererTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  loadScene("split", [&](Scene& scene) {
    addSun(scene);
    // The full view draws after the corner view by depth, so the corner view must be on top: give it a higher depth.
    addCamera(scene, {0, 0, -5}, {0, 0, 0}, {.depth = 0, .clear = ClearMode::SolidColour, .background = {1, 0, 0, 1}});
    // The viewport is in fractions of the window from its top-left corner: offset (0.5, 0) and
    // size (0.5, 0.5) give the top-right quarter. The scene has nothing to draw, so each view
    // shows its plain background.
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

  // The corner camera was made second, so it is at the back of the list. With -1 against 0 it
  // draws first, and the full view's clear then paints over it.
  world.cameras().back()->settings().depth = -1;  // now drawn first, and covered
  const PixelImage covered = renderFrame();
  EXPECT_GT(covered.pixel(56, 6).r, 200);

  // Relies on the list keeping the order of creation despite the changed depth: the front is still
  // the full view, and disabling it uncovers the blue corner.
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
  // The object is switched off, not the Light component, so this also checks that a light obeys
  // its object's state.
  sun->setActive(false);
  const int dark = renderFrame().pixel(32, 40).g;
  EXPECT_GT(lit, dark + 60);
  // 0.2 * 0.8 * 255 is 40.8, so values from 35 to 46 pass, and the lit ground must come out more
  // than 60 above that.
  EXPECT_NEAR(dark, 0.2 * 0.8 * 255, 6) << "ambient times the ground's colour";
}

TEST_F(RendererTest, ACamerasSkyboxOverridesTheScenesSky) {
  loadScene("skies", [&](Scene& scene) {
    scene.createObject("Environment")
        .addComponent<SceneEnvironment>(EnvironmentSettings{.sky = Material::sky(SkyGradient::day())});
    // Both cameras stand at the same point and look the same way, one in each half of the window,
    // so the sky is the one thing that can differ between them. This one has no Skybox and falls
    // back on the scene's.
    addCamera(scene, {0, 1, 0}, {0, 1.5f, 10}, {.viewport = {{0.0f, 0.0f}, {0.5f, 1.0f}}});
    GameObject& right = scene.createObject("Night Camera");
    right.transform().setPosition({0, 1, 0});
    right.transform().lookAt({0, 1.5f, 10});
    right.addComponent<Camera>(CameraSettings{.viewport = {{0.5f, 0.0f}, {0.5f, 1.0f}}});
    right.addComponent<Skybox>(Material::sky(SkyGradient::night()));
  });
  const PixelImage image = renderFrame();
  const glm::ivec4 day(image.pixel(16, 4));
  // Column 48 lies in the right half and row 4 near the top, where the slightly raised view shows
  // sky.
  const glm::ivec4 night(image.pixel(48, 4));
  EXPECT_GT(day.b, 150);
  EXPECT_LT(night.r + night.g + night.b, (day.r + day.g + day.b) / 3);
}

TEST_F(RendererTest, RainFallsAroundTheMainCameraWhereverItsObjectIs) {
  GameObject* camera = nullptr;
  loadScene("rain", [&](Scene& scene) {
    // Never turned, so it faces along +z, and the rain's own object stays at its default place,
    // hundreds of units away. Rain that followed its object would fail the distance check.
    camera = &scene.createObject("Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({500, 2, 300});
    camera->addComponent<Camera>();
    scene.createObject("Rain").addComponent<ParticleSystem>(ParticleSettings::rain());
  });
  runFor(0.5);
  const ParticleSystem* rain = world.particleSystems().front().get();
  // An ASSERT, since the loop below would pass without checking anything if no drops had been
  // made.
  ASSERT_GT(rain->particles().size(), 100u);
  for (const Particle& p : rain->particles()) {
    // Measured on the ground plane, leaving height out, from a point 6 units ahead of the camera:
    // z = 306 for a camera at 300.
    EXPECT_LT(glm::length(glm::vec2(p.position.x, p.position.z) - glm::vec2(500, 306)), 40.0f);
  }
}

TEST_F(RendererTest, OverlayTexturesAreDrawnWithTheirClipAndCoverage) {
  loadScene("overlay", [&](Scene& scene) {
    addCamera(scene, {0, 0, -5}, {0, 0, 0}, {.clear = ClearMode::SolidColour, .background = {0, 0, 0, 1}});
  });
  // Four bytes a texel, top row first: red, green, then blue, white. Each corner has its own
  // colour, so a flipped or mirrored texture is caught.
  const std::uint8_t checker[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const TextureId rgba = renderer->createTexture(2, 2, 4, checker, false);
  // One byte a texel: nothing on the left, full on the right. It is coverage, so the colour comes
  // from the quad's vertices.
  const std::uint8_t coverage[] = {0, 255};
  const TextureId glyph = renderer->createTexture(2, 1, 1, coverage, false);
  EXPECT_NE(rgba, glyph);

  OverlayList& list = renderer->overlay();
  const auto quad = [&](glm::vec2 at, glm::vec2 size, glm::u8vec4 colour, TextureId texture, glm::ivec4 clip,
                        bool alpha) {
    // Indices count from the start of the whole list, so the vertex count is taken before the four
    // corners are added. For the second quad base is 4 and first is 6, giving indices 4, 5, 6, 4,
    // 6, 7.
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.push_back({at, {0, 0}, colour});
    list.vertices.push_back({at + glm::vec2(size.x, 0), {1, 0}, colour});
    list.vertices.push_back({at + size, {1, 1}, colour});
    list.vertices.push_back({at + glm::vec2(0, size.y), {0, 1}, colour});
    const auto first = static_cast<std::uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.draws.push_back({texture, clip, first, 6, alpha});
  };
  // An all-zero clip means no clipping. At 16 pixels across, each texel covers 8, so pixel (3, 3)
  // falls in the first and (12, 3) in its right-hand neighbour.
  quad({0, 0}, {16, 16}, glm::u8vec4(255), rgba, {0, 0, 0, 0}, false);
  // Spans columns 32 to 63, with the change of coverage at 48; the samples at 36 and 60 stay well
  // away from it, so smoothing between the texels does not matter.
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

  // Released after the frame that draws with them, since the overlay's draws refer to textures by
  // id.
  renderer->destroyTexture(rgba);
  renderer->destroyTexture(glyph);
}

}  // namespace
}  // namespace bl
