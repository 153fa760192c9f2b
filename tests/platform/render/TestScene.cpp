/*
 * Builds a small street scene and the components that move parts of it. buildTestScene makes one
 * set of materials and meshes, then sets up sky, sun and camera, lays out the static street
 * through place and its helpers, and adds the moving bus and a dust emitter last. The pieces share
 * materials by pointer, so a setting on one material reaches every piece that uses it. Motion is
 * computed from the engine's clock each frame and not accumulated, so a given time gives the same
 * pose at any frame rate.
 */
#include "tests/platform/render/TestScene.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneEnvironment.h"

namespace bl::test {

namespace {

using MaterialPtr = std::shared_ptr<Material>;
using MeshPtr = std::shared_ptr<const Mesh>;

glm::vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Made afresh for each build and gone when the build returns, so the scene depends on the shared
// pointers handed to its components.
struct Palette {
  MaterialPtr verge = Material::lit(rgb(0.45f, 0.68f, 0.34f), "verge");
  MaterialPtr asphalt = Material::lit(rgb(0.23f, 0.24f, 0.27f), "asphalt");
  MaterialPtr paint = Material::lit(rgb(0.96f, 0.96f, 0.93f), "paint");
  MaterialPtr kerb = Material::lit(rgb(0.78f, 0.77f, 0.73f), "kerb");
  MaterialPtr pavement = Material::lit(rgb(0.84f, 0.80f, 0.72f), "pavement");
  MaterialPtr window = Material::lit(rgb(0.30f, 0.42f, 0.56f), "window");
  MaterialPtr roof = Material::lit(rgb(0.55f, 0.36f, 0.32f), "roof");
  MaterialPtr leaves = Material::lit(rgb(0.30f, 0.58f, 0.30f), "leaves");
  MaterialPtr leavesLight = Material::lit(rgb(0.46f, 0.70f, 0.32f), "leaves light");
  MaterialPtr trunk = Material::lit(rgb(0.46f, 0.33f, 0.23f), "trunk");
  MaterialPtr pole = Material::lit(rgb(0.32f, 0.34f, 0.38f), "pole");
  MaterialPtr lamp = Material::emissive(rgb(1.0f, 0.95f, 0.8f), {0.55f, 0.48f, 0.3f}, "lamp");
  MaterialPtr busPaint = Material::lit(rgb(0.98f, 0.76f, 0.10f), "bus yellow");
  MaterialPtr busGlass = Material::lit(rgb(0.16f, 0.22f, 0.30f), "bus glass");
  MaterialPtr tyre = Material::lit(rgb(0.12f, 0.12f, 0.13f), "tyre");
  MaterialPtr lights = Material::emissive(rgb(1.0f, 0.9f, 0.7f), {0.6f, 0.5f, 0.3f}, "headlights");
  MaterialPtr bay = Material::translucent({0.25f, 0.85f, 0.45f, 0.45f}, "bay");
  MaterialPtr bayEdge = Material::unlit(rgb(0.85f, 1.0f, 0.88f), "bay edge");
  // Buildings pick from this list by counter modulo its size, so it must not become empty.
  std::vector<MaterialPtr> walls = {Material::lit(rgb(0.97f, 0.80f, 0.63f)), Material::lit(rgb(0.70f, 0.84f, 0.92f)),
                                    Material::lit(rgb(0.96f, 0.89f, 0.60f)), Material::lit(rgb(0.89f, 0.74f, 0.82f)),
                                    Material::lit(rgb(0.76f, 0.89f, 0.74f))};
};

// Shapes of unit size, so the scale given to place reads directly as a size in metres.
struct Shapes {
  MeshPtr box = Mesh::box();
  MeshPtr plane = Mesh::plane();
  MeshPtr cylinder = Mesh::cylinder(0.5f, 1.0f, 10);
  MeshPtr wheel = Mesh::cylinder(0.5f, 1.0f, 14);
  MeshPtr cone = Mesh::cone(0.5f, 1.0f, 8);
  MeshPtr sphere = Mesh::sphere(0.5f, 10, 6);
};

// The position is relative to the parent, or to the world when there is none. Pieces are static by
// default, so anything that moves must pass false. The object is returned so that a caller can tag
// or turn it.
GameObject& place(Scene& scene, const char* name, const MeshPtr& mesh, const MaterialPtr& material, glm::vec3 position,
                  glm::vec3 scale, bool isStatic = true, Transform* parent = nullptr) {
  GameObject& object = scene.createObject(name, parent);
  object.transform().setLocalPosition(position);
  object.transform().setLocalScale(scale);
  object.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = mesh, .materials = {material}, .isStatic = isStatic});
  return object;
}

