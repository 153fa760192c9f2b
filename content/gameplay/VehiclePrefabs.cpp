// The fleet. Sections: body meshes / lamps, wheels, shadow, sound and dot / the vehicles' looks / buildFleet.

#include "content/gameplay/VehiclePrefabs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "content/gameplay/StaticBatch.h"
#include "content/vehicles/VehicleCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehiclekit/VehicleBuilder.h"
#include "platform/vehiclekit/VehicleController.h"
#include "vehicle/BusEngineSoundHandler.h"
#include "vehicle/EnginePitch.h"
#include "vehicle/LampBlink.h"
#include "vehicle/RearLamps.h"
#include "vehicle/WheelVisuals.h"

namespace bl::content {

namespace {

// ---- body meshes

// Collects a body's boxes into one mesh with a submesh per material: one renderer per vehicle body.
class BodyMesh {
 public:
  // Only a reference to the shapes is kept, so they must outlive this object; here each BodyMesh
  // is a local that is built and dropped within one function.
  explicit BodyMesh(const WorldShapes& shapes) : shapes_(shapes) {}

  void box(const MaterialPtr& m, glm::vec3 centre, glm::vec3 size) {
    add(m, *shapes_.box, placeAt(centre, 0.0f, size));
  }
  // A cylinder lying along z (tanks, pipes).
  void tube(const MaterialPtr& m, glm::vec3 centre, float radius, float length) {
    // Maps the mesh's y axis to z and its z axis to -y, a quarter turn about x that keeps the
    // triangles' winding. It is applied before the scale in the next line, which is why the length
    // stands in the scale's z and not in its y.
    const glm::mat4 lay(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, 0, 1));
    add(m, *shapes_.cylinder, placeAt(centre, 0.0f, {radius * 2.0f, radius * 2.0f, length}) * lay);
  }
  // A slope rising towards +z (a raked windscreen when turned).
  void wedge(const MaterialPtr& m, glm::vec3 centre, glm::vec3 size, float yawDegrees) {
    add(m, *shapes_.wedge, placeAt(centre, yawDegrees, size));
  }
  // Boxes that share a material land in the same submesh, whatever order they are added in.
  // Materials are told apart by address, not by look, so two materials of equal colour that were
  // created separately cost two submeshes.
  void add(const MaterialPtr& m, const Mesh& mesh, const glm::mat4& transform) {
    // The index offered is the current size of materials_, which is where a new material is about
    // to go, so submesh n always draws with materials_[n]. If body, roof and glass come first they
    // get 0, 1 and 2, and a later body box finds 0 again and pushes nothing.
    auto [it, added] = submeshOf_.try_emplace(m.get(), static_cast<std::uint32_t>(materials_.size()));
    if (added) materials_.push_back(m);
    builder_.add(mesh, transform, it->second);
  }
  // The mesh is in the parent's local space and the look object keeps its default transform, so
  // the boxes' coordinates are the vehicle's own: x to the right, y up from the ground, z
  // forwards, with the origin on the ground under the middle of the body.
  void build(Scene& scene, Transform& parent) const {
    GameObject& look = scene.createObject("Body Look", &parent);
    look.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = builder_.build(), .materials = materials_});
  }

 private:
  const WorldShapes& shapes_;
  MeshBuilder builder_;
  std::vector<MaterialPtr> materials_;
  std::map<const Material*, std::uint32_t> submeshOf_;
};

// The materials in which the vehicles of one livery differ; what all of them have in common is in
// Lamps.
struct Paint {
  MaterialPtr body, trim, stripe, roof;
};

// Holds the materials every vehicle has in common, tyres, glass, shadow and bumpers as well as the
// lamps. buildFleet makes one set and passes it to all its vehicles, so changing one of these
// materials at run time changes it on the whole fleet.
struct Lamps {
  MaterialPtr head, tail, amber, glassDark, tyre, hub, shadow, dot, beam, brake, reverse, bumper, plate;
};

Lamps makeLamps() {
  Lamps l;
  l.head = Material::emissive(rgb(1.0f, 0.97f, 0.85f), {0.9f, 0.85f, 0.65f}, "headlamp");
  l.tail = Material::emissive(rgb(0.75f, 0.08f, 0.08f), {0.45f, 0.02f, 0.02f}, "tail lamp");
  l.amber = Material::emissive(rgb(1.0f, 0.62f, 0.10f), {1.0f, 0.55f, 0.05f}, "indicator");
  l.glassDark = Material::lit(rgb(0.14f, 0.19f, 0.26f), "vehicle glass");
  l.tyre = Material::lit(rgb(0.12f, 0.12f, 0.13f), "tyre");
  l.hub = Material::lit(rgb(0.80f, 0.80f, 0.82f), "hub");
  l.shadow = Material::translucent({0.0f, 0.0f, 0.0f, 0.38f}, "blob shadow");
  l.shadow->depthOffset = 6;
  l.dot = Material::unlit(rgb(1.0f, 0.15f, 0.15f), "map dot");
  l.beam = Material::translucent({1.0f, 0.95f, 0.75f, 0.16f}, "headlight beam");
  l.beam->depthOffset = 6;
  l.brake = Material::emissive(rgb(1.0f, 0.12f, 0.10f), {1.0f, 0.1f, 0.08f}, "brake lamp");
  l.reverse = Material::emissive(rgb(1.0f, 1.0f, 0.98f), {1.0f, 1.0f, 0.95f}, "reversing lamp");
  l.bumper = Material::lit(rgb(0.22f, 0.23f, 0.25f), "bumper");
  l.plate = Material::lit(rgb(0.98f, 0.86f, 0.20f), "number plate");
  return l;
}

