/*
 * Turns a level's mission entries into scene objects: fuel stations, crash objects, barriers and
 * checkpoint markers. Each builder poses a root from the mission data, hangs renderer-only parts
 * on it in local coordinates, then adds the colliders and the handler that play needs. One set of
 * materials is shared by all the missions of a build. Stations leave here with only their camera
 * and model set; the second entry point searches the scene for them and hands over the gauge,
 * texts, driving camera and bus, so it has to run after the build.
 */
#include "content/gameplay/FuelBuilder.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/gameplay/MeshParts.h"
#include "missions/CheckPointScript.h"
#include "missions/GasFillingHandler.h"
#include "missions/PlayerHealthHandler.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bl::content {

namespace {

// The size is used as the scale of the shared mesh and acts before the rotation, so it is given in
// the part's own unturned axes. The scale would also stretch any children, which is why groups
// such as a pump or the boom's pivot are plain unscaled objects with parts beneath them. Only a
// renderer is added: whatever must be solid or sense the bus needs its own collider on the root or
// a zone.
GameObject& part(Scene& scene, Transform& parent, const char* name, const MeshPtr& mesh, const MaterialPtr& m,
                 glm::vec3 at, glm::vec3 size, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
  GameObject& p = scene.createObject(name, &parent);
  p.transform().setLocalPosition(at);
  p.transform().setLocalEulerAngles(eulerDegrees);
  p.transform().setLocalScale(size);
  p.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = mesh, .materials = {m}});
  return p;
}

struct Looks {
  MaterialPtr white = Material::lit({0.95f, 0.95f, 0.93f, 1.0f}, "station white");
  MaterialPtr hose = Material::lit({0.12f, 0.12f, 0.13f, 1.0f}, "hose");
  MaterialPtr cone = Material::lit({1.0f, 0.45f, 0.08f, 1.0f}, "cone orange");
  MaterialPtr black = Material::lit({0.10f, 0.10f, 0.11f, 1.0f}, "bollard black");
  MaterialPtr carBody = Material::lit({0.30f, 0.52f, 0.78f, 1.0f}, "parked car");
  MaterialPtr boomRed = Material::lit({0.86f, 0.12f, 0.12f, 1.0f}, "boom red");
  MaterialPtr glow = Material::emissive({0.30f, 0.95f, 1.0f, 1.0f}, {0.25f, 0.85f, 1.0f}, "marker glow");
  MaterialPtr glowVeil = Material::translucent({0.35f, 0.90f, 1.0f, 0.18f}, "marker veil");
};

