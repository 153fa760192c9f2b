// Sections: loads on the bed / the loading level / hurdles / troops / buildCargoMissions.

#include "content/gameplay/CargoBuilder.h"
#include "content/gameplay/MeshParts.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/gameplay/VehiclePrefabs.h"
#include "level/GameplayScript.h"
#include "missions/ArmySettingInTruck.h"
#include "missions/ArrowHandlerScript.h"
#include "missions/CargoFallScript.h"
#include "missions/CargoLoad.h"
#include "missions/ChangeAnimation.h"
#include "missions/ObjectDropScript.h"
#include "missions/SetCargoOntrucks.h"
#include "missions/parkingAtPoint.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/paths/PathFollower.h"
#include "platform/paths/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace bl::content {

namespace {

constexpr float kDrumMassKg = 180.0f;
constexpr float kLogMassKg = 420.0f;
// A load's pieces grip the bed like rubber mats on steel: they stay put under the autopilot's braking and bends,
// not under a hard swerve.
constexpr float kLoadFriction = 0.9f;
constexpr float kSoldierSpeed = 2.0f;
constexpr float kLineX = 6.5f;  // the soldiers' line on the pavement, right of the stop
// The bus body's nose stands this far ahead of its centre (half its length); the boarding volume begins just short
// of it, so that the bus starts the boarding within a metre of the stop's centre.
constexpr float kNoseAheadMetres = 5.0f;
constexpr float kNoseVolumeMetres = 2.0f;

// ---- loads on the bed

struct Piece {
  // The piece's centre in the bus's own axes, the same space as the side walls in buildCargo.
  glm::vec3 slot;
  glm::vec3 size;  // the collider
  bool lying;      // a log along the bed
};

// Six drums in two rows, or five logs, three below and two on top, all between the walls.
std::vector<Piece> pieces(bool drums) {
  std::vector<Piece> list;
  if (drums) {
    // i / 2 is the row and i % 2 the side: drums 0 and 1 stand at z = -3.2, 2 and 3 at -2.1, 4 and
    // 5 at -1.0. The centre is 0.48 m up for a drum 0.95 m high, so it starts 5 mm above the bed.
    for (int i = 0; i < 6; ++i) {
      list.push_back({{i % 2 == 0 ? -0.55f : 0.55f, kBedHeightMetres + 0.48f, -3.2f + static_cast<float>(i / 2) * 1.1f},
                      {0.92f, 0.95f, 0.92f},
                      false});
    }
  } else {
    for (int i = 0; i < 3; ++i)
      list.push_back(
          {{-0.72f + 0.72f * static_cast<float>(i), kBedHeightMetres + 0.3f, -0.3f}, {0.6f, 0.6f, 7.4f}, true});
    // The upper logs lie over the gaps between the lower ones, at x = -0.36 and 0.36. Their
    // centres are one log thickness (0.6 m) higher, so they start in contact, and their tops reach
    // 1.2 m, level with the side walls.
    for (int i = 0; i < 2; ++i)
      list.push_back(
          {{-0.36f + 0.72f * static_cast<float>(i), kBedHeightMetres + 0.9f, -0.3f}, {0.6f, 0.6f, 7.4f}, true});
  }
  return list;
}

GameObject& buildLoad(Scene& scene, const char* name, bool drums, GameObject& bus, GameObject& catchVolume,
                      const WorldPalette& p, const MaterialPtr& drum, const MaterialPtr& log,
                      const Handle<GameObject>& dropSound) {
  // The root has no parent, so the pieces do not hang under the bus in the hierarchy. The link to
  // it is the truck handle and the slots given to CargoLoad.
  GameObject& root = scene.createObject(name);
  auto& load = root.addComponent<CargoLoad>();
  load.truck = &bus;
  load.catchVolume = &catchVolume;
  int n = 0;
  // Bodies and slots are added in the same pass, so slot i belongs to child i of the root. Keep
  // the two in step when adding pieces.
  for (const Piece& piece : pieces(drums)) {
    GameObject& body = scene.createObject((drums ? "Drum " : "Log ") + std::to_string(++n), &root.transform());
    body.transform().setPosition(piece.slot);
    // The pieces need kCargoGroup, because the catch volume and the hurdles have masks that accept
    // nothing else.
    body.addComponent<BoxCollider>(
        BoxColliderSettings{.size = piece.size,
                            .filter = {.group = kCargoGroup | collision_groups::kDebris,
                                       .mask = collision_groups::kAll & ~collision_groups::kCameraOnly}});
    body.addComponent<Rigidbody>(
        RigidbodySettings{.mass = drums ? kDrumMassKg : kLogMassKg, .angularDrag = 0.2f, .friction = kLoadFriction});
    body.addComponent<CargoFallScript>();
    // Logs alone get the drop script, and they all share one sound object.
    if (!drums) body.addComponent<ObjectDropScript>().objectDrop = dropSound;
    if (drums) {
      look(scene, body.transform(), "Look", p.shapes.cylinder, drum, {}, piece.size);
      // 2 cm wider than the drum, so the band shows 1 cm outside its surface.
      look(scene, body.transform(), "Band", p.shapes.cylinder, p.darkMetal, {0.0f, 0.2f, 0.0f},
           {piece.size.x + 0.02f, 0.06f, piece.size.z + 0.02f});
    } else {
      // The cylinder stands upright by default, so length and depth are swapped before the 90
      // degree turn about x: a collider of {0.6, 0.6, 7.4} gives a look of {0.6, 7.4, 0.6} that
      // ends up lying along z.
      look(scene, body.transform(), "Look", p.shapes.cylinder, log, {}, {piece.size.x, piece.size.z, piece.size.y},
           {90.0f, 0.0f, 0.0f});
    }
    // The quaternion takes w first, so this is no rotation; the slots of the logs are unturned
    // too, as the turn is in their look.
    load.slots.push_back({piece.slot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
  }
  // Built in full but switched off, so a load takes no part until something activates it.
  root.setActive(false);
  return root;
}

}  // namespace

void buildCargo(Scene& scene, GameplayScript& g, GameObject& bus, const WorldPalette& p) {
  // Made once and handed to all four loads, so the pieces of a kind share a material.
  const MaterialPtr drum = Material::lit(rgb(0.20f, 0.45f, 0.80f), "drum");
  const MaterialPtr log = Material::lit(rgb(0.55f, 0.38f, 0.22f), "log");
  // Below the bed and a few metres around the bus: a piece that falls off passes through it.
  GameObject& catchVolume = scene.createObject("Cargo Catch Volume", &bus.transform());
  catchVolume.setTag("cargofall");
  // A trigger whose group and mask are both kCargoGroup, so it answers to load pieces and not to
  // traffic or the road.
  catchVolume.addComponent<BoxCollider>(BoxColliderSettings{.size = {8.0f, 2.6f, 17.0f},
                                                            .center = {0.0f, 1.6f, 0.0f},
                                                            .isTrigger = true,
                                                            .filter = {.group = kCargoGroup, .mask = kCargoGroup}});
  // Off at the start like the loads; each CargoLoad holds a handle to it.
  catchVolume.setActive(false);
  GameObject& drop = scene.createObject("Cargo Drop Sound", &bus.transform());
  drop.addComponent<AudioSource>();
  const Handle<GameObject> dropSound = &drop;
  g.cargo.drums = &buildLoad(scene, "Drums", true, bus, catchVolume, p, drum, log, dropSound);
  g.cargo.drums_reward = &buildLoad(scene, "Drums Reward", true, bus, catchVolume, p, drum, log, dropSound);
  g.cargo.woodlogs = &buildLoad(scene, "Wood Logs", false, bus, catchVolume, p, drum, log, dropSound);
  g.cargo.woodlogs_reward = &buildLoad(scene, "Wood Logs Reward", false, bus, catchVolume, p, drum, log, dropSound);

  const struct {
    const char* name;
    glm::vec3 at;
    glm::vec3 size;
  } walls[] = {{"Side Wall Left", {-1.25f, kBedHeightMetres + 0.6f, -0.5f}, {0.1f, 1.2f, 9.0f}},
               {"Side Wall Right", {1.25f, kBedHeightMetres + 0.6f, -0.5f}, {0.1f, 1.2f, 9.0f}},
               {"Side Wall Back", {0.0f, kBedHeightMetres + 0.6f, -5.0f}, {2.6f, 1.2f, 0.1f}}};
  // Paired with the walls above by index, so the two lists must keep the same order: left, right,
  // back.
  Handle<GameObject>* fields[] = {&g.cargo.sidecollider_1truck, &g.cargo.sidecollider_2truck,
                                  &g.cargo.sidecollider_3truck};
  for (std::size_t i = 0; i < 3; ++i) {
    GameObject& wall = scene.createObject(walls[i].name, &bus.transform());
    // Local to the bus, so the walls travel with it. Their centres are 0.6 m above the bed and
    // they are 1.2 m high, so they start at the bed itself.
    wall.transform().setLocalPosition(walls[i].at);
    wall.addComponent<BoxCollider>(BoxColliderSettings{.size = walls[i].size});
    look(scene, wall.transform(), "Look", p.shapes.box, p.darkMetal, {}, walls[i].size);
    wall.setActive(false);
    *fields[i] = &wall;
  }
}

namespace {

// ---- the loading level

// A truck with its bonnet up at the roadside, drums on its bed, its driver waving, and a glow on the loading point.
void buildBrokenDownTruck(const MissionScene& w, Transform& parent, const CargoLoadingMission& mission,
                          const LevelData& level, SetCargoOntrucks& loading) {
  Scene& scene = w.scene;
  const WorldPalette& p = w.palette;
  GameObject& truck = posed(scene, parent, "Broken-down Truck", mission.truck);
  // One box stands in for the whole truck; the parts below are added as looks.
  truck.addComponent<BoxCollider>(BoxColliderSettings{.size = {2.5f, 3.0f, 9.0f}, .center = {0.0f, 1.5f, 0.0f}});
  const MaterialPtr orange = Material::lit(rgb(0.92f, 0.45f, 0.12f), "broken-down truck");
  Transform& t = truck.transform();
  look(scene, t, "Cab", p.shapes.box, orange, {0.0f, 1.6f, 3.3f}, {2.4f, 2.2f, 2.2f});
  look(scene, t, "Bonnet", p.shapes.box, orange, {0.0f, 1.4f, 4.6f}, {2.3f, 0.12f, 1.2f}, {-35.0f, 0.0f, 0.0f});
  // The cab's front face is at 3.3 + 1.1 = 4.4, so the glass is centred 1 cm ahead of it to stay
  // visible.
  look(scene, t, "Windscreen", p.shapes.box, p.glass, {0.0f, 2.1f, 4.41f}, {2.1f, 0.9f, 0.05f});
  look(scene, t, "Bed", p.shapes.box, p.darkMetal, {0.0f, 1.0f, -1.2f}, {2.5f, 0.3f, 6.4f});
  for (const float x : {-1.1f, 1.1f}) {
    for (const float z : {3.2f, -0.5f, -3.0f}) {
      look(scene, t, "Wheel", p.shapes.wheel, p.darkMetal, {x, 0.5f, z}, {0.35f, 1.0f, 1.0f}, {0.0f, 0.0f, 90.0f});
    }
  }
  look(scene, t, "Warning Triangle", p.shapes.cone, p.flagRed, {0.0f, 0.3f, -7.5f}, {0.6f, 0.6f, 0.1f});
  // The drums get a parent of their own, so the whole load can be handled through the one handle
  // stored in drums_on_truck2 below.
  GameObject& drums = scene.createObject("Drums On Truck", &t);
  const MaterialPtr drumPaint = Material::lit(rgb(0.20f, 0.45f, 0.80f), "drum");
  for (int i = 0; i < 6; ++i) {
    // Rows at z = -3.2, -2.0 and -0.8. The drums start at 1.175 m, just above the bed's top at
    // 1.15 m.
    look(scene, drums.transform(), "Drum", p.shapes.cylinder, drumPaint,
         {i % 2 == 0 ? -0.55f : 0.55f, 1.65f, -3.2f + static_cast<float>(i / 2) * 1.2f}, {0.92f, 0.95f, 0.92f});
  }
  GameObject& person = scene.createObject("Calling Person", &t);
  person.transform().setLocalPosition({2.2f, 0.0f, 5.0f});
  look(scene, person.transform(), "Body", p.shapes.box, p.signBlue, {0.0f, 1.1f, 0.0f}, {0.5f, 0.8f, 0.3f});
  look(scene, person.transform(), "Head", p.shapes.sphere, p.wood, {0.0f, 1.7f, 0.0f}, {0.34f, 0.34f, 0.34f});
  look(scene, person.transform(), "Legs", p.shapes.box, p.darkMetal, {0.0f, 0.35f, 0.0f}, {0.4f, 0.7f, 0.25f});
  // An empty pivot at the shoulder. The visible arm is 0.6 m long and shifted up by half of that,
  // so turning the pivot swings the arm from its lower end.
  GameObject& arm = scene.createObject("Arm", &person.transform());
  arm.transform().setLocalPosition({0.3f, 1.45f, 0.0f});
  look(scene, arm.transform(), "Look", p.shapes.box, p.signBlue, {0.0f, 0.3f, 0.0f}, {0.12f, 0.6f, 0.12f});
  AnimationClip wave("Wave", 1.0f, WrapMode::Loop);
  // The track finds its target by the name "Arm", so renaming that object stops the wave. The
  // first and last keys are equal, which makes the loop seamless.
  wave.rotationEuler("Arm", {{0.0f, {0.0f, 0.0f, -20.0f}}, {0.5f, {0.0f, 0.0f, 30.0f}}, {1.0f, {0.0f, 0.0f, -20.0f}}});
  // wave is moved from here; use waveClip afterwards.
  auto waveClip = std::make_shared<const AnimationClip>(std::move(wave));
  // The controller starts in Wave and leaves for Idle once Isidle is set. Idle has no clip, and
  // there is no transition back.
  auto& animator = person.addComponent<Animator>();
  (void)animator.setController(std::make_shared<const AnimatorController>(AnimatorController{
      .parameters = {{.name = "Isidle"}},
      .layers = {{.name = "Base",
                  .defaultState = "Wave",
                  .states = {{.name = "Wave", .clip = waveClip}, {.name = "Idle"}},
                  .transitions = {{.from = "Wave", .to = "Idle", .conditions = {{.parameter = "Isidle"}}}}}}}));

  // The glow marks the loading point (the level's first stop).
  GameObject* glow = nullptr;
  // A level without stops leaves glow null, and that null is what gets stored for the chapter
  // below.
  if (!level.stops.empty()) {
    const BayData& stop = level.stops.front();
    glow = &posed(scene, parent, "Loading Glow", stop.pose);
    // The disc is 3 m larger than the stop in both directions, so it shows round a bus standing on
    // it.
    look(scene, glow->transform(), "Ring", p.shapes.disc, p.beacon, {0.0f, 0.06f, 0.0f},
         {stop.size.x + 3.0f, 0.02f, stop.size.y + 3.0f});
  }
  loading.drums_on_truck2 = &drums;
  // Both lists are indexed by chapter. They are sized for all chapters, but this function fills
  // the chosen one alone, so the other entries stay empty.
  loading.glow.resize(w.chapters.size());
  loading.Calling_person.resize(w.chapters.size());
  loading.glow[w.chosen] = glow;
  loading.Calling_person[w.chosen] = &person;
}

// ---- hurdles

void buildHurdle(const MissionScene& w, Transform& parent, const HurdleMission& hurdle) {
  const WorldPalette& p = w.palette;
  GameObject& root = posed(w.scene, parent, "Hurdle", hurdle.pose);
  root.setTag("hurdle");
  // Accepts kCargoGroup and nothing else, so it reacts to load pieces. The centre is at half the
  // height, which stands the volume on the ground.
  root.addComponent<BoxCollider>(BoxColliderSettings{.size = hurdle.size,
                                                     .center = {0.0f, hurdle.size.y * 0.5f, 0.0f},
                                                     .isTrigger = true,
                                                     .filter = {.group = kCargoGroup, .mask = kCargoGroup}});
  // Striped bollards along its length: where a log would land.
  const int posts = std::max(2, static_cast<int>(hurdle.size.z / 2.5f));
  for (int i = 0; i < posts; ++i) {
    // Puts each post in the middle of its equal share: 4 posts on 10 m stand at -3.75, -1.25, 1.25
    // and 3.75.
    const float z = -hurdle.size.z * 0.5f + hurdle.size.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(posts);
    look(w.scene, root.transform(), "Bollard", p.shapes.cylinder, p.craneYellow, {0.0f, 0.45f, z}, {0.3f, 0.9f, 0.3f});
    look(w.scene, root.transform(), "Stripe", p.shapes.cylinder, p.darkMetal, {0.0f, 0.6f, z}, {0.32f, 0.12f, 0.32f});
  }
}

// ---- troops

// A soldier from boxes: khaki body and legs that swing while walking and fold while climbing.
GameObject& buildSoldier(const MissionScene& w, Transform& parent, const std::string& name, bool walker) {
  const WorldPalette& p = w.palette;
  GameObject& soldier = w.scene.createObject(name, &parent);
  look(w.scene, soldier.transform(), "Body", p.shapes.box, p.khaki, {0.0f, 1.1f, 0.0f}, {0.5f, 0.75f, 0.3f});
  look(w.scene, soldier.transform(), "Head", p.shapes.sphere, p.wood, {0.0f, 1.68f, 0.0f}, {0.3f, 0.3f, 0.3f});
  look(w.scene, soldier.transform(), "Helmet", p.shapes.sphere, p.pine, {0.0f, 1.78f, 0.0f}, {0.36f, 0.2f, 0.36f});
  for (const float x : {-0.12f, 0.12f}) {
    // The leg object is the hip joint at 0.72 m and the box hangs 0.36 m below it, so the foot
    // touches the ground and rotation swings the leg from the hip. The walk and climb clips find
    // the legs by these names.
    GameObject& leg = w.scene.createObject(x < 0.0f ? "Left Leg" : "Right Leg", &soldier.transform());
    leg.transform().setLocalPosition({x, 0.72f, 0.0f});
    look(w.scene, leg.transform(), "Look", p.shapes.box, p.darkMetal, {0.0f, -0.36f, 0.0f}, {0.16f, 0.72f, 0.18f});
  }
  // The seated figures stop here: they are looks without tag, collider, body or clips.
  if (!walker) return soldier;
  soldier.setTag("ArmyPerson");
  // Soldiers and route points share kTroopGroup as group and mask, so they meet each other and
  // neither the bus nor its load.
  soldier.addComponent<BoxCollider>(BoxColliderSettings{
      .size = {0.5f, 1.8f, 0.5f}, .center = {0.0f, 0.9f, 0.0f}, .filter = {.group = kTroopGroup, .mask = kTroopGroup}});
  // Kinematic, because the path follower moves the soldier; the body is there to take part in
  // trigger contacts without being pushed or falling.
  soldier.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true, .useGravity = false});
  auto& animation = soldier.addComponent<Animation>();
  AnimationClip walk("walk", 0.6f, WrapMode::Loop);
  // The legs swing in opposite phase, from 25 to -25 degrees and back in 0.6 s, with equal end
  // keys for a smooth loop.
  walk.rotationEuler("Left Leg",
                     {{0.0f, {25.0f, 0.0f, 0.0f}}, {0.3f, {-25.0f, 0.0f, 0.0f}}, {0.6f, {25.0f, 0.0f, 0.0f}}});
  walk.rotationEuler("Right Leg",
                     {{0.0f, {-25.0f, 0.0f, 0.0f}}, {0.3f, {25.0f, 0.0f, 0.0f}}, {0.6f, {-25.0f, 0.0f, 0.0f}}});
  // ClampForever holds the folded pose after 0.2 s. The right leg has its last key at 0.1 s and
  // keeps -40 degrees from there on.
  AnimationClip climb("climb", 0.2f, WrapMode::ClampForever);
  climb.rotationEuler("Left Leg", {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.2f, {-70.0f, 0.0f, 0.0f}}});
  climb.rotationEuler("Right Leg", {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.1f, {-40.0f, 0.0f, 0.0f}}});
  animation.addClip(std::move(walk));
  animation.addClip(std::move(climb));
  return soldier;
}