// ---- lamps, wheels, shadow, sound and dot

void addPart(Scene& scene, Transform& parent, const char* name, const MeshPtr& mesh, const MaterialPtr& m, glm::vec3 at,
             glm::vec3 size, std::uint32_t layers = kDefaultLayer) {
  // Each part is an object and a renderer of its own, unlike the boxes of a BodyMesh. That suits
  // pieces that are switched, drawn on another layer or translucent; size is the local scale of
  // the shared mesh.
  GameObject& part = scene.createObject(name, &parent);
  part.transform().setLocalPosition(at);
  part.transform().setLocalScale(size);
  part.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = mesh, .materials = {m}, .layers = layers});
}

// The body box starts at the clearance and not at the ground, so its top is at clearance + body.y.
struct Dimensions {
  glm::vec3 body;  // width, height, length
  float clearance;
};

// Needs the root as buildVehicle returns it, because the rear lamps take their VehicleController
// from there. Front and back are found from the body's length, so the lamps follow any vehicle's
// dimensions.
void addLamps(Scene& scene, Transform& root, const WorldShapes& s, const Lamps& l, const Dimensions& d) {
  const float halfW = d.body.x * 0.5f;
  const float halfL = d.body.z * 0.5f;
  GameObject& front = scene.createObject("Front Light", &root);
  front.setTag("FrontLight");
  for (const float x : {-1.0f, 1.0f}) {
    addPart(scene, front.transform(), "Headlamp", s.box, l.head,
            {x * (halfW - 0.4f), d.clearance + 0.5f, halfL + 0.03f}, {0.45f, 0.25f, 0.06f});
  }
  // The beam lies flat 4 cm above the ground. Being 16 long and centred 9 ahead of the nose, it
  // runs from 1 to 17 metres in front of the vehicle, and as a child of the front light it is
  // switched together with the headlamps.
  addPart(scene, front.transform(), "Beam", s.plane, l.beam, {0.0f, 0.04f, halfL + 9.0f},
          {d.body.x + 2.5f, 1.0f, 16.0f});

  // Brake and reversing lamps at the back, off until the vehicle brakes or backs (RearLamps); the brake lamps stand
  // just proud of the tail lamps and cover them when lit.
  auto& rear = root.gameObject().addComponent<RearLamps>();
  rear.vehicle = root.gameObject().getComponent<VehicleController>();
  GameObject& brake = scene.createObject("Brake Lamps", &root);
  GameObject& reverse = scene.createObject("Reversing Lamps", &root);
  for (const float x : {-1.0f, 1.0f}) {
    // Position and size go with the tail lamps in rearFace: the same x and height, 4 cm larger
    // each way, and a back face 9 cm behind the body where the tail lamp's is at 6 cm. Move one
    // and the other has to follow, or the unlit lamp shows beside the lit one.
    addPart(scene, brake.transform(), "Brake Lamp", s.box, l.brake,
            {x * (halfW - 0.45f), d.clearance + 0.7f, -halfL - 0.06f}, {0.4f, 0.36f, 0.06f});
    addPart(scene, reverse.transform(), "Reversing Lamp", s.box, l.reverse,
            {x * (halfW - 0.45f), d.clearance + 0.38f, -halfL - 0.05f}, {0.32f, 0.14f, 0.06f});
  }
  brake.setActive(false);
  reverse.setActive(false);
  rear.brakeLamps = &brake;
  rear.reverseLamps = &reverse;

  // One blinker per side drives both its front and its rear lamp, so the two flash together. The
  // tags are how the sides can be found from elsewhere, and x is -1 for the left and +1 for the
  // right.
  for (const auto& [name, tag, x] :
       {std::tuple{"Left Indicator", "BL_Indicator", -1.0f}, std::tuple{"Right Indicator", "BR_Indicator", 1.0f}}) {
    GameObject& indicator = scene.createObject(name, &root);
    indicator.setTag(tag);
    auto& blink = indicator.addComponent<LampBlink>();
    for (const float z : {halfL + 0.03f, -halfL - 0.03f}) {
      GameObject& lamp = scene.createObject("Lamp", &indicator.transform());
      lamp.transform().setLocalPosition({x * (halfW - 0.12f), d.clearance + 0.55f, z});
      lamp.transform().setLocalScale({0.22f, 0.18f, 0.08f});
      blink.lamps.emplace_back(
          &lamp.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = s.box, .materials = {l.amber}}));
    }
  }
}