// A block with rows of windows: one mesh, two submeshes (walls and glass).
MeshPtr buildingMesh(const Mesh& box, glm::vec3 size, int floors) {
  MeshBuilder builder;
  // The scale applies first and the shift second: the centred box is raised by half its height, so
  // the building's origin lies at its foot.
  builder.add(box, glm::scale(glm::translate(glm::mat4(1.0f), {0, size.y * 0.5f, 0}), size), 0);
  // About one column per 3 m: a width of 10 gives 3. The minimum of 1 keeps a narrow building from
  // dividing by zero below.
  const int columns = std::max(1, static_cast<int>(size.x / 3.0f));
  for (int f = 0; f < floors; ++f) {
    // For a height of 9 and 2 floors the rows lie at 2.0 and 2.0 + 6.5 / 2 = 5.25.
    const float y = 2.0f + static_cast<float>(f) * (size.y - 2.5f) / static_cast<float>(std::max(floors, 1));
    for (int c = 0; c < columns; ++c) {
      // Centres each window in its share of the width: 10 m and 3 columns give about -3.33, 0 and
      // 3.33.
      const float x = -size.x * 0.5f + (static_cast<float>(c) + 0.5f) * size.x / static_cast<float>(columns);
      for (const float side : {-1.0f, 1.0f}) {
        // The pane is 0.1 thick and centred 0.03 outside the wall, so it stands out by 0.08 and
        // its back is sunk by 0.02. No pane face lies in the plane of the wall.
        const glm::mat4 t =
            glm::scale(glm::translate(glm::mat4(1.0f), {x, y, side * (size.z * 0.5f + 0.03f)}), {1.3f, 1.5f, 0.1f});
        builder.add(box, t, 1);
      }
    }
  }
  return builder.build();
}

// Parts scale with the height. The trunk ends at 0.4 of it and the round crown starts at 0.62 -
// 0.275 = 0.345, so the two overlap without a gap.
void tree(Scene& scene, const Palette& p, const Shapes& s, glm::vec3 at, float height, bool round) {
  GameObject& root = scene.createObject("Tree");
  root.transform().setLocalPosition(at);
  place(scene, "Trunk", s.cylinder, p.trunk, {0, height * 0.2f, 0}, {0.35f, height * 0.4f, 0.35f}, true,
        &root.transform());
  if (round) {
    place(scene, "Crown", s.sphere, p.leavesLight, {0, height * 0.62f, 0}, glm::vec3(height * 0.55f), true,
          &root.transform());
  } else {
    place(scene, "Crown", s.cone, p.leaves, {0, height * 0.62f, 0}, {height * 0.5f, height * 0.75f, height * 0.5f},
          true, &root.transform());
  }
}

// armSide is the sign of x the arm points to. At x 5.9 with -1 the light hangs at x 4.75.
void streetLamp(Scene& scene, const Palette& p, const Shapes& s, glm::vec3 at, float armSide) {
  GameObject& root = scene.createObject("Lamp");
  root.transform().setLocalPosition(at);
  place(scene, "Pole", s.cylinder, p.pole, {0, 2.5f, 0}, {0.16f, 5.0f, 0.16f}, true, &root.transform());
  place(scene, "Arm", s.box, p.pole, {armSide * 0.6f, 4.95f, 0}, {1.3f, 0.1f, 0.12f}, true, &root.transform());
  place(scene, "Light", s.box, p.lamp, {armSide * 1.15f, 4.85f, 0}, {0.5f, 0.14f, 0.3f}, true, &root.transform());
}

