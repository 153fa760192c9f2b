// The passenger levels. Sections: shapes / the bays / the scripted copy of the vehicle / the passenger / the police
// car / buildPassengers.

#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/gameplay/MeshParts.h"
#include "content/gameplay/MissionBuilders.h"
#include "content/gameplay/VehiclePrefabs.h"
#include "content/levels/MissionData.h"
#include "level/GameplayScript.h"
#include "missions/ArrowHandlerScript.h"
#include "missions/DistanceOfObjects.h"
#include "missions/DropPassenger.h"
#include "missions/PassengerPicking.h"
#include "missions/PassengerSceneBinding.h"
#include "missions/PoliceLights.h"
#include "missions/enableSelectedTruck.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/paths/PathFollower.h"
#include "platform/paths/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace bl::content {

namespace {

// A camera placed in `frame`'s space that looks at a point of it.
GameObject& sceneCamera(Scene& scene, Transform& frame, const std::string& name, glm::vec3 eye, glm::vec3 at) {
  GameObject& camera = scene.createObject(name, &frame);
  camera.transform().setLocalPosition(eye);
  camera.transform().lookAt(frame.transformPoint(at));
  camera.addComponent<Camera>(CameraSettings{
      .fieldOfViewDegrees = 50.0f, .nearClip = 0.3f, .farClip = 600.0f, .depth = 0.5f, .cullingMask = ~kMinimapLayer});
  // The driving camera, which hears the world, is off while a scene camera shows it.
  camera.addComponent<AudioListener>();
  camera.setActive(false);
  return camera;
}

// The scenes' length: the scripted copy's clip. The passenger's walk is shorter, so she is aboard before it ends.
constexpr float kSceneSeconds = 6.0f;
constexpr float kWalkSeconds = 5.0f;
// Where the passenger waits, on the pavement beside the bay's front half, and the door she walks to.
constexpr glm::vec3 kWaitingSpot{5.2f, 0.0f, 2.6f};
constexpr glm::vec3 kDoor{1.9f, 0.0f, 4.4f};
constexpr glm::vec3 kAboard{0.8f, 0.35f, 4.4f};

// ---- the bays

// A passenger bay: a trigger over a translucent pad in the stop colours with a bus-stop sign; its marker is the
// bay's own mesh, which the scene switches off. Tagged "point" so that the minimap shows it as the next stop.
GameObject& buildPassengerBay(MissionContext& c, Transform& parent, const BayData& bay, const std::string& name) {
  const WorldPalette& p = c.palette;
  GameObject& root = bayTrigger(c.scene, parent, name, bay, "point");
  const glm::vec2 size = bay.size;
  Parts marker(p.shapes);
  markBay(marker, size, p.stopPad, p.stopEdge);
  marker.box(p.metal, {size.x * 0.5f + 1.6f, 1.6f, size.y * 0.3f}, {0.12f, 3.2f, 0.12f});
  marker.box(p.signBlue, {size.x * 0.5f + 1.6f, 3.2f, size.y * 0.3f}, {0.08f, 0.8f, 0.8f});
  marker.box(p.signWhite, {size.x * 0.5f + 1.55f, 3.2f, size.y * 0.3f}, {0.06f, 0.45f, 0.45f});
  marker.build(root, false);
  return root;
}

// ---- the scripted copy of the vehicle

// A yellow city bus standing in the bay; its clip "Take 001" opens the front door, holds it while the passenger
// walks, and closes it. The clip's length is the scene's.
GameObject& buildFakeCar(MissionContext& c, Transform& bay) {
  const WorldPalette& p = c.palette;
  const MaterialPtr yellow = Material::lit(rgb(0.98f, 0.76f, 0.10f), "fake bus yellow");
  const MaterialPtr tyre = Material::lit(rgb(0.08f, 0.08f, 0.09f), "fake bus tyre");
  GameObject& car = c.scene.createObject("Fake Car", &bay);
  constexpr glm::vec3 kBody{2.55f, 2.7f, 12.0f};
  constexpr float kClearance = 0.45f;
  constexpr float kMid = kClearance + kBody.y * 0.5f;
  Parts body(p.shapes);
  body.box(yellow, {0.0f, kMid, 0.0f}, kBody);
  body.box(p.darkMetal, {0.0f, kClearance + 0.15f, 0.0f}, {kBody.x + 0.04f, 0.3f, kBody.z + 0.04f});
  body.box(p.glass, {0.0f, kClearance + 1.85f, -0.4f}, {kBody.x + 0.04f, 0.9f, kBody.z - 2.2f});
  body.box(p.glass, {0.0f, kClearance + 1.7f, kBody.z * 0.5f + 0.01f}, {kBody.x - 0.3f, 1.3f, 0.04f});
  body.box(p.signWhite, {0.0f, kClearance + kBody.y + 0.05f, 0.0f}, {kBody.x - 0.2f, 0.1f, kBody.z - 0.6f});
  for (const float z : {-3.8f, 3.8f}) {
    for (const float x : {-1.0f, 1.0f}) body.wheel(tyre, {x * (kBody.x * 0.5f - 0.1f), 0.5f, z}, 0.5f, 0.35f);
  }
  body.build(c.scene, car.transform(), "Body");
  // The front door on the kerb side, sliding back along the body.
  const glm::vec3 shut{kBody.x * 0.5f + 0.03f, kClearance + 1.25f, kDoor.z};
  const glm::vec3 open = shut + glm::vec3(0.08f, 0.0f, -1.1f);
  GameObject& door = c.scene.createObject("Door", &car.transform());
  door.transform().setLocalPosition(shut);
  Parts(p.shapes).box(p.glass, {0.0f, 0.0f, 0.0f}, {0.06f, 2.3f, 1.0f}).build(door);
  AnimationClip scene(PassengerBay::kSceneClip, kSceneSeconds);
  scene.position("Door", {{0.0f, shut}, {0.8f, open}, {kSceneSeconds - 0.8f, open}, {kSceneSeconds, shut}});
  car.addComponent<Animation>().addClip(std::move(scene));
  car.setActive(false);
  return car;
}

// ---- the passenger

// A traveller with a suitcase. Clip "Take 001" walks her from the pavement to the door and aboard, legs swinging;
// played backwards it brings her out. `waiting`: she stands on the pavement before the scene (the pick-up); the
// drop-off's figure shows only while its clip plays.
GameObject& buildPassenger(MissionContext& c, Transform& bay, bool waiting) {
  const WorldPalette& p = c.palette;
  const MaterialPtr coat = Material::lit(rgb(0.78f, 0.22f, 0.36f), "passenger coat");
  const MaterialPtr skin = Material::lit(rgb(0.93f, 0.75f, 0.60f), "passenger skin");
  const MaterialPtr hair = Material::lit(rgb(0.30f, 0.18f, 0.10f), "passenger hair");
  const MaterialPtr trousers = Material::lit(rgb(0.16f, 0.20f, 0.34f), "passenger trousers");
  const MaterialPtr suitcase = Material::lit(rgb(0.20f, 0.55f, 0.62f), "suitcase");
  GameObject& passenger = c.scene.createObject("Passenger", &bay);
  passenger.transform().setLocalPosition(kWaitingSpot);
  passenger.transform().setLocalEulerAngles({0.0f, -75.0f, 0.0f});
  GameObject& figure = c.scene.createObject("Figure", &passenger.transform());
  Parts upper(p.shapes);
  upper.box(coat, {0.0f, 1.18f, 0.0f}, {0.46f, 0.66f, 0.26f});
  upper.box(coat, {-0.3f, 1.16f, 0.0f}, {0.12f, 0.6f, 0.14f});
  upper.box(coat, {0.3f, 1.16f, 0.0f}, {0.12f, 0.6f, 0.14f});
  upper.sphere(skin, {0.0f, 1.72f, 0.0f}, {0.3f, 0.34f, 0.3f});
  upper.sphere(hair, {0.0f, 1.8f, -0.04f}, {0.33f, 0.26f, 0.33f});
  upper.box(suitcase, {0.42f, 0.55f, 0.0f}, {0.16f, 0.55f, 0.42f});
  upper.box(p.darkMetal, {0.42f, 0.9f, 0.0f}, {0.04f, 0.18f, 0.12f});
  upper.build(c.scene, figure.transform(), "Body");
  for (const auto& [name, x] : {std::pair{"Leg L", -0.12f}, std::pair{"Leg R", 0.12f}}) {
    GameObject& hip = c.scene.createObject(name, &figure.transform());
    hip.transform().setLocalPosition({x, 0.86f, 0.0f});
    Parts(p.shapes).box(trousers, {0.0f, -0.43f, 0.0f}, {0.17f, 0.86f, 0.19f}).build(hip);
  }
  AnimationClip walk(PassengerBay::kSceneClip, kWalkSeconds);
  const float reach = kWalkSeconds - 1.2f;
  walk.position("", {{0.0f, kWaitingSpot},
                     {reach, kDoor},
                     {reach + 0.5f, kDoor + glm::vec3(-0.2f, 0.35f, 0.0f)},
                     {kWalkSeconds, kAboard}});
  walk.rotationEuler("", {{0.0f, {0.0f, -75.0f, 0.0f}}, {reach, {0.0f, -90.0f, 0.0f}}});
  std::vector<Keyframe<glm::vec3>> left;
  std::vector<Keyframe<glm::vec3>> right;
  constexpr float kStride = 0.4f;
  for (int i = 0; static_cast<float>(i) * kStride <= kWalkSeconds; ++i) {
    const float swing = (i % 2 == 0 ? 1.0f : -1.0f) * 24.0f;
    left.push_back({static_cast<float>(i) * kStride, {swing, 0.0f, 0.0f}});
    right.push_back({static_cast<float>(i) * kStride, {-swing, 0.0f, 0.0f}});
  }
  walk.rotationEuler("Figure/Leg L", left);
  walk.rotationEuler("Figure/Leg R", right);
  walk.activation("Figure", {{0.0f, true}, {kWalkSeconds, true}});
  passenger.addComponent<Animation>().addClip(std::move(walk));
  if (!waiting) {
    passenger.transform().setLocalPosition(kAboard);
    figure.setActive(false);
  }
  return passenger;
}

// ---- the police car

struct PoliceParts {
  GameObject* car = nullptr;
  GameObject* camera = nullptr;
  DistanceOfObjects* sirenFade = nullptr;
};

// A white patrol car with a dark stripe and a light bar of two red and two blue lamps, its siren fading in as it
// closes on the player. Released at the drop-off, it chases along `route` and stops short of the destination; it
// has no collider, so it never blocks or pushes the vehicle.
PoliceParts buildPoliceCar(MissionContext& c, Transform& parent, const PassengerStopMission& m) {
  const WorldPalette& p = c.palette;
  const MaterialPtr white = Material::lit(rgb(0.95f, 0.96f, 0.98f), "police white");
  const MaterialPtr stripe = Material::lit(rgb(0.10f, 0.16f, 0.40f), "police stripe");
  const MaterialPtr tyre = Material::lit(rgb(0.08f, 0.08f, 0.09f), "police tyre");
  const MaterialPtr red = Material::emissive(rgb(1.0f, 0.12f, 0.10f), {1.0f, 0.08f, 0.05f}, "police red");
  const MaterialPtr blue = Material::emissive(rgb(0.15f, 0.35f, 1.0f), {0.08f, 0.25f, 1.0f}, "police blue");
  const MaterialPtr off = Material::lit(rgb(0.35f, 0.36f, 0.40f), "light bar");
  PoliceParts parts;
  GameObject& car = posed(c.scene, parent, "Police Car", m.police);
  Parts body(p.shapes);
  body.box(white, {0.0f, 0.75f, 0.0f}, {1.9f, 0.75f, 4.6f});
  body.box(stripe, {0.0f, 0.72f, 0.0f}, {1.92f, 0.22f, 4.2f});
  body.box(p.glass, {0.0f, 1.4f, -0.2f}, {1.72f, 0.55f, 2.3f});
  body.box(white, {0.0f, 1.7f, -0.25f}, {1.7f, 0.08f, 1.9f});
  body.box(off, {0.0f, 1.8f, -0.1f}, {1.3f, 0.12f, 0.34f});
  body.box(p.signWhite, {0.0f, 0.8f, 2.31f}, {1.5f, 0.16f, 0.02f});
  for (const float z : {-1.45f, 1.45f}) {
    for (const float x : {-1.0f, 1.0f}) body.wheel(tyre, {x * 0.88f, 0.36f, z}, 0.36f, 0.26f);
  }
  body.build(c.scene, car.transform(), "Body");
  auto& lights = car.addComponent<PoliceLights>();
  for (const float x : {-0.48f, -0.2f, 0.2f, 0.48f}) {
    GameObject& lamp = c.scene.createObject(x < 0.0f ? "Red Lamp" : "Blue Lamp", &car.transform());
    lamp.transform().setLocalPosition({x, 1.93f, -0.1f});
    MeshRenderer& glow =
        Parts(p.shapes).box(x < 0.0f ? red : blue, {0.0f, 0.0f, 0.0f}, {0.27f, 0.18f, 0.34f}).build(lamp, false);
    glow.setEnabled(false);
    (x < 0.0f ? lights.RedLights : lights.BlueLights).emplace_back(&glow);
  }
  auto& siren = car.addComponent<AudioSource>();
  siren.setClip(c.clip(ClipLibrary::kSiren));
  siren.loop = true;
  siren.playOnEnable = true;
  siren.setVolume(0.0f);
  siren.setEnabled(false);  // the light bar switches it on
  parts.sirenFade = &car.addComponent<DistanceOfObjects>();
  parts.sirenFade->target1 = &car;

  GameObject& routeObject = c.scene.createObject("Police Route", &parent);
  std::vector<glm::vec3> points;
  for (const glm::vec2& q : m.policeRoute) points.emplace_back(q.x, 0.0f, q.y);
  auto& route = routeObject.addComponent<WaypointPath>(WaypointPathSettings{.points = points});
  auto& chase = car.addComponent<PathFollower>(
      PathFollowerSettings{.speed = m.policeSpeedKmh / 3.6f, .end = PathEnd::Stop, .turnDegreesPerSecond = 90.0f});
  chase.setPath(&route);
  // Ahead of the car, a little above its roof, looking back at it as it sets off.
  parts.camera = &sceneCamera(c.scene, car.transform(), "Police Camera", {-2.8f, 2.8f, 9.0f}, {0.0f, 1.2f, 0.0f});
  car.setActive(false);
  parts.car = &car;
  return parts;
}

// A board over the drop-off's pavement that shows while the drop-off waits for the vehicle; its object also turns
// the arrow to the destination, which lies beyond the drop-off.
GameObject& buildArrivalsSign(MissionContext& c, Transform& parent, const BayData& bay) {
  const WorldPalette& p = c.palette;
  GameObject& sign = posed(c.scene, parent, "Arrivals Sign", bay.pose);
  Parts board(p.shapes);
  for (const float z : {-1.3f, 1.3f}) board.box(p.metal, {bay.size.x * 0.5f + 2.4f, 1.6f, z}, {0.12f, 3.2f, 0.12f});
  board.box(p.stripeYellow, {bay.size.x * 0.5f + 2.4f, 3.3f, 0.0f}, {0.1f, 0.9f, 3.0f});
  board.box(p.darkMetal, {bay.size.x * 0.5f + 2.34f, 3.3f, 0.0f}, {0.06f, 0.3f, 2.4f});
  board.build(sign);
  sign.setActive(false);
  return sign;
}

void buildPassengerLevel(MissionContext& c, Transform& missions, const PassengerStopMission& m) {
  GameObject& group = c.scene.createObject("Passengers", &missions);
  Image* gauge = c.canvas != nullptr ? &bayGauge(c) : nullptr;

  GameObject& drop = buildPassengerBay(c, group.transform(), m.dropOff, "Drop-off Bay");
  GameObject& dropCar = buildFakeCar(c, drop.transform());
  GameObject& dropPassenger = buildPassenger(c, drop.transform(), false);
  GameObject& dropCamera =
      sceneCamera(c.scene, drop.transform(), "Drop-off Camera", {8.0f, 3.0f, 13.0f}, {2.0f, 1.2f, 2.5f});
  const PoliceParts police = buildPoliceCar(c, group.transform(), m);
  auto& d = drop.addComponent<DropPassenger>();
  d.parkingfill = gauge;
  d.FakeCar = &dropCar;
  d.MainCamera = c.mainCamera;
  d.PassengerPickingCamera = &dropCamera;
  d.PoliceCamera = police.camera;
  d.Passenger = &dropPassenger;
  d.PoliceCar = police.car;
  d.Arrow = c.arrow;
  auto& turn = drop.addComponent<enableSelectedTruck>();
  turn.TruckMeshes = &buildArrivalsSign(c, group.transform(), m.dropOff);
  turn.arrowTarget = c.arrowHandler;
  drop.setActive(false);

  GameObject& pick = buildPassengerBay(c, group.transform(), m.pickUp, "Pick-up Bay");
  GameObject& pickCar = buildFakeCar(c, pick.transform());
  GameObject& passenger = buildPassenger(c, pick.transform(), true);
  GameObject& pickCamera =
      sceneCamera(c.scene, pick.transform(), "Boarding Camera", {8.0f, 3.0f, 13.0f}, {2.0f, 1.2f, 2.5f});
  auto& pk = pick.addComponent<PassengerPicking>();
  pk.parkingfill = gauge;
  pk.FakeCar = &pickCar;
  pk.MainCamera = c.mainCamera;
  pk.PassengerPickingCamera = &pickCamera;
  pk.Passenger = &passenger;
  pk.DropPosition = &drop;
  pk.arrow = c.arrow;

  auto& binding = group.addComponent<PassengerSceneBinding>();
  binding.pickUp = &pk;
  binding.dropOff = &d;
  binding.sirenFade = police.sirenFade;
  binding.gauge = gauge;
  binding.gaugeFrame = c.bayGaugeFrame;
}

}  // namespace