// The wheel colliders must already hang below the root, as one visual is made for each collider
// found. The pivot starts at the collider's local position and is then driven by WheelVisuals,
// while the tyre and the hub only have fixed offsets under it.
void addWheels(Scene& scene, GameObject& root, const WorldShapes& s, const Lamps& l, float radius, float width,
               float bodyHalfWidth) {
  auto& visuals = root.addComponent<WheelVisuals>();
  std::vector<WheelCollider*> colliders;
  root.getComponentsInChildren(colliders, true);
  for (WheelCollider* collider : colliders) {
    GameObject& pivot = scene.createObject("Wheel Visual", &root.transform());
    const glm::vec3 axle = collider->transform().localPosition();
    pivot.transform().setLocalPosition(axle);
    // Drawn along the axle so the tyre's face stands just outside the body: seen from behind too.
    const float side = axle.x < 0.0f ? -1.0f : 1.0f;
    // How far the tyre must move out for its outer face to stand 5 cm beyond the body. With a half
    // width of 1.25, an axle at 1.0 and a tyre 0.4 wide it is 1.25 + 0.05 - 1.2 = 0.1, and -0.1 on
    // the left; a tyre that already stands out further stays where it is. The physics wheel
    // doesn't move.
    const float outwards = side * std::max(0.0f, bodyHalfWidth + 0.05f - (std::abs(axle.x) + width * 0.5f));
    // The tyre lies along the axle (local x); a bright spoke shows it turning.
    GameObject& tyre = scene.createObject("Tyre", &pivot.transform());
    // The offset belongs on the tyre and the hub, not on the pivot, whose position is overwritten
    // from the collider's pose.
    tyre.transform().setLocalPosition({outwards, 0.0f, 0.0f});
    tyre.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    // The scale acts before the rotation, so the width is given on the mesh's y axis, which the
    // quarter turn about z then lays along the axle.
    tyre.transform().setLocalScale({radius * 2.0f, width, radius * 2.0f});
    tyre.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = s.wheel, .materials = {l.tyre}});
    GameObject& hub = scene.createObject("Hub", &pivot.transform());
    hub.transform().setLocalPosition({outwards, 0.0f, 0.0f});
    // A bar 2 cm proud of the tyre on both sides. Its height is four times its depth, 0.6 by 0.15
    // for a radius of 0.5, because a round hub would look the same at every angle.
    hub.transform().setLocalScale({width + 0.04f, radius * 1.2f, radius * 0.3f});
    hub.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = s.box, .materials = {l.hub}});
    visuals.wheels.push_back({collider, &pivot});
  }
}

// The source sits on a child object so that the sound can be handled apart from the vehicle, while
// the two components that work on it sit on the root. The root's Rigidbody must exist by now, as
// the pitch takes its handle here.
GameObject& addEngineSound(Scene& scene, GameObject& root, const std::shared_ptr<const AudioClip>& clip) {
  GameObject& sound = scene.createObject("Engine Sound", &root.transform());
  auto& source = sound.addComponent<AudioSource>();
  source.setClip(clip);
  source.loop = true;
  source.playOnEnable = true;
  source.setVolume(0.35f);
  root.addComponent<BusEngineSoundHandler>().busEngineSound = &source;
  auto& pitch = root.addComponent<EnginePitch>();
  pitch.engine = &source;
  pitch.body = root.getComponent<Rigidbody>();
  return sound;
}

// The shadow is a flat translucent plane just above the ground, 35 cm wider than the body on each
// side and 40 cm longer at each end, and it moves with the root. The returned object is the dot,
// not the shadow.
GameObject& addShadowAndDot(Scene& scene, GameObject& root, const WorldShapes& s, const Lamps& l, const Dimensions& d,
                            const MeshPtr& dotMesh) {
  addPart(scene, root.transform(), "Shadow", s.plane, l.shadow, {0.0f, 0.035f, 0.0f},
          {d.body.x + 0.7f, 1.0f, d.body.z + 0.8f});
  GameObject& dot = scene.createObject("Map Dot", &root.transform());
  dot.transform().setLocalPosition({0.0f, 12.0f, 0.0f});
  // The shared dot mesh is tiny, so its 0.05 and 0.002 become 5 and 0.2 here. The dot is put on
  // the minimap layer only, 12 metres up and so clear of the bodies.
  dot.transform().setLocalScale(glm::vec3(100.0f));
  dot.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = dotMesh, .materials = {l.dot}, .layers = kMinimapLayer});
  return dot;
}

// ---- the vehicles' looks