// Drives the bus up and down the road and turns its wheels.
class TestBusDriver final : public Component {
 public:
  void onUpdate() override {
    const float t = static_cast<float>(time().time());
    // Runs from z -22 to 58 at 6 m/s, then jumps back to the start, about every 13.3 seconds.
    const float z = -22.0f + std::fmod(t * 6.0f, 80.0f);
    transform().setLocalPosition({-1.9f, 0.0f, z});
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
      Transform& child = transform().child(i);
      if (child.gameObject().compareTag("Wheel")) {
        // Rolling angle is distance over radius, turned into degrees: after one second 6 / 0.5 =
        // 12 radians, about 688 degrees. The call replaces all three angles, so the 90 that lays
        // the wheel on its side has to be repeated.
        child.setLocalEulerAngles({t * 6.0f / 0.5f * 57.2958f, 0.0f, 90.0f});
      }
    }
  }
};

// Turns the sky one degree per second, as the menus do.
class TestSkySpinner final : public Component {
 public:
  explicit TestSkySpinner(MaterialPtr sky) : sky_(std::move(sky)) {}
  // Writes to the same material object the environment was given, which is how the turn reaches
  // the sky.
  void onUpdate() override { sky_->setFloat("_Rotation", static_cast<float>(time().time())); }

 private:
  MaterialPtr sky_;
};

// A slow sway of the camera over the street, looking up the road to the junction.
class TestCameraSway final : public Component {
 public:
  void onLateUpdate() override {
    // Unscaled time keeps the camera swaying when game time is slowed or stopped.
    const float t = static_cast<float>(time().unscaledTime());
    // x swings between 3 and 6 in about 25 seconds. The position is set before lookAt, which aims
    // from where the camera stands.
    transform().setPosition({4.5f + 1.5f * std::sin(t * 0.25f), 6.0f, -26.0f});
    transform().lookAt({-1.0f, 1.0f, 16.0f});
  }
};

// Every part is a child of the bus and non-static, because the driver moves the root each frame.
// Glass, bumper and headlights stand out from the body by a few centimetres, so their faces do not
// coincide with it.
void buildBus(Scene& scene, const Palette& p, const Shapes& s) {
  GameObject& bus = scene.createObject("Bus");
  bus.addComponent<TestBusDriver>();
  Transform* root = &bus.transform();
  place(scene, "Body", s.box, p.busPaint, {0, 1.75f, 0}, {2.5f, 2.6f, 11.0f}, false, root);
  place(scene, "Roof", s.box, p.busPaint, {0, 3.12f, 0}, {2.3f, 0.16f, 10.6f}, false, root);
  place(scene, "Windows", s.box, p.busGlass, {0, 2.3f, -0.4f}, {2.56f, 0.9f, 8.8f}, false, root);
  place(scene, "Windscreen", s.box, p.busGlass, {0, 2.15f, 5.46f}, {2.2f, 1.3f, 0.12f}, false, root);
  place(scene, "Bumper", s.box, p.tyre, {0, 0.55f, 5.52f}, {2.52f, 0.3f, 0.12f}, false, root);
  for (const float x : {-0.85f, 0.85f}) {
    place(scene, "Headlight", s.box, p.lights, {x, 0.95f, 5.52f}, {0.4f, 0.22f, 0.08f}, false, root);
  }
  for (const float z : {-3.6f, 3.6f}) {
    for (const float x : {-1.2f, 1.2f}) {
      // Wheels must be direct children with this tag, since the driver looks no deeper. The scale
      // gives a diameter of 1 and a width of 0.36, and the centre at 0.5 puts the tyre on the
      // ground.
      GameObject& wheel = place(scene, "Wheel", s.wheel, p.tyre, {x, 0.5f, z}, {1.0f, 0.36f, 1.0f}, false, root);
      wheel.setTag("Wheel");
      wheel.transform().setLocalEulerAngles({0, 0, 90});
    }
  }
}

}  // namespace

