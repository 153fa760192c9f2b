// The vehicle-switch levels. Sections: the parking scene / the yard gate / buildVehicleSwitches.
//
// Under the level's "Missions":
//   Vehicle Switch      CheckPointScript (resume at the second stage)
//     First Stage       the car (SubstituteVehicle: driven instead of the chosen vehicle), the switch bay
//                       (SwitchToTruck, tagged "point" for the minimap), its scripted copy and camera, the open gate
//     Second Stage      the parked car and the closed gate, inactive until the switch; shown, it turns the arrow
//                       to the destination and releases the chosen vehicle (HandOverVehicle)
// The level's destination bay is the final bay, inactive until the switch; the level's spawn point becomes the
// truck's waiting place, where the chosen vehicle stands through the first stage.

#include <glm/gtc/quaternion.hpp>

#include "content/gameplay/MeshParts.h"
#include "content/gameplay/MissionBuilders.h"
#include "content/gameplay/VehiclePrefabs.h"
#include "content/levels/MissionData.h"
#include "level/GameplayScript.h"
#include "missions/ArrowHandlerScript.h"
#include "missions/CheckPointScript.h"
#include "missions/HandOverVehicle.h"
#include "missions/PassengerSceneBinding.h"
#include "missions/SwitchToTruck.h"
#include "missions/enableSelectedTruck.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Assert.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "vehicle/SubstituteVehicle.h"

