// The menu's 3D world. Sections: materials and shapes / the street / the camera and its cuts / the showroom.

#include "content/menu/MenuWorld.h"

#include <array>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/menu/ShowroomVehicles.h"
#include "content/vehicles/VehicleCatalogue.h"
#include "menus/CutsceneTweener.h"
#include "menus/HudRotateCoin.h"
#include "menus/PathTweener.h"
#include "menus/TweenManager3D.h"
#include "menus/rotateIt.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneEnvironment.h"
#include "vehicle/RotateCar.h"
#include "vehicle/StatesHandler.h"

namespace bl::content::menu {

namespace {

using MaterialPtr = std::shared_ptr<Material>;
using MeshPtr = std::shared_ptr<const Mesh>;

// ---- materials and shapes

struct Look {
  // The shapes are one unit across (radius 0.5, height 1), so the scale given to a part reads
  // directly as its full width, height and depth.
  MeshPtr box = Mesh::box();
  MeshPtr cylinder = Mesh::cylinder(0.5f, 1.0f, 12);
  MeshPtr cone = Mesh::cone(0.5f, 1.0f, 10);
  MeshPtr sphere = Mesh::sphere(0.5f, 12, 8);
  MaterialPtr grass = Material::lit({0.42f, 0.68f, 0.36f, 1}, "menu grass");
  MaterialPtr asphalt = Material::lit({0.20f, 0.21f, 0.24f, 1}, "menu asphalt");
  MaterialPtr paving = Material::lit({0.74f, 0.72f, 0.68f, 1}, "menu paving");
  MaterialPtr kerb = Material::lit({0.86f, 0.85f, 0.82f, 1}, "menu kerb");
  MaterialPtr paint = Material::lit({0.96f, 0.96f, 0.94f, 1}, "menu road paint");
  MaterialPtr window = Material::lit({0.30f, 0.42f, 0.55f, 1}, "menu window");
  MaterialPtr roof = Material::lit({0.45f, 0.40f, 0.38f, 1}, "menu roof");
  MaterialPtr trunk = Material::lit({0.45f, 0.32f, 0.22f, 1}, "menu trunk");
  MaterialPtr leaves = Material::lit({0.26f, 0.55f, 0.28f, 1}, "menu leaves");
  MaterialPtr leavesLight = Material::lit({0.40f, 0.66f, 0.30f, 1}, "menu leaves light");
  MaterialPtr pole = Material::lit({0.30f, 0.32f, 0.36f, 1}, "menu pole");
  MaterialPtr lamp = Material::emissive({1.0f, 0.95f, 0.8f, 1}, {0.6f, 0.55f, 0.4f}, "menu lamp");
  MaterialPtr shelterGlass = Material::translucent({0.7f, 0.85f, 0.95f, 0.35f}, "menu shelter glass");
  MaterialPtr sign = Material::lit({0.97f, 0.76f, 0.18f, 1}, "menu stop sign");
  MaterialPtr coin = Material::emissive({0.98f, 0.78f, 0.22f, 1}, {0.35f, 0.25f, 0.05f}, "menu coin");
  std::array<MaterialPtr, 6> walls{Material::lit({0.96f, 0.80f, 0.66f, 1}, "menu wall peach"),
                                   Material::lit({0.72f, 0.84f, 0.92f, 1}, "menu wall sky"),
                                   Material::lit({0.95f, 0.90f, 0.66f, 1}, "menu wall butter"),
                                   Material::lit({0.80f, 0.90f, 0.76f, 1}, "menu wall mint"),
                                   Material::lit({0.92f, 0.76f, 0.80f, 1}, "menu wall rose"),
                                   Material::lit({0.86f, 0.82f, 0.94f, 1}, "menu wall lilac")};
};

// Position and size are local to the parent. Pieces that turn or are carried by a moving parent
// must pass isStatic = false, and showroom pieces must pass the garage layer. The object is
// returned so that callers can still rotate it.
GameObject& part(Scene& scene, Transform* parent, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                 glm::vec3 at, glm::vec3 size, bool isStatic = true, std::uint32_t layers = kDefaultLayer) {
  GameObject& object = scene.createObject(name, parent);
  object.transform().setLocalPosition(at);
  object.transform().setLocalScale(size);
  object.addComponent<MeshRenderer>(
      MeshRendererSettings{.mesh = mesh, .materials = {material}, .isStatic = isStatic, .layers = layers});
  return object;
}

// ---- the street

// A block of flats: walls with rows of windows, merged into one mesh of two materials.
void building(Scene& scene, Transform& street, const Look& look, glm::vec3 at, glm::vec3 size, const MaterialPtr& wall,
              bool facesNorth) {
  // The last argument of each add is a material slot: 0 wall, 1 window, 2 roof. The materials list
  // given to the renderer below must keep that order.
  MeshBuilder builder;
  builder.add(*look.box, glm::scale(glm::translate(glm::mat4(1.0f), {0, size.y * 0.5f, 0}), size), 0);
  // The roof slab is 0.4 thick and centred 0.2 above the walls, so it rests on their top edge and
  // overhangs by 0.2 on each side.
  builder.add(*look.box,
              glm::scale(glm::translate(glm::mat4(1.0f), {0, size.y + 0.2f, 0}), {size.x + 0.4f, 0.4f, size.z + 0.4f}),
              2);
  // Windows go on one face only, the one towards the road. A pane is 0.06 deep, so the extra 0.03
  // sets its back flush with the wall instead of half buried in it.
  const float face = (facesNorth ? 1.0f : -1.0f) * (size.z * 0.5f + 0.03f);
  // Both counts round down: a block 9 wide and 7 high gets 2 columns and 1 floor, one 16 high gets
  // 4 floors. A block under 3.2 wide gets no columns, and the loop that divides by the count then
  // never runs.
  const int columns = static_cast<int>(size.x / 3.2f);
  const int floors = static_cast<int>((size.y - 1.5f) / 3.0f);
  for (int f = 0; f < floors; ++f) {
    for (int c = 0; c < columns; ++c) {
      // Each window is centred in an equal share of the width: with 9 and 2 columns they stand at
      // -2.25 and 2.25.
      const float x = -size.x * 0.5f + (static_cast<float>(c) + 0.5f) * size.x / static_cast<float>(columns);
      const float y = 2.2f + static_cast<float>(f) * 3.0f;
      builder.add(*look.box, glm::scale(glm::translate(glm::mat4(1.0f), {x, y, face}), {1.4f, 1.6f, 0.06f}), 1);
    }
  }
  GameObject& object = scene.createObject("Building", &street);
  object.transform().setLocalPosition(at);
  object.addComponent<MeshRenderer>(
      MeshRendererSettings{.mesh = builder.build(), .materials = {wall, look.window, look.roof}, .isStatic = true});
}

// `at` is the foot of the trunk. The trunk fills the lower half of the height and the crown is
// centred at 0.7 of it, so the two overlap: a round tree of 4.4 has its trunk up to 2.2 and its
// crown from 1.76 to 4.4.
void tree(Scene& scene, Transform& street, const Look& look, glm::vec3 at, float height, bool round) {
  part(scene, &street, "Trunk", look.cylinder, look.trunk, at + glm::vec3(0, height * 0.25f, 0),
       {0.35f, height * 0.5f, 0.35f});
  if (round) {
    part(scene, &street, "Crown", look.sphere, look.leavesLight, at + glm::vec3(0, height * 0.7f, 0),
         glm::vec3(height * 0.6f));
  } else {
    part(scene, &street, "Crown", look.cone, look.leaves, at + glm::vec3(0, height * 0.7f, 0),
         {height * 0.5f, height * 0.8f, height * 0.5f});
  }
}

void streetLamp(Scene& scene, Transform& street, const Look& look, glm::vec3 at, float towardsRoad) {
  part(scene, &street, "Lamp Post", look.cylinder, look.pole, at + glm::vec3(0, 2.5f, 0), {0.18f, 5.0f, 0.18f});
  part(scene, &street, "Lamp Arm", look.box, look.pole, at + glm::vec3(0, 4.95f, towardsRoad * 0.6f),
       {0.12f, 0.12f, 1.3f});
  part(scene, &street, "Lamp", look.box, look.lamp, at + glm::vec3(0, 4.85f, towardsRoad * 1.2f), {0.5f, 0.15f, 0.5f});
}

void buildStreet(Scene& scene, const Look& look) {
  GameObject& street = scene.createObject("Street");
  Transform& s = street.transform();
  part(scene, &s, "Ground", look.box, look.grass, {0, -0.05f, 0}, {600, 0.1f, 600});
  // Surfaces are stacked by small steps so that no two share a plane and flicker: the ground's top
  // is at 0, the asphalt's at 0.03, and the paint lies from 0.03 to 0.04.
  part(scene, &s, "Road", look.box, look.asphalt, {0, 0.01f, 0}, {400, 0.04f, 12});
  // Spans x 28 to 40 and starts at z = 6, exactly on the main road's edge. The gaps in lane marks
  // and buildings, and the passing car's path, are matched to this place by hand.
  part(scene, &s, "Side Road", look.box, look.asphalt, {34, 0.01f, 60}, {12, 0.04f, 108});
  for (const float z : {-7.5f, 7.5f}) {
    part(scene, &s, "Pavement", look.box, look.paving, {0, 0.08f, z}, {400, 0.16f, 3.0f});
    // The kerb goes on the pavement's road side, which is +z for the strip at -7.5 and -z for the
    // other, giving z = -6.05 and 6.05.
    part(scene, &s, "Kerb", look.box, look.kerb, {0, 0.1f, z + (z < 0 ? 1.45f : -1.45f)}, {400, 0.2f, 0.2f});
  }
  for (int i = -40; i < 40; ++i) {
    // Marks 5 to 8 would stand at x = 26.5 to 41.5, across the mouth of the side road.
    if (i >= 5 && i <= 8) continue;  // the junction
    part(scene, &s, "Lane Mark", look.box, look.paint, {static_cast<float>(i) * 5.0f + 1.5f, 0.035f, 0},
         {2.6f, 0.01f, 0.18f});
  }
  for (int i = 0; i < 7; ++i) {  // a zebra crossing
    // Stripes 0.8 wide every 1.6 leave equal gaps and run from z = -4.8 to 4.8, within the road's
    // 12.
    part(scene, &s, "Zebra", look.box, look.paint, {14.0f, 0.035f, -4.8f + static_cast<float>(i) * 1.6f},
         {3.2f, 0.01f, 0.8f});
  }

  // Blocks on both sides, gaps for the side road.
  int colour = 0;
  // Sizes come from remainders of the index, so the street looks varied yet is the same on each
  // run. On the -z side the first widths are 10, 17, 15 and 13 with heights 7, 10, 13 and 16; the
  // +z side shifts the heights by 3 steps.
  for (const float side : {-1.0f, 1.0f}) {
    float x = -90.0f;
    int index = 0;
    while (x < 90.0f) {
      const float width = 10.0f + static_cast<float>((index * 7) % 9);
      const float height = 7.0f + static_cast<float>((index * 5 + (side > 0 ? 3 : 0)) % 4) * 3.0f;
      // Leaves out whole blocks that touch x 26 to 42 on the side road's side. With the present
      // widths these are the ones starting at 24 and 36, so the opening runs from 24 to 46.
      const bool gap = side > 0 && x + width > 26.0f && x < 42.0f;
      if (!gap) {
        // One unit off the width leaves an alley between neighbours. The colour counter moves only
        // for blocks that are built and carries on across both sides, so the six wall colours keep
        // their order.
        building(scene, s, look, {x + width * 0.5f, 0, side * 17.0f}, {width - 1.0f, height, 12.0f},
                 look.walls[static_cast<std::size_t>(colour++ % 6)], side < 0);
      }
      // Position and index advance for skipped blocks too; without this the loop would never get
      // past the gap.
      x += width;
      ++index;
    }
  }
  for (int i = -8; i <= 8; ++i) {
    const float x = static_cast<float>(i) * 11.0f + 3.0f;
    if (x > 26.0f && x < 42.0f) continue;
    // The foot height 0.16 is the pavement's top. A remainder keeps the sign of i, so heights here
    // run from 2.8 to 5.2, and parity is tested against 0 because an odd negative i gives -1.
    tree(scene, s, look, {x, 0.16f, -8.3f}, 4.0f + static_cast<float>(i % 3) * 0.6f, i % 2 == 0);
    tree(scene, s, look, {x + 5.0f, 0.16f, 8.3f}, 4.4f, i % 2 != 0);
  }
  for (int i = -6; i <= 6; ++i) {
    // The two rows are 8 apart along the road, half of the 16 between lamps in a row, so lamps on
    // opposite sides alternate.
    streetLamp(scene, s, look, {static_cast<float>(i) * 16.0f - 2.0f, 0.16f, -6.6f}, 1.0f);
    streetLamp(scene, s, look, {static_cast<float>(i) * 16.0f + 6.0f, 0.16f, 6.6f}, -1.0f);
  }

  // The bus stop: a shelter and its sign, and a bus that pulls in when the menu opens.
  part(scene, &s, "Shelter Roof", look.box, look.pole, {-6, 2.6f, -8.2f}, {4.5f, 0.12f, 1.6f});
  part(scene, &s, "Shelter Back", look.box, look.shelterGlass, {-6, 1.4f, -8.9f}, {4.4f, 2.3f, 0.05f}, false);
  part(scene, &s, "Stop Post", look.cylinder, look.pole, {-9, 1.5f, -6.9f}, {0.12f, 3.0f, 0.12f});
  part(scene, &s, "Stop Sign", look.box, look.sign, {-9, 2.9f, -6.9f}, {0.7f, 0.7f, 0.06f});

  GameObject& bus = scene.createObject("Stop Bus", &s);
  bus.transform().setLocalEulerAngles({0, 90, 0});
  buildShowroomVehicle(scene, bus.transform(), 1, kDefaultLayer);
  // The bus drives in along x only: z starts and ends at -3, its lane, and y is left alone. The
  // coin above the stop and the camera's target in buildCamera repeat the end point x = -4, z =
  // -3, so move all three together.
  auto& arrive = bus.addComponent<TweenManager3D>();
  arrive.isX = true;
  arrive.startX = -70.0f;
  arrive.endX = -4.0f;
  arrive.isY = false;
  arrive.isZ = true;
  arrive.startZ = -3.0f;
  arrive.endZ = -3.0f;
  arrive.duration = 5.0f;
  arrive.ease = Ease::OutCubic;

  // Above the stop, a turning coin: cash waits for whoever drives.
  GameObject& coin = part(scene, &s, "Coin", look.cylinder, look.coin, {-4, 6.0f, -3}, {1.6f, 0.2f, 1.6f}, false);
  // Tips the flat cylinder onto its edge so that the coin shows its face.
  coin.transform().setLocalEulerAngles({90, 0, 0});
  GameObject& spinner = scene.createObject("Coin Spinner", &s);
  spinner.transform().setLocalPosition({-4, 6.0f, -3});
  // The spinner stands at the coin's own centre, so the coin turns in place rather than circling a
  // point. The rotation acts on the spinner, leaving the coin's tilt separate.
  coin.transform().setParent(&spinner.transform(), true);
  spinner.addComponent<HudRotateCoin>();

  // A car that leaves the junction and drives off along the side road.
  GameObject& car = scene.createObject("Passing Car", &s);
  // Starts in the lane opposite the bus, heading towards -x. The first waypoint keeps z = 3 up to
  // x = 37, inside the side road; the others follow that road to z = 110, short of its end at 114.
  car.transform().setPosition({80, 0, 3});
  car.transform().setEulerAngles({0, -90, 0});
  buildShowroomVehicle(scene, car.transform(), 6, kDefaultLayer);
  auto& drive = car.addComponent<PathTweener>();
  drive.tweenDuration = 2.5f;
  const std::array<std::pair<glm::vec3, float>, 3> waypoints{
      {{{37, 0, 3}, 0.0f}, {{37, 0, 40}, 0.0f}, {{37, 0, 110}, 0.0f}}};
  for (const auto& [at, yaw] : waypoints) {
    GameObject& point = scene.createObject("Car Waypoint", &s);
    point.transform().setPosition(at);
    point.transform().setEulerAngles({0, yaw, 0});
    // The path is followed through this list, so the order of the waypoints above matters.
    drive.pathTransforms.emplace_back(point);
  }
}

// ---- the camera and its cuts

GameObject& viewpoint(Scene& scene, Transform& parent, const char* name, glm::vec3 at, glm::vec3 target) {
  GameObject& point = scene.createObject(name, &parent);
  point.transform().setPosition(at);
  // Must come after the position is set, since the direction to the target depends on where the
  // viewpoint stands.
  point.transform().lookAt(target);
  return point;
}

void buildCamera(Scene& scene) {
  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  // The mask keeps the showroom out of this picture: a far clip of 700 could reach the set, which
  // stands at z = 600 and beyond.
  camera.addComponent<Camera>(
      CameraSettings{.fieldOfViewDegrees = 55.0f, .farClip = 700.0f, .cullingMask = kDefaultLayer});
  camera.addComponent<AudioListener>();

  // The viewpoints hang under this separate rig and not under the camera, so they stay put while
  // the camera is moved between them.
  GameObject& rig = scene.createObject("Camera Rig");
  auto& cuts = rig.addComponent<CutsceneTweener>();
  cuts.cameraObject = camera;
  Transform& r = rig.transform();
  // The spot where the bus comes to rest, raised to 1.6 so that the shots aim at its body and not
  // at the ground.
  const glm::vec3 bus{-4, 1.6f, -3};
  // The cuts fly along the road, clear of the trees and lamps that line it (their heads hang over its edges).
  cuts.CameraTransform.push_back({viewpoint(scene, r, "Cut 1 Start", {-34, 3.2f, 3.2f}, bus),
                                  viewpoint(scene, r, "Cut 1 End", {-20, 3.6f, 3.6f}, bus + glm::vec3(2, 0, 0)), 9.0f});
  // Comes down from a height of 16 to 9 while closing in from x = 70 to 26, with both ends aimed
  // at the bus.
  cuts.CameraTransform.push_back(
      {viewpoint(scene, r, "Cut 2 Start", {70, 16, 1}, bus), viewpoint(scene, r, "Cut 2 End", {26, 9, 1}, bus), 10.0f});
  cuts.CameraTransform.push_back({viewpoint(scene, r, "Cut 3 Start", {18, 1.9f, 4}, bus + glm::vec3(-6, 0.6f, 0)),
                                  viewpoint(scene, r, "Cut 3 End", {10, 2.4f, 3.8f}, bus + glm::vec3(-3, 0.6f, 0)),
                                  9.0f});
}

// ---- the showroom

void buildShowroom(Scene& scene, MenuWorld& world, const Look& look) {
  GameObject& set = scene.createObject("vehiclestuff");
  // Everything below is placed relative to this point. The street's ground ends at z = 300 and the
  // showroom floor begins at 650, so the two sets never overlap.
  set.transform().setPosition({0, 0, 600});
  world.vehiclestuff = &set;
  Transform& s = set.transform();
  // Every mesh of the showroom needs this layer; one left on the default layer would be missing
  // from the garage camera's picture.
  const std::uint32_t g = kGarageLayer;
  const MaterialPtr floor = Material::lit({0.22f, 0.25f, 0.32f, 1}, "showroom floor");
  const MaterialPtr wall = Material::lit({0.16f, 0.19f, 0.27f, 1}, "showroom wall");
  const MaterialPtr stage = Material::lit({0.30f, 0.33f, 0.42f, 1}, "showroom stage");
  const MaterialPtr rim = Material::emissive({0.20f, 0.38f, 0.70f, 1}, {0.10f, 0.22f, 0.48f}, "showroom rim");
  const MaterialPtr glow = Material::emissive({0.40f, 0.70f, 1.0f, 1}, {0.30f, 0.55f, 0.95f}, "showroom glow");
  const MaterialPtr warm = Material::emissive({1.0f, 0.85f, 0.45f, 1}, {0.9f, 0.7f, 0.3f}, "showroom warm light");

  part(scene, &s, "Showroom Floor", look.box, floor, {40, -0.05f, 90}, {200, 0.1f, 80}, true, g);
  part(scene, &s, "Showroom Wall", look.box, wall, {40, 8, 108}, {200, 16, 0.5f}, true, g);
  for (int i = -6; i <= 14; ++i) {
    // The wall's front face is at z = 107.75; strips 0.1 deep centred at 107.7 sit flush against
    // it.
    part(scene, &s, "Wall Light", look.box, glow, {static_cast<float>(i) * 10.0f + 5.0f, 6, 107.7f}, {0.3f, 9, 0.1f},
         true, g);
  }
  part(scene, &s, "Wall Band", look.box, warm, {40, 9.8f, 107.7f}, {200, 0.25f, 0.1f}, true, g);
  // The rim is wider than the stage (16.2 against 15) but lower (0.08 against 0.12), so a glowing
  // band 0.6 wide shows all round it.
  part(scene, &s, "Stage Rim", look.cylinder, rim, {0, 0.04f, 90}, {16.2f, 0.08f, 16.2f}, true, g);
  part(scene, &s, "Stage", look.cylinder, stage, {0, 0.06f, 90}, {15, 0.12f, 15}, true, g);
  GameObject& ring = scene.createObject("Stage Ring", &s);
  ring.transform().setLocalPosition({0, 0.12f, 90});
  // Dashes of light round the stage's edge that turn slowly.
  for (int i = 0; i < 24; ++i) {
    // 24 dashes at 15 degrees close the circle. Turning each by -a lays its long side along the
    // edge: at a = 0 the dash stands at x = 7.2 and points along z. They are children of the ring,
    // so one rotating component carries them all.
    const float a = glm::radians(15.0f * static_cast<float>(i));
    part(scene, &ring.transform(), "Ring Light", look.box, glow, {std::cos(a) * 7.2f, 0.02f, std::sin(a) * 7.2f},
         {0.18f, 0.04f, 1.1f}, false, g)
        .transform()
        .setLocalEulerAngles({0, -glm::degrees(a), 0});
  }
  ring.addComponent<rotateIt>().speed = 0.01f;

  // Before the first garage set-up the garage shows vehicle number 0: the row stands one place further on, with a
  // sign pointing the way in that place, so that the vehicle shown and the number always agree.
  GameObject& row = scene.createObject("buses", &s);
  // Vehicle n is at 10 (n - 1) within the row, so it stands on the stage at x = 0 when the row's x
  // is 10 - 10n: for vehicle 4 that is -30. The starting x of 10 stands for number 0 and puts the
  // sign there.
  row.transform().setLocalPosition({10, 1, 90});
  world.buses = &row;
  {
    const MaterialPtr board = Material::lit({0.16f, 0.20f, 0.30f, 1}, "showroom sign board");
    const MaterialPtr arrow = Material::emissive({0.97f, 0.76f, 0.18f, 1}, {0.8f, 0.6f, 0.1f}, "showroom sign arrow");
    GameObject& sign = scene.createObject("Welcome Sign", &row.transform());
    // The -10 cancels the row's starting x and the -1 its height, so the sign begins on the
    // stage's centre at floor level.
    sign.transform().setLocalPosition({-10, -1, 0});
    Transform& t = sign.transform();
    part(scene, &t, "Post", look.cylinder, look.pole, {0, 1.2f, 0}, {0.25f, 2.4f, 0.25f}, false, g);
    part(scene, &t, "Board", look.box, board, {0, 3.2f, 0}, {4.6f, 2.0f, 0.25f}, false, g);
    // The board's near face is at z = -0.125, and the arrow, 0.05 deep and centred at -0.15, lies
    // on it on the side the camera sees.
    part(scene, &t, "Arrow Shaft", look.box, arrow, {-0.3f, 3.2f, -0.15f}, {2.4f, 0.45f, 0.05f}, false, g);
    // Two bars tilted 35 degrees opposite ways meet near x = 1.5, y = 3.2, making a tip that
    // points along +x, towards the vehicles.
    for (const float turn : {35.0f, -35.0f}) {
      part(scene, &t, "Arrow Head", look.box, arrow, {1.05f, 3.2f + (turn > 0 ? 0.32f : -0.32f), -0.15f},
           {1.1f, 0.4f, 0.05f}, false, g)
          .transform()
          .setLocalEulerAngles({0, 0, -turn});
    }
  }
  const MaterialPtr turntable = Material::lit({0.30f, 0.32f, 0.36f, 1}, "showroom turntable");
  // Numbers start at 1, while turntables and states are filled in the same order from index 0.
  // Both lists must get one entry per pass, or n - 1 would find the wrong vehicle.
  for (int n = 1; n <= kVehicleCount; ++n) {
    GameObject& slot = scene.createObject("Vehicle " + std::to_string(n), &row.transform());
    slot.transform().setLocalPosition({10.0f * static_cast<float>(n - 1), -1, 0});
    // Fronts towards the camera, turned a little to show a side.
    slot.transform().setLocalEulerAngles({0, 198, 0});
    // RotateCar goes on the vehicle itself and not on the slot, so turning it leaves the slot's
    // heading and the disc under it alone.
    world.turntables.push_back(&buildShowroomVehicle(scene, slot.transform(), n, g).addComponent<RotateCar>());
    part(scene, &slot.transform(), "Turntable", look.cylinder, turntable, {0, 0.01f, 0}, {8.5f, 0.06f, 8.5f}, false, g);
    auto& stats = slot.addComponent<StatesHandler>();
    // The figures are worked out from the catalogue's tuning rather than typed in here, so a
    // change of tuning carries through to the garage.
    const VehicleStatistics v = statisticsOf(catalogueVehicle(n).tuning);
    stats.sterngth = v.strength;
    stats.speed = v.speed;
    stats.handling = v.handling;
    stats.accelaration = v.acceleration;
    world.states.push_back(&slot);
  }

  GameObject& camera = scene.createObject("Garage Camera", &s);
  // The camera looks along +z, so that the row's +x runs to the right of the screen: the right arrow (-10) brings
  // in the vehicle from the right.
  camera.transform().setLocalPosition({1.0f, 5.0f, 73.5f});
  // lookAt is given a world point, so the target is converted from the set's space: z = 91 becomes
  // 691. This relies on the set having been moved already.
  camera.transform().lookAt(s.transformPoint({-0.6f, 2.4f, 91}));
  // A plain background and no fog keep the street's sky and haze out of the garage picture.
  camera.addComponent<Camera>(CameraSettings{.fieldOfViewDegrees = 46.0f,
                                             .farClip = 300.0f,
                                             .depth = 1.0f,
                                             .clear = ClearMode::SolidColour,
                                             .background = {0.07f, 0.09f, 0.15f, 1.0f},
                                             .cullingMask = g,
                                             .fog = false});
  GameObject& key = scene.createObject("Showroom Light", &s);
  key.transform().setEulerAngles({40, 200, 0});
  key.addComponent<Light>(LightSettings{.colour = {1.0f, 0.96f, 0.9f}, .intensity = 0.55f, .shadows = false});
  // Switched off last, once the set is complete. The garage camera and light are its children, so
  // activating vehiclestuff brings them on together with the vehicles.
  set.setActive(false);
}

}  // namespace

// Look is local, but its meshes and materials are shared pointers, so one set serves all the parts
// built from it. The returned pointers do not own anything: they are good only while the scene
// keeps those objects.
MenuWorld buildMenuWorld(Scene& scene) {
  MenuWorld world;
  Look look;
  GameObject& environment = scene.createObject("Environment");
  // The fog is complete at 420, well before the main camera's far clip at 700, so distant ground
  // fades out instead of being cut off.
  environment.addComponent<SceneEnvironment>(EnvironmentSettings{
      .sky = Material::sky(SkyGradient::day(), "menu sky"),
      .ambient = {},
      .fog = {.enabled = true, .colour = {0.80f, 0.87f, 0.94f}, .startMeters = 90.0f, .endMeters = 420.0f}});
  GameObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({50, -35, 0});
  sun.addComponent<Light>(LightSettings{.colour = {1.0f, 0.97f, 0.9f}, .intensity = 1.0f, .shadows = true});

  buildStreet(scene, look);
  buildCamera(scene);
  buildShowroom(scene, world, look);
  return world;
}

}  // namespace bl::content::menu