// A drive-through station: the trigger covers the lane under the canopy; the pumps stand on an island at the kerb.
void fuelStation(Scene& scene, Transform& parent, const FuelStationMission& m, WorldPalette& p, const Looks& l) {
  const WorldShapes& s = p.shapes;
  GameObject& root = posed(scene, parent, "Fuel Station", m.pose);
  // Reaches 2 m either side of the origin and 4.5 m along the lane each way. The island starts at
  // x = 3.4 - 0.7 = 2.7, so the trigger stays clear of the pumps.
  root.addComponent<BoxCollider>(
      BoxColliderSettings{.size = {4.0f, 4.0f, 9.0f}, .center = {0.0f, 2.0f, 0.0f}, .isTrigger = true});
  GameObject& model = scene.createObject("Model", &root.transform());
  Transform& t = model.transform();
  part(scene, t, "Forecourt", s.plane, p.concrete, {0.0f, 0.025f, 0.0f}, {9.0f, 1.0f, 16.0f});
  part(scene, t, "Island", s.box, p.kerb, {3.4f, 0.1f, 0.0f}, {1.4f, 0.2f, 9.0f});
  for (const float z : {-2.6f, 2.6f}) {
    GameObject& pump = scene.createObject("Pump", &t);
    // The island is 0.2 m high and centred at 0.1, so its top, where the pump stands, is at 0.2.
    // The pump's parts then measure their heights from there, and its screen is on the -x side,
    // facing the lane.
    pump.transform().setLocalPosition({3.4f, 0.2f, z});
    Transform& pt = pump.transform();
    part(scene, pt, "Body", s.box, p.fuelRed, {0.0f, 0.85f, 0.0f}, {0.8f, 1.7f, 0.6f});
    part(scene, pt, "Screen", s.box, p.glass, {-0.41f, 1.3f, 0.0f}, {0.02f, 0.35f, 0.45f});
    part(scene, pt, "Cap", s.box, l.white, {0.0f, 1.78f, 0.0f}, {0.9f, 0.16f, 0.7f});
    // The hose loops from the pump's side to the nozzle in its holster.
    part(scene, pt, "Hose", s.cylinder, l.hose, {-0.45f, 1.0f, 0.22f}, {0.06f, 0.9f, 0.06f}, {0.0f, 0.0f, 18.0f});
    part(scene, pt, "Hose Loop", s.cylinder, l.hose, {-0.55f, 0.55f, 0.1f}, {0.06f, 0.4f, 0.06f}, {70.0f, 0.0f, 0.0f});
    part(scene, pt, "Nozzle", s.box, p.darkMetal, {-0.43f, 1.2f, -0.18f}, {0.12f, 0.3f, 0.1f});
  }
  // The columns at x = 3.4 stand on the island and those at -4 beyond the lane, leaving the
  // trigger's width open between them. Their tops at 5.2 reach just into the canopy, whose
  // underside is at 5.4 - 0.225 = 5.175, so no gap shows.
  for (const float x : {-4.0f, 3.4f}) {
    for (const float z : {-4.0f, 4.0f})
      part(scene, t, "Canopy Column", s.box, l.white, {x, 2.6f, z}, {0.35f, 5.2f, 0.35f});
  }
  part(scene, t, "Canopy", s.box, l.white, {-0.3f, 5.4f, 0.0f}, {9.4f, 0.45f, 10.0f});
  // Wider and longer than the canopy by 0.1 m, so it stands out 0.05 m on each side and their
  // faces do not coincide and flicker.
  part(scene, t, "Canopy Band", s.box, p.fuelRed, {-0.3f, 5.4f, 0.0f}, {9.5f, 0.2f, 10.1f});
  part(scene, t, "Sign Pole", s.cylinder, p.metal, {5.5f, 3.0f, 5.5f}, {0.2f, 6.0f, 0.2f});
  part(scene, t, "Sign", s.box, p.fuelRed, {5.5f, 6.2f, 5.5f}, {0.2f, 1.4f, 1.4f});
  part(scene, t, "Sign Mark", s.box, l.white, {5.4f, 6.2f, 5.5f}, {0.08f, 0.6f, 0.5f});

  // The refuelling scene's view: beside the forecourt, looking at the pump and the bus.
  GameObject& camera = scene.createObject("Refuel Camera", &root.transform());
  // The position must be set before lookAt, which turns the camera from where it stands. The
  // target is given in the station's frame and converted to world space, so the view holds for any
  // pose of the station. The camera hangs from the root rather than the model, so switching the
  // model off would not take the camera with it.
  camera.transform().setLocalPosition({-7.0f, 3.2f, -9.0f});
  camera.addComponent<Camera>(CameraSettings{.fieldOfViewDegrees = 50.0f, .farClip = 400.0f, .depth = 4.0f});
  camera.transform().lookAt(root.transform().transformPoint({1.5f, 1.2f, 1.0f}));
  // The driving camera's listener goes off with it: this one hears the scene meanwhile.
  camera.addComponent<AudioListener>();
  camera.setActive(false);

  auto& station = root.addComponent<GasFillingHandler>();
  station.animCamera = camera;
  station.model = model;
}

