// Sections: the trailer's look / the tow hitch / buildTrailerMissions.

#include "content/gameplay/TrailerBuilder.h"
#include "content/gameplay/MeshParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/GameplayScript.h"
#include "missions/ArrowHandlerScript.h"
#include "missions/CheckPointScript.h"
#include "missions/JointScript.h"
#include "missions/TowedTrailer.h"
#include "missions/TrailerCoupling.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace bl::content {

namespace {

constexpr float kWheelRadiusMetres = 0.5f;

// ---- the trailer's look

// What each load makes of the trailer: its length behind the drawbar, where its axles are, its paint.
struct TrailerShape {
  float bedStart;  // the bed's front, metres behind the eye
  float bedLength;
  float axle;  // the middle of the tandem axle, metres behind the eye: the point it turns about
  MaterialPtr chassis;
  MaterialPtr drawbar;
};

TrailerShape shapeOf(TrailerLoad load, const WorldPalette& p) {
  if (load == TrailerLoad::Supplies) return {2.4f, 8.0f, 7.6f, p.khaki, p.stripeYellow};
  return {2.4f, 12.2f, 10.4f, p.darkMetal, p.craneYellow};
}

// The trailer with its origin on the ground under its coupling eye, the body behind along -z. Returns the wheels'
// pivots (turned about x as the trailer rolls).
std::vector<GameObject*> buildTrailerLook(Scene& scene, Transform& t, TrailerLoad load, const WorldPalette& p,
                                          bool parked) {
  const TrailerShape s = shapeOf(load, p);
  const float h = kCouplingHeightMetres;
  const float bedY = 1.25f;
  const float bedMid = -(s.bedStart + s.bedLength * 0.5f);
  // The A-frame drawbar from the eye to the bed's front corners, and the eye itself: a ring on a short tongue.
  const float spread = 0.85f;
  const float run = s.bedStart;
  const float barLength = std::sqrt(run * run + spread * spread);
  const float barYaw = glm::degrees(std::atan2(spread, run));
  for (const float side : {-1.0f, 1.0f}) {
    look(scene, t, "Drawbar", p.shapes.box, s.drawbar, {side * spread * 0.5f, (h + bedY) * 0.5f - 0.1f, -run * 0.5f},
         {0.14f, 0.14f, barLength}, {0.0f, -side * barYaw, 0.0f});
  }
  look(scene, t, "Coupling Tongue", p.shapes.box, s.drawbar, {0.0f, h, -0.35f}, {0.2f, 0.12f, 0.7f});
  look(scene, t, "Coupling Eye", p.shapes.wheel, p.darkMetal, {0.0f, h, 0.0f}, {0.32f, 0.1f, 0.32f});
  if (parked) {
    // The jack the drawbar rests on, and its foot.
    look(scene, t, "Jack", p.shapes.cylinder, p.metal, {0.0f, h * 0.5f, -0.55f}, {0.12f, h, 0.12f});
    look(scene, t, "Jack Foot", p.shapes.box, p.darkMetal, {0.0f, 0.03f, -0.55f}, {0.35f, 0.06f, 0.35f});
  }
  // The bed, its side rails and the rear bumper with lamps.
  look(scene, t, "Bed", p.shapes.box, s.chassis, {0.0f, bedY, bedMid}, {2.5f, 0.3f, s.bedLength});
  const float rear = -(s.bedStart + s.bedLength);
  look(scene, t, "Bumper", p.shapes.box, p.darkMetal, {0.0f, 0.75f, rear + 0.1f}, {2.4f, 0.2f, 0.15f});
  for (const float x : {-1.0f, 1.0f}) {
    look(scene, t, "Tail Lamp", p.shapes.box, p.flagRed, {x * 1.0f, 1.05f, rear - 0.02f}, {0.3f, 0.14f, 0.06f});
    look(scene, t, "Mudguard", p.shapes.box, p.darkMetal, {x * 1.1f, 1.08f, -s.axle}, {0.35f, 0.06f, 2.5f});
  }
  if (load == TrailerLoad::Container) {
    // A ribbed box container on the bed.
    const MaterialPtr& paint = p.containers.empty() ? p.fuelRed : p.containers[1 % p.containers.size()];
    const float length = s.bedLength - 0.2f;
    look(scene, t, "Container", p.shapes.box, paint, {0.0f, bedY + 0.15f + 1.3f, bedMid}, {2.44f, 2.6f, length});
    const int ribs = 10;
    for (int i = 1; i < ribs; ++i) {
      const float z = bedMid - length * 0.5f + length * static_cast<float>(i) / ribs;
      look(scene, t, "Rib", p.shapes.box, p.darkMetal, {0.0f, bedY + 0.15f + 1.3f, z}, {2.5f, 2.66f, 0.1f});
    }
    look(scene, t, "Doors", p.shapes.box, p.metal, {0.0f, bedY + 1.45f, rear + 0.12f}, {2.3f, 2.4f, 0.06f});
  } else {
    // Supply crates under a canvas tilt on hoops, the tail left open.
    const float length = s.bedLength - 0.4f;
    look(scene, t, "Tilt", p.shapes.box, p.canvas, {0.0f, bedY + 0.15f + 1.05f, bedMid + 0.4f},
         {2.46f, 2.1f, length - 0.8f});
    look(scene, t, "Tilt Roof", p.shapes.cylinder, p.canvas, {0.0f, bedY + 2.25f, bedMid + 0.4f},
         {2.46f, length - 0.8f, 0.6f}, {90.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
      look(scene, t, "Crate", p.shapes.box, p.wood, {-0.6f + 0.6f * static_cast<float>(i), bedY + 0.6f, rear + 0.8f},
           {0.55f, 0.9f, 0.9f});
    }
  }
  // Tandem wheels: pivots turned by the trailer, the tyre laid on its side under each.
  std::vector<GameObject*> wheels;
  for (const float x : {-1.05f, 1.05f}) {
    for (const float dz : {-0.65f, 0.65f}) {
      GameObject& pivot = scene.createObject("Wheel", &t);
      pivot.transform().setLocalPosition({x, kWheelRadiusMetres, -s.axle + dz});
      look(scene, pivot.transform(), "Tyre", p.shapes.wheel, p.darkMetal, glm::vec3(0.0f),
           {kWheelRadiusMetres * 2.0f, 0.35f, kWheelRadiusMetres * 2.0f}, {0.0f, 0.0f, 90.0f});
      look(scene, pivot.transform(), "Hub", p.shapes.wheel, p.metal, {x * 0.17f, 0.0f, 0.0f}, {0.45f, 0.05f, 0.45f},
           {0.0f, 0.0f, 90.0f});
      wheels.push_back(&pivot);
    }
  }
  return wheels;
}

// ---- the tow hitch

// Half the length of a vehicle body from its solid box colliders: how far its tail is behind the root.
float tailOf(const GameObject& vehicle) {
  std::vector<BoxCollider*> boxes;
  vehicle.getComponentsInChildren(boxes, true);
  float tail = 0.0f;
  for (const BoxCollider* box : boxes) {
    if (box->isTrigger()) continue;
    const glm::vec3 centre = vehicle.transform().inverseTransformPoint(box->transform().transformPoint(box->center()));
    tail = std::max(tail, box->size().z * 0.5f - centre.z);
  }
  return tail;
}

void buildTowHitch(Scene& scene, GameObject& vehicle, const WorldPalette& p) {
  const float tail = tailOf(vehicle);
  GameObject& hitch = scene.createObject(TrailerCoupling::kTowHitchName, &vehicle.transform());
  hitch.transform().setLocalPosition({0.0f, kCouplingHeightMetres, -(tail + 0.45f)});
  hitch.setTag("Joint");
  hitch.addComponent<BoxCollider>(BoxColliderSettings{
      .size = {0.5f, 0.5f, 0.5f}, .isTrigger = true, .filter = {.group = kHitchGroup, .mask = kHitchGroup}});
  Transform& t = hitch.transform();
  // A bracket from under the bumper to the jaw that takes the eye.
  look(scene, t, "Hitch Bracket", p.shapes.box, p.darkMetal, {0.0f, 0.0f, 0.3f}, {0.5f, 0.16f, 0.6f});
  look(scene, t, "Hitch Jaw", p.shapes.box, p.flagRed, {0.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.22f});
  look(scene, t, "Hitch Pin", p.shapes.cylinder, p.metal, {0.0f, 0.1f, 0.0f}, {0.08f, 0.5f, 0.08f});
  hitch.setActive(false);
}

}  // namespace

void buildTrailerMissions(const MissionScene& w, const std::vector<GameObject*>& drivable) {
  const ChapterData& chapter = w.chapters[w.chosen];
  GameObject* modes = w.chosen < w.gameplay.levels.Modes.size() ? w.gameplay.levels.Modes[w.chosen].get() : nullptr;
  if (modes == nullptr) return;
  bool anyTrailer = false;
  for (const LevelData& level : chapter.levels) {
    const auto* mission = findMission<TrailerMission>(level);
    if (mission == nullptr || static_cast<std::size_t>(level.number) > modes->transform().childCount()) continue;
    anyTrailer = true;
    Scene& scene = w.scene;
    Transform& levelObject = modes->transform().child(static_cast<std::size_t>(level.number - 1));
    Transform* missions = levelObject.find("Missions");
    if (missions == nullptr) missions = &levelObject;
    GameObject* destination = nullptr;
    if (Transform* bay = levelObject.find("Destination")) destination = &bay->gameObject();

    GameObject& root = scene.createObject("Trailer Hitch", missions);
    GameObject& firstStage = scene.createObject("Parked Trailer Stage", &root.transform());
    GameObject& parked = scene.createObject("Parked Trailer", &firstStage.transform());
    parked.transform().setLocalPosition(mission->coupling.position);
    parked.transform().setLocalEulerAngles({0.0f, mission->coupling.yawDegrees, 0.0f});
    buildTrailerLook(scene, parked.transform(), mission->load, w.palette, true);
    const TrailerShape shape = shapeOf(mission->load, w.palette);
    // The body is solid; the drawbar is not, so that a tractor backing in reaches the eye before anything else.
    parked.addComponent<BoxCollider>(BoxColliderSettings{
        .size = {2.5f, 3.9f, shape.bedLength}, .center = {0.0f, 1.95f, -(shape.bedStart + shape.bedLength * 0.5f)}});
    GameObject& eye = scene.createObject("Coupling", &parked.transform());
    eye.transform().setLocalPosition({0.0f, kCouplingHeightMetres, 0.0f});
    eye.addComponent<BoxCollider>(BoxColliderSettings{.size = {2.0f, 1.6f, 1.0f},
                                                      .center = {0.0f, 0.0f, 0.3f},
                                                      .isTrigger = true,
                                                      .filter = {.group = kHitchGroup, .mask = kHitchGroup}});
    GameObject& glow = scene.createObject("Chekpoint", &firstStage.transform());
    glow.transform().setLocalPosition(mission->coupling.position);
    glow.transform().setLocalEulerAngles({0.0f, mission->coupling.yawDegrees, 0.0f});
    look(scene, glow.transform(), "Ring", w.palette.shapes.disc, w.palette.beacon, {0.0f, 0.06f, 1.5f},
         {4.0f, 0.02f, 5.0f});

    GameObject& tractorPose = scene.createObject("Tractor Pose", &root.transform());
    GameObject& hitched = scene.createObject("Hitched Trailer", &root.transform());
    const std::vector<GameObject*> wheels =
        buildTrailerLook(scene, hitched.transform(), mission->load, w.palette, false);
    auto& towed = hitched.addComponent<TowedTrailer>();
    towed.axleMetres = shape.axle;
    towed.wheelRadiusMetres = kWheelRadiusMetres;
    for (GameObject* wheel : wheels) towed.wheels.emplace_back(wheel);
    // Lit once the hitched stage goes on: the trailer's lamps show it is coupled.
    GameObject& coupled = scene.createObject("Coupled Lamp", &hitched.transform());
    look(scene, coupled.transform(), "Lamp", w.palette.shapes.sphere, w.palette.beacon,
         {0.0f, kCouplingHeightMetres + 0.25f, -0.35f}, {0.18f, 0.18f, 0.18f});
    hitched.setActive(false);

    auto& joint = eye.addComponent<JointScript>();
    joint.Back = &firstStage;
    joint.cameraView = &coupled;
    joint.FrontPos = &tractorPose;
    joint.FinalTruck = &hitched;
    joint.ParkingPosition = destination;
    joint.frontDrivesOn = true;

    auto& checkpoint = root.addComponent<CheckPointScript>();
    checkpoint.StartTruck = &firstStage;
    checkpoint.EndTruck = &hitched;
    checkpoint.FinalPostion = destination;

    auto& coupling = root.addComponent<TrailerCoupling>();
    coupling.joint = &joint;
    coupling.towed = &towed;
    coupling.eye = &eye;
    if (w.arrowHandler != nullptr) {
      coupling.changeTarget = [arrow = Handle<ArrowHandlerScript>(w.arrowHandler)] {
        if (arrow) arrow->ChangeTargetTransform();
      };
    }
    if (destination != nullptr) destination->setActive(false);
  }
  if (!anyTrailer) return;
  for (GameObject* vehicle : drivable) {
    if (vehicle != nullptr) buildTowHitch(w.scene, *vehicle, w.palette);
  }
}

}  // namespace bl::content