// The troop group beside the level's first stop: the soldiers in a row on the pavement, the way to the bus door, the
// points at the door and inside, the seats in the bus, and the camera that watches them board.
void buildTroops(const MissionScene& w, Transform& missions, const TroopBoardingMission& troops, const LevelData& level,
                 GameObject& groups) {
  // The whole layout hangs on the first stop, so without one there is nothing to build.
  if (level.stops.empty()) return;
  Scene& scene = w.scene;
  const BayData& stop = level.stops.front();
  // Everything is laid out in the stop's own space: +x is the kerb side, +z the way the bus faces.
  GameObject& group = groups.transform().child(static_cast<std::size_t>(level.number - 1)).gameObject();
  group.setName("Troop Group");
  // Set the pose before anything below calls transformPoint, as the camera target and the route
  // points are turned into world positions with it.
  group.transform().setPosition(stop.pose.position);
  group.transform().setEulerAngles({0.0f, stop.pose.yawDegrees, 0.0f});
  // Both boarding triggers lie where the bus's nose is once it stands in the stop: the soldiers walk to the door of a
  // bus centred on the stop, so one still rolling in must not start them.
  const BoxColliderSettings noseVolume{
      .size = {stop.size.x, 4.0f, kNoseVolumeMetres},
      .center = {0.0f, 2.0f, kNoseAheadMetres + kNoseVolumeMetres * 0.5f},
      .isTrigger = true,
      .filter = {.group = collision_groups::kDefault, .mask = collision_groups::kVehicle}};
  // The volume spans z = 5 to 7 ahead of the stop's centre over the stop's full width, and its
  // mask accepts vehicles alone.
  group.addComponent<BoxCollider>(noseVolume);
  auto& army = group.addComponent<ArmySettingInTruck>();
  army.mainCamera = w.mainCamera;
  army.controls = w.controls;
  army.truck = &w.bus;
  GameObject& camera = scene.createObject("Boarding Camera", &group.transform());
  camera.transform().setLocalPosition({kLineX + 9.0f, 4.5f, 14.0f});
  // lookAt takes a world point, so the target beside the door is converted out of the stop's space
  // first.
  camera.transform().lookAt(group.transform().transformPoint({1.0f, 1.2f, 1.0f}));
  camera.addComponent<Camera>(
      CameraSettings{.fieldOfViewDegrees = 50.0f, .nearClip = 0.3f, .farClip = 400.0f, .cullingMask = ~kMinimapLayer});
  // Off until the boarding needs it, so it does not compete with the main camera.
  camera.setActive(false);
  army.OtherCamera = &camera;

  GameObject& stopPoint = scene.createObject("Troop Stop", &group.transform());
  // The same volume as on the group, so the parking check and the boarding react at the same
  // place.
  stopPoint.addComponent<BoxCollider>(noseVolume);
  auto& stopBay = stopPoint.addComponent<parkingAtPoint>();
  // The arrow handler is optional; without it the markers keep their default.
  if (w.arrowHandler != nullptr) stopBay.stopMarkers = w.arrowHandler->Stop;

  // To the door (front right of the bus), then up and in to the seat point.
  const glm::vec3 door{1.9f, 0.0f, 3.6f};
  GameObject& toDoor = scene.createObject("Path To The Door", &group.transform());
  // A short walk straight towards the bus, from x = 3.3 to the door at 1.9. It ends where route
  // point "1" is placed.
  toDoor.addComponent<WaypointPath>(WaypointPathSettings{.points = {door + glm::vec3(1.4f, 0, 0), door}});
  GameObject& inside = scene.createObject("Path Inside", &group.transform());
  // Starts at the door's z, 0.6 m up, moves to the middle of the bus and then back along it. The
  // last point is where route point "SetAnim" is placed.
  inside.addComponent<WaypointPath>(
      WaypointPathSettings{.points = {{0.9f, 0.6f, 3.6f}, {0.0f, 0.6f, 3.0f}, {0.0f, 0.6f, 1.2f}}});
  const glm::vec3 lineStart{kLineX, 0.0f, 4.0f};
  for (int i = 0; i < troops.soldiers; ++i) {
    GameObject& soldier = buildSoldier(w, group.transform(), "Soldier " + std::to_string(i + 1), true);
    // The row runs backwards from z = 4.0 in steps of 1.1 m: 4.0, 2.9, 1.8 and so on. The -90
    // degree turn below faces the soldiers towards the bus.
    soldier.transform().setLocalPosition(lineStart + glm::vec3(0.0f, 0.0f, -1.1f * static_cast<float>(i)));
    soldier.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
    auto& follower = soldier.addComponent<PathFollower>(PathFollowerSettings{.speed = kSoldierSpeed});
    follower.setPath(toDoor.getComponent<WaypointPath>());
    // The path is set but the follower is off, so the soldiers wait in line until it is enabled.
    follower.setEnabled(false);
    army.armyPerson.emplace_back(&soldier);
  }
  // The seats: soldiers sitting in the bus in pairs, seen through its windows.
  std::vector<Handle<GameObject>> seats;
  for (int i = 0; i < troops.soldiers; ++i) {
    GameObject& seated = buildSoldier(w, w.bus.transform(), "Seated Soldier " + std::to_string(i + 1), false);
    // Parented to the bus so the seated soldiers ride along. Pairs sit at z = 2.6, 1.2 and -0.2,
    // one on either side of the aisle.
    seated.transform().setLocalPosition({i % 2 == 0 ? -0.6f : 0.6f, 0.55f, 2.6f - 1.4f * static_cast<float>(i / 2)});
    seated.setActive(false);
    seats.emplace_back(&seated);
  }
  // Makes one route point. It hangs under the level's missions and not under the troop group, so
  // its position has to be converted to world space.
  const auto point = [&](const char* tag, glm::vec3 at) {
    GameObject& made = scene.createObject(std::string("Route Point ") + tag, &missions);
    // Inactive while it is being filled in and activated as the last step, so that ChangeAnimation
    // does not come alive with half its fields unset.
    made.setActive(false);
    made.setTag(tag);
    made.transform().setPosition(group.transform().transformPoint(at));
    made.addComponent<BoxCollider>(BoxColliderSettings{.size = {0.6f, 2.0f, 0.6f},
                                                       .center = {0.0f, 1.0f, 0.0f},
                                                       .isTrigger = true,
                                                       .filter = {.group = kTroopGroup, .mask = kTroopGroup}});
    auto& change = made.addComponent<ChangeAnimation>();
    // The order matters to whoever indexes it: 0 is the way to the door, 1 the way inside.
    change.paths = {toDoor.getComponent<WaypointPath>(), inside.getComponent<WaypointPath>()};
    change.armysc.resize(w.chapters.size());
    // Stores the parent of all the level groups, not this level's group, in the chosen chapter's
    // entry; the level's own group is found as a child of it.
    change.armysc[w.chosen] = &groups;
    change.handbrake = w.gameplay.hud.handBrakToogle;
    change.armyPersonsTruck1 = seats;
    made.setActive(true);
  };
  // Two points, one at the end of each path, so a soldier reaches the first at the door and the
  // second inside.
  point("1", door);
  point("SetAnim", {0.0f, 0.6f, 1.2f});
}

}  // namespace