void crashObject(Scene& scene, Transform& parent, const CrashObjectMission& m, WorldPalette& p, const Looks& l) {
  const WorldShapes& s = p.shapes;
  GameObject& root = posed(scene, parent, "Crash Object", m.pose);
  Transform& t = root.transform();
  // Each shape sets the size of the one box collider added after the switch; the parts themselves
  // stay visual. When a shape's parts change, its size has to follow.
  glm::vec3 size{0.5f};
  switch (m.shape) {
    case CrashShape::Cone:
      size = {0.5f, 0.75f, 0.5f};
      part(scene, t, "Base", s.box, l.black, {0.0f, 0.03f, 0.0f}, {0.5f, 0.06f, 0.5f});
      part(scene, t, "Cone", s.cone, l.cone, {0.0f, 0.06f, 0.0f}, {0.42f, 0.7f, 0.42f});
      part(scene, t, "Band", s.cylinder, l.white, {0.0f, 0.38f, 0.0f}, {0.27f, 0.1f, 0.27f});
      break;
    case CrashShape::Bollard:
      size = {0.3f, 1.0f, 0.3f};
      part(scene, t, "Post", s.cylinder, p.stripeYellow, {0.0f, 0.5f, 0.0f}, {0.26f, 1.0f, 0.26f});
      for (const float y : {0.3f, 0.7f})
        part(scene, t, "Band", s.cylinder, l.black, {0.0f, y, 0.0f}, {0.27f, 0.1f, 0.27f});
      break;
    case CrashShape::ParkedCar:
      size = {1.8f, 1.5f, 4.2f};
      part(scene, t, "Body", s.box, l.carBody, {0.0f, 0.6f, 0.0f}, {1.8f, 0.7f, 4.2f});
      part(scene, t, "Cabin", s.box, p.glass, {0.0f, 1.2f, -0.2f}, {1.6f, 0.6f, 2.2f});
      // The wheel mesh is scaled to 0.22 along its y axis, and the quarter turn about z lays that
      // axis across the car as the tyre's width. With the centre at 0.32 and a diameter of 0.64,
      // the wheel just touches the ground.
      for (const float x : {-0.8f, 0.8f}) {
        for (const float z : {-1.35f, 1.35f})
          part(scene, t, "Wheel", s.wheel, l.black, {x, 0.32f, z}, {0.64f, 0.22f, 0.64f}, {0.0f, 0.0f, 90.0f});
      }
      break;
    case CrashShape::Wall:
      size = {0.6f, 1.0f, 3.0f};
      part(scene, t, "Block", s.box, p.concrete, {0.0f, 0.5f, 0.0f}, {0.6f, 1.0f, 3.0f});
      for (const float z : {-1.0f, 0.0f, 1.0f})
        part(scene, t, "Stripe", s.box, l.boomRed, {0.0f, 0.75f, z}, {0.62f, 0.18f, 0.45f});
      break;
  }
  // Centred at half its height so that it rests on the ground: the parked car's 1.5 m box is
  // centred at 0.75 and reaches the cabin's roof at 1.2 + 0.3 = 1.5.
  root.addComponent<BoxCollider>(BoxColliderSettings{.size = size, .center = {0.0f, size.y * 0.5f, 0.0f}});
  root.addComponent<PlayerHealthHandler>();
}

// A boom across the road that lifts about its post. Down, a solid wall under it stops the bus; the trigger begins a
// few metres before it, so a driver must slow or stop while it rises, and ends a bus length past it, so it comes
// down only behind the bus.
constexpr float kZoneBehindMetres = 4.0f;  // before the boom, where the bus comes from
constexpr float kZoneAheadMetres = 18.0f;  // past it: longer than any bus