// What the chase camera sees most: the back. A rear window, tail lamps beside a grille, a number plate.
void rearFace(BodyMesh& b, const Lamps& l, glm::vec3 size, float base, float windowBottom, float windowTop) {
  // Window heights are measured from the ground, while the lamps, grille and plate are measured
  // from base, the underside of the body. The body must be wider than 1.7, or the grille's width
  // would come out negative.
  const float back = -size.z * 0.5f;
  const float halfW = size.x * 0.5f;
  // A vehicle without a rear window passes equal heights, as the truck and the tanker do with 0
  // and 0. For 1.55 to 2.95 the pane is 1.12 high around 2.30, so it spans 1.74 to 2.86.
  if (windowTop > windowBottom) {
    b.box(l.glassDark, {0.0f, (windowBottom + windowTop) * 0.5f + 0.05f, back - 0.02f},
          {size.x - 0.5f, (windowTop - windowBottom) * 0.8f, 0.06f});
  }
  for (const float x : {-1.0f, 1.0f})
    b.box(l.tail, {x * (halfW - 0.45f), base + 0.7f, back - 0.03f}, {0.36f, 0.32f, 0.06f});
  b.box(l.bumper, {0.0f, base + 0.75f, back - 0.025f}, {size.x - 1.7f, 0.36f, 0.05f});
  b.box(l.plate, {0.0f, base + 0.42f, back - 0.035f}, {0.7f, 0.18f, 0.03f});
}

// Side windows, windscreen, bumpers and tail lamps common to the buses.
void busShell(BodyMesh& b, const Paint& p, const Lamps& l, const Dimensions& d, float windowBottom, float windowTop) {
  const glm::vec3 size = d.body;
  const float base = d.clearance;
  const float halfL = size.z * 0.5f;
  // Everything after this box shows only because it stands a few centimetres proud of it. Two
  // faces at the same depth would flicker, so an addition needs an overhang of its own.
  b.box(p.body, {0.0f, base + size.y * 0.5f, 0.0f}, {size.x, size.y, size.z});
  b.box(p.roof, {0.0f, base + size.y + 0.05f, 0.0f}, {size.x - 0.2f, 0.1f, size.z - 0.3f});
  // The side windows are one slab of glass right through the body, 2 cm proud on each side.
  // Shifted back by 0.3 and 1.8 shorter than the body, it leaves 0.6 of plain body at the back and
  // 1.2 at the front.
  b.box(l.glassDark, {0.0f, (windowBottom + windowTop) * 0.5f, -0.3f},
        {size.x + 0.04f, windowTop - windowBottom, size.z - 1.8f});
  // The windscreen reaches 0.2 below and 0.1 above the side windows: for 1.55 to 2.95 it spans
  // 1.35 to 3.05.
  b.box(l.glassDark, {0.0f, (windowBottom - 0.2f + windowTop + 0.1f) * 0.5f, halfL + 0.02f},
        {size.x - 0.3f, windowTop - windowBottom + 0.3f, 0.06f});
  b.box(p.stripe, {0.0f, base + 0.75f, 0.0f}, {size.x + 0.03f, 0.28f, size.z - 0.4f});
  for (const float z : {1.0f, -1.0f})
    b.box(l.bumper, {0.0f, base + 0.1f, z * (halfL + 0.08f)}, {size.x + 0.08f, 0.3f, 0.22f});
  rearFace(b, l, size, base, windowBottom, windowTop);
  // Doors on the kerb side (right), front and middle.
  for (const float z : {halfL - 1.3f, -0.5f})
    b.box(l.glassDark, {size.x * 0.5f + 0.025f, base + (windowTop - base) * 0.5f, z},
          {0.04f, windowTop - base - 0.2f, 1.2f});
  // Destination display above the windscreen.
  b.box(l.amber, {0.0f, windowTop + 0.28f, halfL + 0.03f}, {size.x * 0.6f, 0.28f, 0.05f});
}

// A vehicle of the catalogue and how its body is dressed.
struct VehicleModel {
  // A reference into the catalogue, so the entry must outlive the model. dress may be empty, but
  // then buildOne must be called with dressBody false, since calling an empty std::function
  // throws.
  const CatalogueVehicle& vehicle;
  std::function<void(BodyMesh&, const Lamps&, const Dimensions&)> dress;
};

