/*
 * Builds what each level of a chapter adds to the world: bays, route line, fuel missions, spawn
 * and revive points, and the intro flight. The chapter builder makes one object per level, fills
 * it through the other builders and leaves it inactive, so that levels can be switched on one at a
 * time. Spawn points, revive points and the intro rig hang outside the level objects and do not
 * depend on which level is active. Positions inside a bay are local to its trigger object.
 */
#include "content/gameplay/LevelObjects.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/gameplay/FuelBuilder.h"
#include "content/gameplay/MeshParts.h"
#include "content/gameplay/RoadNetwork.h"
#include "content/gameplay/VehiclePrefabs.h"
#include "missions/ParkingScript.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace bl::content {

namespace {

// The size is applied as a scale, so the placements below count on meshes of unit size centred on
// their origin.
void part(Scene& scene, Transform& parent, const char* name, const MeshPtr& mesh, const MaterialPtr& m, glm::vec3 at,
          glm::vec3 size) {
  GameObject& p = scene.createObject(name, &parent);
  p.transform().setLocalPosition(at);
  p.transform().setLocalScale(size);
  p.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = mesh, .materials = {m}});
}

// A camera flight for the level-3 intro: from high over the level's destination back along its route, down to a
// chase view behind the vehicle at the spawn.
void buildIntroRig(Scene& scene, Transform& parent, const LevelData& level) {
  GameObject& rig = scene.createObject("Intro Rig", &parent);
  rig.addComponent<Camera>(CameraSettings{.fieldOfViewDegrees = 55.0f, .farClip = 700.0f, .depth = 5.0f});
  const auto ground = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
  const glm::vec2 start(level.spawn.position.x, level.spawn.position.z);
  // The route must hold at least one point here, as back() on an empty list is undefined.
  const glm::vec2 end = level.route.back();
  const glm::vec2 middle = samplePolyline(level.route, polylineLength(level.route) * 0.5f).point;
  const float yaw = glm::radians(level.spawn.yawDegrees);
  // Yaw 0 faces along +z and yaw 90 along +x; the second component of these flat vectors is the
  // world's z.
  const glm::vec2 forward(std::sin(yaw), std::cos(yaw));
  struct Key {
    float time;
    glm::vec3 from;
    glm::vec3 at;
  };
  // Each key is a time, a camera position and the point it looks at. The offsets at both ends use
  // the spawn's heading, so the last two keys lie on one line behind the vehicle, closing from 35
  // to 14 metres back and from 22 to 5.5 up.
  const Key keys[] = {
      {0.0f, ground(end - forward * 30.0f, 75.0f), ground(end, 0.0f)},
      {2.6f, ground(middle + glm::vec2(25.0f, -25.0f), 50.0f), ground(middle, 0.0f)},
      {5.0f, ground(start - forward * 35.0f, 22.0f), ground(start, 1.0f)},
      {kIntroSeconds, ground(start - forward * 14.0f, 5.5f), ground(start + forward * 10.0f, 1.5f)},
  };
  std::vector<Keyframe<glm::vec3>> positions;
  std::vector<Keyframe<glm::quat>> rotations;
  for (const Key& key : keys) {
    // The rig's own transform works out each look's rotation; the clip then takes the pose over.
    rig.transform().setPosition(key.from);
    // The position has to be set first, because the look direction runs from it.
    rig.transform().lookAt(key.at);
    positions.push_back({key.time, key.from});
    rotations.push_back({key.time, rig.transform().localRotation()});
  }
  AnimationClip flight("Intro", kIntroSeconds);
  flight.position("", positions);
  flight.rotation("", rotations);
  auto& animation = rig.addComponent<Animation>();
  animation.addClip(std::move(flight));
  animation.playAutomatically = true;
  // The rig starts inactive, so its camera and clip wait until other code switches it on.
  rig.setActive(false);
}