void barrier(Scene& scene, Transform& parent, const BarrierMission& m, WorldPalette& p, const Looks& l) {
  const WorldShapes& s = p.shapes;
  const float half = m.widthMetres * 0.5f;
  GameObject& root = posed(scene, parent, "Barrier", m.pose);
  Transform& t = root.transform();
  part(scene, t, "Post", s.box, l.white, {half + 0.4f, 0.6f, 0.0f}, {0.5f, 1.2f, 0.5f});
  part(scene, t, "Rest", s.box, l.white, {-half - 0.3f, 0.45f, 0.0f}, {0.2f, 0.9f, 0.2f});
  part(scene, t, "Booth", s.box, p.signBlue, {half + 2.2f, 1.3f, -1.0f}, {2.2f, 2.6f, 2.2f});
  part(scene, t, "Booth Roof", s.box, l.white, {half + 2.2f, 2.7f, -1.0f}, {2.6f, 0.2f, 2.6f});
  GameObject& pivot = scene.createObject("Pivot", &t);
  pivot.transform().setLocalPosition({half + 0.4f, 1.05f, 0.0f});
  const int stripes = 7;
  // The extra 0.6 m carries the boom from the pivot, 0.4 m outside the road, to 0.2 m beyond the
  // far edge, where the rest stands. For a 6 m road the pivot is at x = 3.4, the boom is 6.6 m
  // long and its tip is at -3.2, the inner face of the rest.
  const float length = m.widthMetres + 0.6f;
  // Segments run from the pivot towards -x, each centred half a step into its place: at 6.6 m a
  // step is about 0.94, so the first centre is at -0.47 and the last at -6.13. The odd count makes
  // both ends red.
  for (int i = 0; i < stripes; ++i) {
    const float step = length / stripes;
    part(scene, pivot.transform(), "Boom", s.box, i % 2 == 0 ? l.boomRed : l.white,
         {-step * (static_cast<float>(i) + 0.5f), 0.0f, 0.0f}, {step, 0.16f, 0.12f});
  }
  const bool gate = m.style == BarrierStyle::Gate;
  // The clips must be registered under the names that will later be asked for. A gate's handler
  // has its own constants and is given only the animation below, while the other style's handler
  // is told the names, as the boom is in both cases.
  const std::string open = gate ? CheckPointAtEntrance::kOpenClip : "LiftBoom";
  const std::string close = gate ? CheckPointAtEntrance::kCloseClip : "LowerBoom";
  auto& animation = root.addComponent<Animation>();
  // The track finds its target by the name "Pivot", so renaming that child would leave the boom
  // still. The last key's time matches the clip's length of 1.2 seconds.
  const auto swing = [](const std::string& name, float from, float to) {
    AnimationClip clip(name, 1.2f);
    clip.rotationEuler("Pivot", {{0.0f, {0.0f, 0.0f, from}}, {1.2f, {0.0f, 0.0f, to}}});
    return clip;
  };
  // Positive z turns the free end (towards -x) up.
  animation.addClip(swing(open, 0.0f, -82.0f));
  // The exact reverse of the opening clip, so closing starts from the angle where opening ended
  // and the boom does not jump.
  animation.addClip(swing(close, -82.0f, 0.0f));

  // As tall as a vehicle's body, whatever part of it meets the boom first.
  auto& blocker = root.addComponent<BoxCollider>(
      BoxColliderSettings{.size = {m.widthMetres, 4.4f, 0.5f}, .center = {0.0f, 2.4f, 0.0f}});
  // The blocker belongs to the root, so swinging the pivot does not move it. The boom component
  // therefore gets the collider together with the animation and both clip names.
  auto& boom = root.addComponent<BarrierBoom>();
  boom.animation = animation;
  boom.openClip = open;
  boom.closeClip = close;
  boom.blocker = blocker;

  // The trigger has its own child object, apart from the solid blocker, and does not turn with the
  // boom. Its length is 4 + 18 = 22 m and its centre (18 - 4) / 2 = 7 m ahead, so it runs from z =
  // -4 to z = 18. The bus must therefore arrive from the -z side of the mission's pose.
  GameObject& zone = scene.createObject("Barrier Zone", &t);
  zone.addComponent<BoxCollider>(
      BoxColliderSettings{.size = {m.widthMetres, 4.0f, kZoneBehindMetres + kZoneAheadMetres},
                          .center = {0.0f, 2.0f, (kZoneAheadMetres - kZoneBehindMetres) * 0.5f},
                          .isTrigger = true});
  if (gate) {
    zone.addComponent<CheckPointAtEntrance>().gate = animation;
  } else {
    auto& post = zone.addComponent<liverCheckPost>();
    post.checkpost = animation;
    post.openClip = open;
    post.closeClip = close;
  }
}