Status buildTestScene(Scene& scene) {
  const Palette p;
  const Shapes s;

  auto sky = Material::sky(SkyGradient::day(), "day sky");
  GameObject& environment = scene.createObject("Environment");
  environment.addComponent<SceneEnvironment>(EnvironmentSettings{
      .sky = sky,
      .ambient = {AmbientMode::Gradient, {0.64f, 0.70f, 0.80f}, {0.58f, 0.57f, 0.54f}, {0.38f, 0.36f, 0.32f}},
      .fog = {.enabled = true, .colour = {0.84f, 0.90f, 0.96f}, .startMeters = 70.0f, .endMeters = 320.0f}});
  environment.addComponent<TestSkySpinner>(sky);

  GameObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({48.0f, -32.0f, 0.0f});
  sun.addComponent<Light>(LightSettings{.colour = {1.0f, 0.95f, 0.85f}, .intensity = 0.62f});

  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.addComponent<Camera>(CameraSettings{.fieldOfViewDegrees = 55.0f, .nearClip = 0.3f, .farClip = 600.0f});
  camera.addComponent<TestCameraSway>();

  // Ground, road along Z, a side street along X.
  place(scene, "Ground", s.plane, p.verge, {0, 0, 0}, {1200.0f, 1.0f, 1200.0f});
  // Marks lie a centimetre above what they mark and are pulled forward in depth as well, so they never fight it.
  place(scene, "Road", s.plane, p.asphalt, {0, 0.01f, 0}, {8.0f, 1.0f, 400.0f});
  // Reaches from x -124 to -4, where it meets the left edge of the 8 m wide main road, and covers
  // z 10 to 18.
  place(scene, "Side Road", s.plane, p.asphalt, {-64.0f, 0.01f, 14.0f}, {120.0f, 1.0f, 8.0f});
  // Set once on the shared materials, so it also holds for the road pieces placed above. The bay
  // and its edges overlap at the same height, and their different offsets keep them apart.
  p.asphalt->depthOffset = 1;
  p.paint->depthOffset = 2;
  p.bay->depthOffset = 3;
  p.bayEdge->depthOffset = 2;
  for (int i = -20; i < 20; ++i) {
    const float z = static_cast<float>(i) * 9.0f;
    // Leaves out the marks at z 9 and 18.
    if (z > 6.0f && z < 22.0f) continue;  // the junction
    place(scene, "Lane Mark", s.plane, p.paint, {0, 0.02f, z}, {0.18f, 1.0f, 3.5f});
  }
  // Zebra crossing in front of the junction.
  for (int i = 0; i < 6; ++i) {
    place(scene, "Zebra", s.plane, p.paint, {-3.1f + static_cast<float>(i) * 1.25f, 0.02f, 3.0f}, {0.6f, 1.0f, 3.2f});
  }
  // Kerbs and pavements on both sides, broken by the side street on the left.
  for (const float side : {-1.0f, 1.0f}) {
    // The kerb covers 4.0 to 4.3 from the middle and the pavement 4.3 to 7.3, so road, kerb and
    // pavement meet without gaps. On the left the pieces end at z 0 and resume at 18, leaving the
    // side street open.
    const float x = side * 4.15f;
    if (side < 0.0f) {
      place(scene, "Kerb", s.box, p.kerb, {x, 0.1f, -95.0f}, {0.3f, 0.2f, 190.0f});
      place(scene, "Kerb", s.box, p.kerb, {x, 0.1f, 109.0f}, {0.3f, 0.2f, 182.0f});
      place(scene, "Pavement", s.box, p.pavement, {x - 1.65f, 0.08f, -95.0f}, {3.0f, 0.16f, 190.0f});
      place(scene, "Pavement", s.box, p.pavement, {x - 1.65f, 0.08f, 109.0f}, {3.0f, 0.16f, 182.0f});
    } else {
      place(scene, "Kerb", s.box, p.kerb, {x, 0.1f, 0.0f}, {0.3f, 0.2f, 400.0f});
      place(scene, "Pavement", s.box, p.pavement, {x + 1.65f, 0.08f, 0.0f}, {3.0f, 0.16f, 400.0f});
    }
  }

  // Buildings in pastel blocks with rows of windows.
  struct Block {
    glm::vec3 at;
    glm::vec3 size;
    int floors;
  };
  const Block blocks[] = {{{15.0f, 0, -14.0f}, {10, 9, 12}, 2},   {{16.0f, 0, 4.0f}, {12, 14, 10}, 3},
                          {{14.0f, 0, 22.0f}, {8, 7, 12}, 2},     {{17.0f, 0, 42.0f}, {14, 18, 12}, 4},
                          {{-18.0f, 0, -6.0f}, {11, 11, 14}, 3},  {{-16.0f, 0, 36.0f}, {9, 8, 12}, 2},
                          {{-18.0f, 0, -30.0f}, {12, 16, 12}, 4}, {{15.0f, 0, -36.0f}, {9, 6, 10}, 1},
                          {{-26.0f, 0, 60.0f}, {14, 22, 14}, 5},  {{28.0f, 0, 70.0f}, {12, 12, 12}, 3}};
  int n = 0;
  for (const Block& b : blocks) {
    GameObject& building = scene.createObject("Building");
    building.transform().setLocalPosition(b.at);
    // Windows are only on the mesh's two z sides, so a quarter turn makes them face the road.
    building.transform().setLocalEulerAngles({0, 90.0f, 0});
    // The materials go by submesh: walls first, windows second, matching the numbers in
    // buildingMesh.
    building.addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = buildingMesh(*s.box, b.size, b.floors),
                             .materials = {p.walls[static_cast<std::size_t>(n++) % p.walls.size()], p.window},
                             .isStatic = true});
    // The roof is not turned with the building, so x and z are swapped by hand. A 10 x 9 x 12
    // block gets a roof 12.4 wide and 10.4 deep, centred at 9.2 so that it rests on the top at
    // 9.0.
    place(scene, "Roof", s.box, p.roof, {b.at.x, b.size.y + 0.2f, b.at.z}, {b.size.z + 0.4f, 0.4f, b.size.x + 0.4f});
  }

  // Trees along the verges and lamps along the road.
  for (int i = 0; i < 14; ++i) {
    const float z = -60.0f + static_cast<float>(i) * 11.0f;
    // Tests the row's z before the offsets below, so only the row at 17 is left out. The row at 6
    // stays, with its trees at 9 and 4.
    if (z > 6.0f && z < 22.0f) continue;
    // Heights cycle through 4.5, 5.3 and 6.1 here. The opposite parity on the other side pairs a
    // round crown with a cone in each row.
    tree(scene, p, s, {8.0f, 0, z + 3.0f}, 4.5f + static_cast<float>(i % 3) * 0.8f, i % 2 == 0);
    tree(scene, p, s, {-8.0f, 0, z - 2.0f}, 5.0f + static_cast<float>((i + 1) % 3) * 0.7f, i % 2 == 1);
  }
  for (int i = 0; i < 8; ++i) {
    const float z = -50.0f + static_cast<float>(i) * 18.0f;
    streetLamp(scene, p, s, {5.9f, 0, z}, -1.0f);
  }

  // A bus bay: translucent pad with an outline.
  place(scene, "Bay", s.plane, p.bay, {2.0f, 0.03f, 30.0f}, {3.2f, 1.0f, 12.0f});
  for (const float x : {0.45f, 3.55f})
    place(scene, "Bay Edge", s.plane, p.bayEdge, {x, 0.03f, 30.0f}, {0.12f, 1.0f, 12.0f});
  for (const float z : {24.0f, 36.0f})
    place(scene, "Bay Edge", s.plane, p.bayEdge, {2.0f, 0.03f, z}, {3.2f, 1.0f, 0.12f});

  // Added apart from the street because nothing of it may be static.
  buildBus(scene, p, s);

  GameObject& dust = scene.createObject("Dust");
  dust.transform().setLocalPosition({-8.0f, 0.2f, 10.0f});
  dust.addComponent<ParticleSystem>(ParticleSettings::dust());
  return {};
}

}  // namespace bl::test