namespace bl::content {

namespace {

// The parking clip: out of the bay and onto the verge beside it.
constexpr float kParkSeconds = 3.0f;

// ---- the parking scene

// The bay: a trigger over a pad in the stop colours; the pad is the bay's own mesh, which the scene switches off.
GameObject& buildSwitchBay(MissionContext& c, Transform& parent, const BayData& bay) {
  const WorldPalette& p = c.palette;
  GameObject& root = bayTrigger(c.scene, parent, "Switch Bay", bay, "point");
  const glm::vec2 size = bay.size;
  Parts marker(p.shapes);
  markBay(marker, size, p.stopPad, p.stopEdge);
  // A "P" board on the kerb side.
  marker.box(p.metal, {size.x * 0.5f + 1.6f, 1.6f, size.y * 0.3f}, {0.12f, 3.2f, 0.12f});
  marker.box(p.signBlue, {size.x * 0.5f + 1.6f, 3.2f, size.y * 0.3f}, {0.08f, 0.9f, 0.9f});
  marker.box(p.signWhite, {size.x * 0.5f + 1.55f, 3.3f, size.y * 0.3f - 0.1f}, {0.06f, 0.5f, 0.12f});
  marker.box(p.signWhite, {size.x * 0.5f + 1.55f, 3.45f, size.y * 0.3f + 0.08f}, {0.06f, 0.2f, 0.25f});
  marker.build(root, false);
  return root;
}

// The scripted copy: the car's look, which its animator drives from the bay to the parked pose and then leaves in
// the state "End". The animator starts disabled (the bay's PlayNow enables it).
GameObject& buildFakeCar(MissionContext& c, Transform& bay, const VehicleSwitchMission& m) {
  GameObject& fake = c.scene.createObject("Fake Car", &bay);
  buildSwitchCarLook(c.scene, fake.transform(), "Look", c.palette);
  const Transform& frame = bay;
  const glm::vec3 parked = frame.inverseTransformPoint(m.parked.position);
  const float turn = m.parked.yawDegrees - m.bay.pose.yawDegrees;
  // Ahead, then a swing out to the kerb side and straight again beside the bay.
  const glm::vec3 pulled{0.0f, 0.0f, parked.z * 0.5f + 3.0f};
  const glm::vec3 across{parked.x * 0.7f, 0.0f, parked.z + 2.0f};
  auto clip = std::make_shared<AnimationClip>("Park", kParkSeconds);
  clip->position("Look", {{0.0f, glm::vec3(0.0f)}, {1.0f, pulled}, {2.2f, across}, {kParkSeconds, parked}});
  clip->rotationEuler("Look", {{0.0f, glm::vec3(0.0f)},
                               {1.0f, glm::vec3(0.0f)},
                               {1.7f, {0.0f, 35.0f, 0.0f}},
                               {kParkSeconds, {0.0f, turn, 0.0f}}});
  AnimatorLayer layer{.name = "Base", .defaultState = "Park", .states = {{.name = "Park", .clip = clip}}};
  layer.states.push_back({.name = SwitchToTruck::kEndState});
  layer.transitions.push_back({.from = "Park", .to = SwitchToTruck::kEndState, .exitTime = 1.0f});
  auto& animator = fake.addComponent<Animator>();
  const Status set =
      animator.setController(std::make_shared<AnimatorController>(AnimatorController{.layers = {layer}}));
  BL_ASSERT(set.ok(), "the parking controller is valid");
  animator.setEnabled(false);
  fake.setActive(false);
  return fake;
}

GameObject& parkingCamera(Scene& scene, Transform& bay) {
  GameObject& camera = scene.createObject("Parking Camera", &bay);
  camera.transform().setLocalPosition({-7.0f, 4.5f, -9.0f});
  camera.transform().lookAt(bay.transformPoint({3.0f, 0.6f, 3.0f}));
  camera.addComponent<Camera>(CameraSettings{
      .fieldOfViewDegrees = 50.0f, .nearClip = 0.3f, .farClip = 600.0f, .depth = 0.5f, .cullingMask = ~kMinimapLayer});
  camera.addComponent<AudioListener>();
  camera.setActive(false);
  return camera;
}

// ---- the yard gate

// Two posts beside the parked car's place with a striped boom: up (open) or across (closed).
GameObject& buildGate(MissionContext& c, Transform& parent, const PoseData& parked, bool closed) {
  const WorldPalette& p = c.palette;
  GameObject& gate = posed(c.scene, parent, closed ? "Closed Gate" : "Open Gate", parked);
  Parts parts(p.shapes);
  constexpr float kSide = -1.6f;  // between the parked car and the road
  constexpr float kHalfSpan = 3.2f;
  for (const float z : {-kHalfSpan, kHalfSpan}) parts.box(p.metal, {kSide, 0.6f, z}, {0.2f, 1.2f, 0.2f});
  if (closed) {
    for (int i = 0; i < 4; ++i) {
      const float z = -kHalfSpan + 0.8f + 1.6f * static_cast<float>(i);
      parts.box(i % 2 == 0 ? p.signWhite : p.flagRed, {kSide, 1.05f, z}, {0.12f, 0.12f, 1.6f});
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      const float y = 1.9f + 1.6f * static_cast<float>(i);
      parts.box(i % 2 == 0 ? p.signWhite : p.flagRed, {kSide, y, -kHalfSpan}, {0.12f, 1.6f, 0.12f});
    }
  }
  parts.build(gate);
  return gate;
}

// ---- one level

void buildSwitchLevel(MissionContext& c, Transform& missions, const LevelData& level, const VehicleSwitchMission& m,
                      GameObject* spawnPoint, const std::shared_ptr<const AudioClip>& engineClip) {
  Scene& scene = c.scene;
  GameObject& group = scene.createObject("Vehicle Switch", &missions);
  GameObject& first = scene.createObject("First Stage", &group.transform());
  GameObject& second = scene.createObject("Second Stage", &group.transform());

  GameObject& car = buildSwitchCar(scene, first.transform(), c.palette, engineClip);
  car.transform().setPosition(level.spawn.position);
  car.transform().setEulerAngles({0.0f, level.spawn.yawDegrees, 0.0f});
  scene.createObject("Map Follow", &car.transform()).setTag("mapfollow");
  car.addComponent<SubstituteVehicle>();

  GameObject& bay = buildSwitchBay(c, first.transform(), m.bay);
  GameObject& fake = buildFakeCar(c, bay.transform(), m);
  GameObject& camera = parkingCamera(scene, bay.transform());
  GameObject& openGate = buildGate(c, first.transform(), m.parked, false);

  Transform& parked = buildSwitchCarLook(scene, second.transform(), "Parked Car", c.palette).transform();
  parked.setPosition(m.parked.position);
  parked.setEulerAngles({0.0f, m.parked.yawDegrees, 0.0f});
  GameObject& closedGate = buildGate(c, second.transform(), m.parked, true);
  second.addComponent<enableSelectedTruck>().arrowTarget = c.arrowHandler;
  second.addComponent<HandOverVehicle>();
  second.setActive(false);

  // The final bay: the level's destination, held back until the switch.
  Transform* destination = missions.parent() != nullptr ? missions.parent()->find("Destination") : nullptr;
  if (destination != nullptr) destination->gameObject().setActive(false);
  // The truck waits where the second stage starts: the controller places the chosen vehicle on the spawn point.
  if (spawnPoint != nullptr) {
    spawnPoint->transform().setPosition(m.truck.position);
    spawnPoint->transform().setEulerAngles({0.0f, m.truck.yawDegrees, 0.0f});
  }

  auto& change = bay.addComponent<SwitchToTruck>();
  Image* gauge = c.canvas != nullptr ? &bayGauge(c) : nullptr;
  change.parkingfill = gauge;
  change.Car = &car;
  change.FakeCar = &fake;
  change.FakeCar2 = &second;
  if (destination != nullptr) change.FinalParking = &destination->gameObject();
  change.closeGate = &closedGate;
  change.openGate = &openGate;
  change.MainCamera = c.mainCamera;
  change.ParkingCamera = &camera;
  auto& binding = bay.addComponent<PassengerSceneBinding>();  // shows the gauge's frame while it fills
  binding.gauge = gauge;
  binding.gaugeFrame = c.bayGaugeFrame;

  auto& resume = group.addComponent<CheckPointScript>();
  resume.StartTruck = &first;
  resume.EndTruck = &second;
  if (destination != nullptr) resume.FinalPostion = &destination->gameObject();
}

}  // namespace

void buildVehicleSwitches(MissionContext& c, const std::vector<ChapterData>& chapters,
                          std::shared_ptr<const AudioClip> engineClip) {
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    for (const LevelData& level : chapters[i].levels) {
      const auto* change = findMission<VehicleSwitchMission>(level);
      Transform* missions = c.missionsOf(i, level.number);
      if (change == nullptr || missions == nullptr) continue;
      GameObject* spawns =
          i < c.gameplay.levels.modesSpawnpoints.size() ? c.gameplay.levels.modesSpawnpoints[i].get() : nullptr;
      GameObject* spawn =
          spawns != nullptr && static_cast<std::size_t>(level.number) <= spawns->transform().childCount()
              ? &spawns->transform().child(static_cast<std::size_t>(level.number - 1)).gameObject()
              : nullptr;
      buildSwitchLevel(c, *missions, level, *change, spawn, engineClip);
    }
  }
}

}  // namespace bl::content