// The order of the models is their numbering: buildFleet stores entry i as vehicle i + 4, so they
// must stay in the order 4 to 9 without gaps. The lambdas capture their Paint by value because
// these locals are gone by the time buildOne calls them.
std::vector<VehicleModel> ownVehicles(const WorldPalette& palette) {
  const Paint coach{Material::lit(catalogueVehicle(4).livery.body, "coach white"), palette.darkMetal,
                    Material::lit(rgb(0.16f, 0.35f, 0.75f), "coach blue"), palette.metal};
  const Paint decker{Material::lit(catalogueVehicle(5).livery.body, "decker red"), palette.darkMetal,
                     Material::lit(rgb(0.98f, 0.85f, 0.25f), "decker gold"),
                     Material::lit(catalogueVehicle(5).livery.body)};
  const Paint mini{Material::lit(catalogueVehicle(6).livery.body, "minibus green"), palette.darkMetal,
                   palette.signWhite, palette.signWhite};
  const Paint city{Material::lit(catalogueVehicle(7).livery.body, "city blue"), palette.darkMetal, palette.signWhite,
                   palette.signWhite};
  const Paint truck{Material::lit(catalogueVehicle(8).livery.body, "truck orange"), palette.darkMetal,
                    palette.darkMetal, palette.wood};
  const Paint tanker{Material::lit(catalogueVehicle(9).livery.body, "tank silver"), palette.darkMetal,
                     Material::lit(rgb(0.85f, 0.18f, 0.15f), "tanker red"), palette.metal};
  std::vector<VehicleModel> models;
  models.push_back({catalogueVehicle(4), [coach](BodyMesh& b, const Lamps& l, const Dimensions& d) {
                      busShell(b, coach, l, d, 1.9f, 3.3f);
                      // The heights in these lambdas are metres from the ground chosen for the one
                      // vehicle, while widths and lengths follow d. If a catalogue entry changes
                      // its body height or clearance, these numbers have to be adjusted by hand.
                      b.box(coach.stripe, {0.0f, 1.5f, 0.0f}, {d.body.x + 0.04f, 0.22f, d.body.z - 0.3f});
                      b.box(coach.stripe, {0.0f, 3.55f, 0.0f}, {d.body.x + 0.02f, 0.12f, d.body.z - 0.3f});
                      for (const float z : {-3.0f, 0.5f, 4.0f})
                        b.box(coach.trim, {0.0f, 0.8f, z}, {d.body.x + 0.03f, 0.6f, 1.8f});
                    }});
  models.push_back(
      {catalogueVehicle(5), [decker](BodyMesh& b, const Lamps& l, const Dimensions& d) {
         // busShell gets the lower deck's windows only; the upper deck's band at 2.925 to 3.775
         // and its front and rear panes are added below, with the stripe at 2.55 between the
         // decks.
         busShell(b, decker, l, d, 1.3f, 2.2f);
         b.box(l.glassDark, {0.0f, 3.35f, 0.0f}, {d.body.x + 0.04f, 0.85f, d.body.z - 0.8f});
         for (const float z : {1.0f, -1.0f})
           b.box(l.glassDark, {0.0f, 3.35f, z * (d.body.z * 0.5f + 0.02f)}, {d.body.x - 0.3f, 0.85f, 0.06f});
         b.box(decker.stripe, {0.0f, 2.55f, 0.0f}, {d.body.x + 0.04f, 0.16f, d.body.z - 0.3f});
       }});
  models.push_back({catalogueVehicle(6), [mini](BodyMesh& b, const Lamps& l, const Dimensions& d) {
                      busShell(b, mini, l, d, 1.35f, 2.3f);
                      // The half turn makes the slope fall towards the front. The wedge is 1.2
                      // long and centred 0.6 behind the nose, so its low edge ends flush with the
                      // front of the body.
                      b.wedge(mini.body, {0.0f, 2.45f, d.body.z * 0.5f - 0.6f}, {d.body.x - 0.1f, 0.3f, 1.2f}, 180.0f);
                    }});
  models.push_back({catalogueVehicle(7), [city](BodyMesh& b, const Lamps& l, const Dimensions& d) {
                      // The bellows below are 3 cm proud on each side against the windows' 2 cm,
                      // which is what lets them interrupt the band of glass.
                      busShell(b, city, l, d, 1.5f, 2.9f);
                      // The bellows of an articulated bus, in dark rubber, a third of the way back.
                      b.box(l.tyre, {0.0f, 1.9f, -2.0f}, {d.body.x + 0.06f, 2.6f, 0.6f});
                      b.box(city.roof, {0.0f, 3.55f, 2.0f}, {1.6f, 0.3f, 3.0f});
                    }});
  models.push_back({catalogueVehicle(8), [truck](BodyMesh& b, const Lamps& l, const Dimensions& d) {
                      // The body is divided lengthwise from halfL: the cab takes the front 2.6,
                      // and the chassis, centred at -1.3 and 2.6 shorter than the body, fills
                      // exactly the rest.
                      const float halfL = d.body.z * 0.5f;
                      // Cab at the front, a flatbed with low sides behind.
                      b.box(truck.body, {0.0f, 1.9f, halfL - 1.3f}, {d.body.x, 2.8f, 2.6f});
                      b.box(l.glassDark, {0.0f, 2.6f, halfL + 0.02f}, {d.body.x - 0.3f, 1.0f, 0.06f});
                      b.box(l.glassDark, {0.0f, 2.6f, halfL - 1.0f}, {d.body.x + 0.04f, 0.9f, 1.4f});
                      b.box(truck.trim, {0.0f, 0.75f, -1.3f}, {d.body.x - 0.2f, 0.5f, d.body.z - 2.6f});
                      // The parts stack without gaps: the chassis from 0.5 to 1.0, the bed to 1.3,
                      // the sides to 1.9. The bed is 2.8 shorter than the body and so ends 0.1
                      // before the tail, which is the room the tailgate takes up.
                      b.box(truck.roof, {0.0f, 1.15f, -1.3f}, {d.body.x, 0.3f, d.body.z - 2.8f});
                      for (const float x : {-1.0f, 1.0f})
                        b.box(truck.body, {x * (d.body.x * 0.5f - 0.05f), 1.6f, -1.3f}, {0.1f, 0.6f, d.body.z - 2.8f});
                      b.box(truck.body, {0.0f, 1.6f, -halfL + 0.05f}, {d.body.x, 0.6f, 0.1f});
                      b.box(l.tyre, {0.0f, 0.6f, halfL + 0.05f}, {d.body.x + 0.02f, 0.3f, 0.12f});
                      b.box(l.bumper, {0.0f, d.clearance + 0.1f, -halfL - 0.08f}, {d.body.x + 0.08f, 0.3f, 0.22f});
                      rearFace(b, l, d.body, d.clearance, 0.0f, 0.0f);
                    }});
  models.push_back({catalogueVehicle(9), [tanker](BodyMesh& b, const Lamps& l, const Dimensions& d) {
                      const float halfL = d.body.z * 0.5f;
                      // The cab takes the stripe material, because body is the tank's silver here.
                      b.box(tanker.stripe, {0.0f, 1.9f, halfL - 1.2f}, {d.body.x, 2.8f, 2.4f});
                      b.box(l.glassDark, {0.0f, 2.6f, halfL + 0.02f}, {d.body.x - 0.3f, 1.0f, 0.06f});
                      b.box(l.glassDark, {0.0f, 2.6f, halfL - 0.9f}, {d.body.x + 0.04f, 0.9f, 1.3f});
                      b.box(tanker.trim, {0.0f, 0.8f, -1.2f}, {d.body.x - 0.4f, 0.5f, d.body.z - 2.4f});
                      // The tank is 2.4 across whatever the body's width, from 1.0 to 3.4 high,
                      // and its underside sinks 5 cm into the chassis so that no gap shows. It
                      // begins 0.3 behind the cab.
                      b.tube(tanker.body, {0.0f, 2.2f, -1.3f}, 1.2f, d.body.z - 2.8f);
                      // At the tank's middle height, where it is widest, a band 2.44 wide stands 2
                      // cm out on each side; higher or lower the tank curves away from it.
                      b.box(tanker.stripe, {0.0f, 2.2f, -1.3f}, {2.44f, 0.25f, d.body.z - 3.0f});
                      b.box(l.tyre, {0.0f, 0.6f, halfL + 0.05f}, {d.body.x + 0.02f, 0.3f, 0.12f});
                      b.box(l.bumper, {0.0f, d.clearance + 0.1f, -halfL - 0.08f}, {d.body.x + 0.08f, 0.3f, 0.22f});
                      rearFace(b, l, d.body, d.clearance, 0.0f, 0.0f);
                    }});
  return models;
}