// The level's route as one flat ribbon that only the minimap camera sees: the way from the spawn to the destination.
void buildRouteLine(Scene& scene, Transform& parent, const LevelData& level, const WorldPalette& palette) {
  constexpr float kWidthMetres = 5.0f;
  constexpr float kHeightMetres = 0.3f;  // over the road surface and marks
  const WorldShapes& s = palette.shapes;
  MeshBuilder builder;
  const auto& points = level.route;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const glm::vec2 a = points[i - 1];
    const glm::vec2 b = points[i];
    const float length = glm::length(b - a);
    // Repeated points are skipped: they have no direction and would give a ribbon piece of no
    // length.
    if (length < 1e-3f) continue;
    const glm::vec2 mid = (a + b) * 0.5f;
    const float yaw = std::atan2(b.x - a.x, b.y - a.y);
    // The plane is stretched first, then turned, then moved. From (0, 0) to (10, 0) it becomes 10
    // long, turns 90 degrees and is centred at (5, 0).
    builder.add(*s.plane, glm::translate(glm::mat4(1.0f), {mid.x, kHeightMetres, mid.y}) *
                              glm::rotate(glm::mat4(1.0f), yaw, {0.0f, 1.0f, 0.0f}) *
                              glm::scale(glm::mat4(1.0f), {kWidthMetres, 1.0f, length}));
    // Round joints, so bends show no notch.
    builder.add(*s.disc, glm::translate(glm::mat4(1.0f), {b.x, kHeightMetres - 0.01f, b.y}) *
                             glm::scale(glm::mat4(1.0f), {kWidthMetres, 0.01f, kWidthMetres}));
  }
  // A route without two distinct neighbouring points leaves the mesh empty, and no object is made.
  if (builder.empty()) return;
  GameObject& line = scene.createObject("Route Line", &parent);
  line.addComponent<MeshRenderer>(
      MeshRendererSettings{.mesh = builder.build(), .materials = {palette.routeLine}, .layers = kMinimapLayer});
}

}  // namespace

// Makes one bay from the trigger object, the parking script and the visible parts. The exact tag
// "Destination" selects the destination's look; any other tag gives a stop.
GameObject& buildBay(Scene& scene, Transform& parent, const BayData& bay, const char* tag, WorldPalette& palette) {
  const bool destination = std::string(tag) == "Destination";
  GameObject& root = bayTrigger(scene, parent, destination ? "Destination" : "Stop", bay, tag);
  const glm::vec2 size = bay.size;
  root.addComponent<ParkingScript>();
  const WorldShapes& s = palette.shapes;
  const MaterialPtr& pad = destination ? palette.destinationPad : palette.stopPad;
  const MaterialPtr& edge = destination ? palette.destinationEdge : palette.stopEdge;
  // The pad lies at 0.03 and the edges at 0.035, so the two flat surfaces do not flicker against
  // each other.
  part(scene, root.transform(), "Pad", s.plane, pad, {0.0f, 0.03f, 0.0f}, {size.x, 1.0f, size.y});
  constexpr float kLine = 0.25f;
  // The strips stay inside the bay: with a width of 4, the centre is at (4 - 0.25) / 2 = 1.875 and
  // the outer side at 2, level with the pad.
  for (const float x : {-1.0f, 1.0f}) {
    part(scene, root.transform(), "Edge", s.plane, edge, {x * (size.x - kLine) * 0.5f, 0.035f, 0.0f},
         {kLine, 1.0f, size.y});
  }
  for (const float z : {-1.0f, 1.0f}) {
    part(scene, root.transform(), "Edge", s.plane, edge, {0.0f, 0.035f, z * (size.y - kLine) * 0.5f},
         {size.x, 1.0f, kLine});
  }
  if (destination) {
    // A tall glowing column marks the destination from afar.
    part(scene, root.transform(), "Beacon", s.cylinder, palette.beacon, {0.0f, 9.0f, 0.0f},
         {size.x * 0.9f, 18.0f, size.x * 0.9f});
    part(scene, root.transform(), "Flag Pole", s.cylinder, palette.metal,
         {size.x * 0.5f + 1.2f, 2.5f, size.y * 0.5f - 1.0f}, {0.12f, 5.0f, 0.12f});
    // The flag is 1.4 wide and centred 0.7 beyond the pole, so its near side meets the pole's
    // centre.
    part(scene, root.transform(), "Flag", s.box, palette.destinationPad,
         {size.x * 0.5f + 1.9f, 4.4f, size.y * 0.5f - 1.0f}, {1.4f, 0.9f, 0.05f});
  } else {
    // A column in the stop's colour marks it from afar too, narrower than the destination's.
    part(scene, root.transform(), "Beacon", s.cylinder, palette.stopBeacon, {0.0f, 7.0f, 0.0f},
         {size.x * 0.7f, 14.0f, size.x * 0.7f});
    // A bus-stop sign on the kerb side.
    part(scene, root.transform(), "Sign Pole", s.cylinder, palette.metal, {size.x * 0.5f + 1.6f, 1.6f, size.y * 0.3f},
         {0.12f, 3.2f, 0.12f});
    part(scene, root.transform(), "Sign", s.box, palette.signBlue, {size.x * 0.5f + 1.6f, 3.2f, size.y * 0.3f},
         {0.08f, 0.8f, 0.8f});
    // The mark's near face is at 1.52 and the sign's at 1.56, so it stands 0.04 out on the side
    // facing the bay.
    part(scene, root.transform(), "Sign Mark", s.box, palette.signWhite, {size.x * 0.5f + 1.55f, 3.2f, size.y * 0.3f},
         {0.06f, 0.45f, 0.45f});
  }
  return root;
}