void buildCargoMissions(const MissionScene& w) {
  GameplayScript& g = w.gameplay;
  // Added before the early return below, so the bus has this component even when the chapter has
  // no mode object or no loading mission.
  auto& loading = w.bus.addComponent<SetCargoOntrucks>();
  loading.ObjectiveDialog = g.dialogs.ObjectiveDialog;
  loading.objectivetext = g.dialogs.objectiveText;
  loading.truck = &w.bus;
  loading.gameplayscript = &g.gameObject();
  if (w.arrowHandler != nullptr) {
    loading.stopMarkers = w.arrowHandler->Stop;
    // Captures a handle by value and tests it at each call, so the callback does nothing once the
    // arrow handler is gone.
    loading.changeTarget = [arrow = Handle<ArrowHandlerScript>(w.arrowHandler)] {
      if (arrow) arrow->ChangeTargetTransform();
    };
  }

  const ChapterData& chapter = w.chapters[w.chosen];
  // The list of modes may be shorter than the list of chapters, so the index is checked here; a
  // missing or empty entry ends the function.
  GameObject* modes = w.chosen < g.levels.Modes.size() ? g.levels.Modes[w.chosen].get() : nullptr;
  if (modes == nullptr) return;
  // One child per level, as the route points look the level's troop group up.
  GameObject& groups = w.scene.createObject("Troop Groups " + std::to_string(chapter.chapter));
  // A separate pass over all levels, including those without troops, so that child index = level
  // number - 1 holds when buildTroops looks its group up. The groups start inactive.
  for (const LevelData& level : chapter.levels) {
    w.scene.createObject("Level " + std::to_string(level.number), &groups.transform()).setActive(false);
  }
  for (const LevelData& level : chapter.levels) {
    // Leaves out levels that the mode object has no child for. Numbers must start at 1, because
    // the line below subtracts one to get the index.
    if (static_cast<std::size_t>(level.number) > modes->transform().childCount()) continue;
    Transform& levelObject = modes->transform().child(static_cast<std::size_t>(level.number - 1));
    Transform* missions = levelObject.find("Missions");
    // Without a "Missions" child the objects go directly under the level, so they still belong to
    // it.
    if (missions == nullptr) missions = &levelObject;
    for (const MissionEntry& entry : level.missionEntries) {
      // An entry holds one kind of mission, so at most one of these three tests succeeds; other
      // kinds pass through untouched. A level may list several entries.
      if (const auto* m = std::get_if<CargoLoadingMission>(&entry))
        buildBrokenDownTruck(w, *missions, *m, level, loading);
      if (const auto* m = std::get_if<HurdleMission>(&entry)) buildHurdle(w, *missions, *m);
      if (const auto* m = std::get_if<TroopBoardingMission>(&entry)) buildTroops(w, *missions, *m, level, groups);
    }
  }
}

}  // namespace bl::content