// Builds one drivable vehicle and leaves it inactive. buildVehicle comes first, since the lamps,
// wheels and sound look up the controller, the wheel colliders and the rigid body it made. The
// sound and the dot are appended to the fleet, so both lists follow the order of the calls: the
// shared bus at 0, then vehicles 4 to 9 at 1 to 6.
GameObject& buildOne(Scene& scene, Transform& parent, const WorldPalette& palette, const Lamps& lamps,
                     std::string_view name, const VehicleModel& model,
                     const std::shared_ptr<const AudioClip>& engineClip, Fleet& fleet, const MeshPtr& dotMesh,
                     bool dressBody) {
  const CatalogueVehicle& vehicle = model.vehicle;
  GameObject& root = buildVehicle(scene, {.name = std::string(name),
                                          .tuning = vehicle.tuning,
                                          .shape = vehicle.shape,
                                          .playerControlled = true,
                                          .kinematic = true,
                                          .camera = vehicle.camera});
  root.transform().setParent(&parent, false);
  const Dimensions d{vehicle.shape.bodySize, vehicle.shape.groundClearance};
  // The roof carries the "Car" tag that the landslides and rock strikes look for; the body carries "Bus".
  GameObject& roof = scene.createObject("Roof", &root.transform());
  roof.setTag("Car");
  // A half-metre slab inside the top of the body, its upper face level with the body's: the centre
  // is 0.25 below and the height is 0.5. It is 5 cm in from each side and 10 cm from each end, so
  // hits from the side meet the body first.
  roof.addComponent<BoxCollider>(
      BoxColliderSettings{.size = {d.body.x - 0.1f, 0.5f, d.body.z - 0.2f},
                          .center = {0.0f, d.clearance + d.body.y - 0.25f, 0.0f},
                          .filter = {.group = collision_groups::kVehicle,
                                     .mask = collision_groups::kAll & ~collision_groups::kCameraOnly}});
  // The shared bus skips this, as its three looks are separate children that buildFleet adds
  // afterwards.
  if (dressBody) {
    BodyMesh body(palette.shapes);
    model.dress(body, lamps, d);
    body.build(scene, root.transform());
  }
  addLamps(scene, root.transform(), palette.shapes, lamps, d);
  addWheels(scene, root, palette.shapes, lamps, vehicle.shape.wheelRadius, 0.4f, d.body.x * 0.5f);
  fleet.engineSounds.emplace_back(&addEngineSound(scene, root, engineClip));
  fleet.minimapDots.emplace_back(&addShadowAndDot(scene, root, palette.shapes, lamps, d, dotMesh));
  // Last, once all the parts are attached; a level has to activate the vehicle it wants to use.
  root.setActive(false);
  return root;
}