// Returns the chapter's groups for the caller to wire up. The palette and the scene are shared by
// all levels.
ChapterObjects buildChapterObjects(Scene& scene, Transform& parent, const ChapterData& chapter, WorldPalette& palette) {
  const std::string suffix = " " + std::to_string(chapter.chapter);
  ChapterObjects objects;
  objects.modes = &scene.createObject("Modes" + suffix, &parent);
  objects.spawnPoints = &scene.createObject("Spawn Points" + suffix, &parent);
  for (const LevelData& level : chapter.levels) {
    GameObject& levelObject = scene.createObject("Level " + std::to_string(level.number), &objects.modes->transform());
    buildBay(scene, levelObject.transform(), level.destination, "Destination", palette);
    for (const BayData& stop : level.stops) buildBay(scene, levelObject.transform(), stop, "point", palette);
    buildRouteLine(scene, levelObject.transform(), level, palette);
    GameObject& missions = scene.createObject("Missions", &levelObject.transform());
    buildFuelMissions(scene, missions.transform(), level, palette);
    // Switched off only after its bays, route line and missions are in place.
    levelObject.setActive(false);
    posed(scene, objects.spawnPoints->transform(), "Spawn " + std::to_string(level.number), level.spawn);
  }
  // Takes a level number from 1 and reads it as a place in the list, so levels must be stored in
  // order. A level without its own revive pose uses its spawn, and a chapter too short for the
  // number gets a default pose, so both revive objects exist in every chapter.
  auto revivePose = [&chapter](int number) {
    if (number <= static_cast<int>(chapter.levels.size())) {
      const LevelData& level = chapter.levels[static_cast<std::size_t>(number - 1)];
      return level.revive.value_or(level.spawn);
    }
    return PoseData{};
  };
  objects.revive3 = &posed(scene, parent, "Revive Point Level 3" + suffix, revivePose(3));
  objects.revive8 = &posed(scene, parent, "Revive Point Level 8" + suffix, revivePose(8));
  objects.introCameras = &scene.createObject("Intro Cameras" + suffix, &parent);
  // Index 2 is level 3. In a shorter chapter the group still exists but stays empty.
  if (chapter.levels.size() >= 3) buildIntroRig(scene, objects.introCameras->transform(), chapter.levels[2]);
  return objects;
}

}  // namespace bl::content