// An arch to drive through: its only collider is a trigger, so neither the columns nor the veil
// stops a vehicle. The trigger is as wide as the veil but 3 m deep instead of 0.05, which gives a
// fast bus time inside it: at 20 m/s its front still takes 0.15 s to cross.
void checkpointMarker(Scene& scene, Transform& parent, const CheckpointMarkerMission& m, WorldPalette& p,
                      const Looks& l) {
  const WorldShapes& s = p.shapes;
  GameObject& root = posed(scene, parent, "Checkpoint Marker", m.pose);
  Transform& t = root.transform();
  for (const float x : {-3.6f, 3.6f})
    part(scene, t, "Column", s.cylinder, l.glow, {x, 2.4f, 0.0f}, {0.35f, 4.8f, 0.35f});
  part(scene, t, "Beam", s.box, l.glow, {0.0f, 4.9f, 0.0f}, {7.6f, 0.35f, 0.35f});
  part(scene, t, "Veil", s.box, l.glowVeil, {0.0f, 2.4f, 0.0f}, {7.0f, 4.6f, 0.05f});
  part(scene, t, "Flag", s.box, p.stripeYellow, {0.0f, 5.6f, 0.0f}, {1.2f, 0.8f, 0.06f});
  root.addComponent<BoxCollider>(
      BoxColliderSettings{.size = {7.0f, 4.0f, 3.0f}, .center = {0.0f, 2.0f, 0.0f}, .isTrigger = true});
  root.addComponent<CheckPointSCollection>();
}

}  // namespace

void buildFuelMissions(Scene& scene, Transform& missions, const LevelData& level, WorldPalette& palette) {
  const Looks looks;
  for (const MissionEntry& entry : level.missionEntries) {
    // The types are tested at compile time because each builder accepts only its own mission type;
    // an ordinary if would not compile for the others. An entry of a type not listed here builds
    // nothing and raises no error, so a new kind of fuel mission needs its own branch.
    std::visit(
        [&](const auto& m) {
          using T = std::decay_t<decltype(m)>;
          if constexpr (std::is_same_v<T, FuelStationMission>) fuelStation(scene, missions, m, palette, looks);
          if constexpr (std::is_same_v<T, CrashObjectMission>) crashObject(scene, missions, m, palette, looks);
          if constexpr (std::is_same_v<T, BarrierMission>) barrier(scene, missions, m, palette, looks);
          if constexpr (std::is_same_v<T, CheckpointMarkerMission>)
            checkpointMarker(scene, missions, m, palette, looks);
        },
        entry);
  }
}

void wireFuelStations(Scene& scene, const FuelWiring& wiring) {
  std::vector<GasFillingHandler*> stations;
  // Stations are gathered from every root into one list, which relies on the search adding to the
  // vector rather than replacing its contents.
  for (std::size_t i = 0; i < scene.rootCount(); ++i) scene.root(i).getComponentsInChildren(stations, true);
  // All stations share the same gauge, text, camera and bus. Running this again simply overwrites
  // the earlier references, but a station built afterwards stays unwired until the next call.
  for (GasFillingHandler* station : stations) {
    station->gasBar = wiring.gasBar;
    station->gasfilling = wiring.gauge;
    station->xpText = wiring.balance;
    station->BusCamera = wiring.busCamera;
    station->bus = wiring.bus;
  }
}

}  // namespace bl::content