// The switch level's car: a red hatchback, low cabin with glass all round, set on its own dimensions.
constexpr float kCarCabinLength = 2.4f;
void carBody(BodyMesh& b, const Lamps& l, const MaterialPtr& paint, const Dimensions& d) {
  const float halfL = d.body.z * 0.5f;
  // The lower body takes 55 % of the height and the glass cabin the rest: of 1.2 metres, 0.66 and
  // 0.54. The cabin's centre below is derived from the same split, so changing the factor keeps
  // the two parts joined.
  const float lower = d.body.y * 0.55f;
  b.box(paint, {0.0f, d.clearance + lower * 0.5f, 0.0f}, {d.body.x, lower, d.body.z});
  const float cabinY = d.clearance + lower + (d.body.y - lower) * 0.5f;
  b.box(l.glassDark, {0.0f, cabinY, -0.25f}, {d.body.x - 0.15f, d.body.y - lower, kCarCabinLength});
  b.box(paint, {0.0f, d.clearance + d.body.y + 0.03f, -0.25f}, {d.body.x - 0.1f, 0.06f, kCarCabinLength + 0.1f});
  b.box(l.bumper, {0.0f, d.clearance + 0.12f, halfL + 0.05f}, {d.body.x + 0.04f, 0.22f, 0.12f});
  b.box(l.bumper, {0.0f, d.clearance + 0.12f, -halfL - 0.05f}, {d.body.x + 0.04f, 0.22f, 0.12f});
  for (const float x : {-1.0f, 1.0f})
    b.box(l.tail, {x * (d.body.x * 0.5f - 0.25f), d.clearance + 0.5f, -halfL - 0.02f}, {0.3f, 0.16f, 0.04f});
}

// Used by the drivable car and by its static look, so that the two can stand in for each other
// without a change of colour.
MaterialPtr carPaint() { return Material::lit(rgb(0.80f, 0.12f, 0.12f), "switch car red"); }

}  // namespace

// Follows the steps of buildOne with the car's own shape, thinner tyres and a shallower roof box.
// It differs in two ways: the car isn't entered in any Fleet, and it is returned active, so hiding
// it is up to the caller.
GameObject& buildSwitchCar(Scene& scene, Transform& parent, WorldPalette& palette,
                           std::shared_ptr<const AudioClip> engineClip) {
  const Lamps lamps = makeLamps();
  VehicleShape shape = VehicleShape::car();
  shape.bodyTag = "Bus";  // as every vehicle the player drives: the body "Bus", the roof "Car"
  GameObject& root =
      buildVehicle(scene, {.name = "Car",
                           .tuning = VehicleTuning::car(),
                           .shape = shape,
                           .playerControlled = true,
                           .kinematic = true,
                           .camera = {.distance = 5.5f, .height = 2.0f, .cabOffset = {0.0f, 1.2f, 0.6f}}});
  root.transform().setParent(&parent, false);
  const Dimensions d{shape.bodySize, shape.groundClearance};
  GameObject& roof = scene.createObject("Roof", &root.transform());
  roof.setTag("Car");
  roof.addComponent<BoxCollider>(
      BoxColliderSettings{.size = {d.body.x - 0.1f, 0.4f, d.body.z - 0.2f},
                          .center = {0.0f, d.clearance + d.body.y - 0.2f, 0.0f},
                          .filter = {.group = collision_groups::kVehicle,
                                     .mask = collision_groups::kAll & ~collision_groups::kCameraOnly}});
  BodyMesh body(palette.shapes);
  carBody(body, lamps, carPaint(), d);
  body.build(scene, root.transform());
  addLamps(scene, root.transform(), palette.shapes, lamps, d);
  addWheels(scene, root, palette.shapes, lamps, shape.wheelRadius, 0.25f, d.body.x * 0.5f);
  addEngineSound(scene, root, engineClip);
  addShadowAndDot(scene, root, palette.shapes, lamps, d, Mesh::cylinder(0.05f, 0.002f, 16));
  return root;
}