Image& bayGauge(MissionContext& c) {
  if (Image* existing = c.bayGauge.get()) return *existing;
  Image& frame =
      c.kit.panel(*c.canvas, "Bay Gauge", Anchor::top(), {0.0f, -262.0f}, {300.0f, 64.0f}, colours::kHudBack, 16);
  frame.setRaycastTarget(false);
  c.kit.label(frame.transform(), "Label", Anchor::top(), {0.0f, -4.0f}, {280.0f, 26.0f}, "STOP IN THE BAY", 17);
  Image& bar =
      c.kit.gauge(frame.transform(), "Fill", Anchor::bottom(), {0.0f, 10.0f}, {270.0f, 20.0f}, colours::kYellow);
  bar.setFillAmount(0.0f);
  frame.gameObject().setActive(false);
  c.bayGauge = &bar;
  c.bayGaugeFrame = &frame.gameObject();
  return bar;
}

void buildPassengers(MissionContext& c, const std::vector<ChapterData>& chapters) {
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    for (const LevelData& level : chapters[i].levels) {
      const auto* passengers = findMission<PassengerStopMission>(level);
      Transform* missions = c.missionsOf(i, level.number);
      if (passengers != nullptr && missions != nullptr) buildPassengerLevel(c, *missions, *passengers);
    }
  }
}

}  // namespace bl::content