// Only the car's appearance: no rigid body, colliders, lamps or sound, and the wheels are part of
// the body's mesh, so they can't turn or steer.
GameObject& buildSwitchCarLook(Scene& scene, Transform& parent, const std::string& name, WorldPalette& palette) {
  const Lamps lamps = makeLamps();
  const VehicleShape shape = VehicleShape::car();
  const Dimensions d{shape.bodySize, shape.groundClearance};
  GameObject& root = scene.createObject(name, &parent);
  BodyMesh body(palette.shapes);
  carBody(body, lamps, carPaint(), d);
  for (const float z : {shape.wheelBase * 0.5f, -shape.wheelBase * 0.5f}) {
    for (const float x : {-1.0f, 1.0f}) {
      // The rotation stands to the right of placeAt and acts before its scale, so here the tyre's
      // width of 0.25 is on x, not on y as in addWheels. With its centre at the wheel's radius,
      // the tyre just touches the ground.
      body.add(lamps.tyre, *palette.shapes.wheel,
               placeAt({x * shape.track * 0.5f, shape.wheelRadius, z}, 0.0f,
                       {0.25f, shape.wheelRadius * 2.0f, shape.wheelRadius * 2.0f}) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
  }
  body.build(scene, root.transform());
  addPart(scene, root.transform(), "Shadow", palette.shapes.plane, lamps.shadow, {0.0f, 0.035f, 0.0f},
          {d.body.x + 0.7f, 1.0f, d.body.z + 0.8f});
  return root;
}

Fleet buildFleet(Scene& scene, Transform& parent, WorldPalette& palette, std::shared_ptr<const AudioClip> engineClip) {
  Fleet fleet;
  const Lamps lamps = makeLamps();
  const MeshPtr dotMesh = Mesh::cylinder(0.05f, 0.002f, 16);

  // Vehicles 1-3: one body, three looks.
  const VehicleModel shared{catalogueVehicle(1), nullptr};
  GameObject& bus = buildOne(scene, parent, palette, lamps, "Bus", shared, engineClip, fleet, dotMesh, false);
  fleet.bus = &bus;
  // All three looks are cut to the dimensions of vehicle 1, because they share its colliders and
  // wheels; entries 2 and 3 of the catalogue only contribute their colours here.
  const Dimensions d{shared.vehicle.shape.bodySize, shared.vehicle.shape.groundClearance};
  const Paint looks[3] = {{Material::lit(catalogueVehicle(1).livery.body, "bus yellow"), palette.darkMetal,
                           palette.signWhite, palette.signWhite},
                          {Material::lit(catalogueVehicle(2).livery.body, "express blue"), palette.darkMetal,
                           palette.signWhite, palette.signWhite},
                          {Material::lit(catalogueVehicle(3).livery.body, "hybrid green"), palette.darkMetal,
                           Material::lit(rgb(0.16f, 0.45f, 0.30f), "hybrid dark green"), palette.signWhite}};
  const char* names[3] = {"Bus Body 1", "Bus Body 2", "Bus Body 3"};
  for (int v = 0; v < 3; ++v) {
    GameObject& variant = scene.createObject(names[v], &bus.transform());
    BodyMesh body(palette.shapes);
    // Each variant has its own mesh with a complete shell, so exactly one should be active at a
    // time or the bodies would be drawn inside each other.
    busShell(body, looks[v], lamps, d, 1.55f, 2.95f);
    if (v == 1) {
      body.box(palette.metal, {0.0f, 3.55f, 1.0f}, {1.8f, 0.35f, 4.0f});
      body.box(looks[v].stripe, {0.0f, 1.2f, 0.0f}, {d.body.x + 0.04f, 0.5f, d.body.z - 0.3f});
    } else if (v == 2) {
      body.box(looks[v].stripe, {0.0f, 3.45f, -1.0f}, {2.2f, 0.25f, 6.0f});
      body.wedge(looks[v].body, {0.0f, 3.2f, d.body.z * 0.5f - 0.5f}, {d.body.x - 0.1f, 0.3f, 1.0f}, 180.0f);
    }
    body.build(scene, variant.transform());
    // Switched off separately from the bus, so activating the bus alone shows wheels and lamps
    // without a body.
    variant.setActive(false);
    fleet.vehicles[static_cast<std::size_t>(v + 1)] = &variant;
  }

  const std::vector<VehicleModel> models = ownVehicles(palette);
  for (std::size_t i = 0; i < models.size(); ++i) {
    // Index 0 of models is vehicle 4 and index 5 is vehicle 9, so vehicles must have room for
    // index 9.
    fleet.vehicles[i + 4] =
        &buildOne(scene, parent, palette, lamps, models[i].vehicle.name, models[i], engineClip, fleet, dotMesh, true);
  }
  return fleet;
}

}  // namespace bl::content
