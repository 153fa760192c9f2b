/*
 * Builds the garage's vehicles out of boxes, cylinders and wedges. buildShowroomVehicle takes the
 * colours from the catalogue, and its switch feeds parts through busBody, cab and wheels, or
 * directly, into one Model. The Model groups the parts by material, and its build turns whatever
 * has been added so far into one child object with a single renderer, so it has to come last.
 */
#include "content/menu/ShowroomVehicles.h"

#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/vehicles/VehicleCatalogue.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace bl::content::menu {

namespace {

using MaterialPtr = std::shared_ptr<Material>;

// The scale acts on the mesh first and the translation after it, so the centre is not multiplied
// by the size.
glm::mat4 boxAt(glm::vec3 centre, glm::vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0f), centre), size); }

// Gathers a vehicle's parts into one mesh with a submesh per material.
class Model {
 public:
  // The cylinder has radius 0.5 and length 1, which is why wheel and tank scale by twice the
  // radius but by the plain width or length.
  Model() : box_(Mesh::box()), cylinder_(Mesh::cylinder(0.5f, 1.0f, 16)), wedge_(Mesh::wedge()) {}

  void box(const MaterialPtr& m, glm::vec3 centre, glm::vec3 size) { add(m, *box_, boxAt(centre, size)); }
  // A wheel or a tank: a cylinder lying across x (axle) or along z (tank).
  void wheel(const MaterialPtr& m, glm::vec3 centre, float radius, float width) {
    // Read from right to left: the cylinder is sized along its own y, turned about z so that y
    // lies across the vehicle, then moved. Radius 0.55 and width 0.36 scale it by (1.1, 0.36, 1.1)
    // before the turn.
    add(m, *cylinder_,
        boxAt(centre, {1, 1, 1}) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1}) *
            glm::scale(glm::mat4(1.0f), {radius * 2, width, radius * 2}));
  }
  void tank(const MaterialPtr& m, glm::vec3 centre, float radius, float length) {
    // The turn is about x here, which lays the cylinder's y along z.
    add(m, *cylinder_,
        boxAt(centre, {1, 1, 1}) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0}) *
            glm::scale(glm::mat4(1.0f), {radius * 2, length, radius * 2}));
  }
  // A slope rising towards +z, turned by yaw.
  void wedge(const MaterialPtr& m, glm::vec3 centre, glm::vec3 size, float yawDegrees) {
    add(m, *wedge_,
        glm::translate(glm::mat4(1.0f), centre) * glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), {0, 1, 0}) *
            glm::scale(glm::mat4(1.0f), size));
  }

  GameObject& build(Scene& scene, Transform& parent, const char* name, std::uint32_t layers) const {
    GameObject& object = scene.createObject(name, &parent);
    // The materials are in the order of their submesh numbers, which add keeps in step.
    object.addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = builder_.build(), .materials = materials_, .layers = layers});
    return object;
  }

 private:
  void add(const MaterialPtr& m, const Mesh& mesh, const glm::mat4& transform) {
    // A new material takes the next free number, read before the push_back, so it equals the
    // material's place in materials_. A material seen before keeps its number. The key is the
    // pointer: two materials with the same colour but made separately count as two.
    auto [it, added] = submeshOf_.try_emplace(m.get(), static_cast<std::uint32_t>(materials_.size()));
    if (added) materials_.push_back(m);
    builder_.add(mesh, transform, it->second);
  }

  std::shared_ptr<const Mesh> box_, cylinder_, wedge_;
  MeshBuilder builder_;
  std::vector<MaterialPtr> materials_;
  // The keys are bare pointers; materials_ shares ownership of the same materials, so an address
  // cannot be reused while the Model lives.
  std::map<const Material*, std::uint32_t> submeshOf_;
};

// One Trim serves a whole vehicle, so that all its tyres, for instance, share one material pointer
// and so one submesh.
struct Trim {
  MaterialPtr glass = Material::lit({0.14f, 0.19f, 0.26f, 1.0f}, "showroom glass");
  MaterialPtr tyre = Material::lit({0.10f, 0.10f, 0.11f, 1.0f}, "showroom tyre");
  MaterialPtr hub = Material::lit({0.78f, 0.78f, 0.80f, 1.0f}, "showroom hub");
  MaterialPtr head = Material::emissive({1.0f, 0.97f, 0.85f, 1.0f}, {0.8f, 0.78f, 0.6f}, "showroom headlamp");
  MaterialPtr tail = Material::emissive({0.75f, 0.08f, 0.08f, 1.0f}, {0.4f, 0.02f, 0.02f}, "showroom tail lamp");
  MaterialPtr sign = Material::emissive({1.0f, 0.62f, 0.10f, 1.0f}, {0.9f, 0.5f, 0.05f}, "showroom sign");
  MaterialPtr dark = Material::lit({0.20f, 0.21f, 0.24f, 1.0f}, "showroom trim");
};

// The height is the body's alone, without the clearance beneath it: 2.9 over 0.35 puts the roof at
// 3.25.
struct Shape {
  float width, height, length, clearance;
};

// Wheels under a body: front and rear axles (a third for long bodies), at the body's sides.
void wheels(Model& m, const Trim& t, const Shape& s, std::initializer_list<float> axles, float radius = 0.55f) {
  for (const float z : axles) {
    for (const float side : {-1.0f, 1.0f}) {
      // Centred at the height of its radius, the wheel touches y = 0. With a width of 2.55 the
      // centre is at 1.095, and the 0.36 wide tyre ends at 1.275, flush with the body's side.
      const glm::vec3 at{side * (s.width * 0.5f - 0.18f), radius, z};
      m.wheel(t.tyre, at, radius, 0.36f);
      // The hub reaches from 0.18 to 0.22 outside the tyre's centre, so it starts at the tyre's
      // outer face and stays visible.
      m.wheel(t.hub, at + glm::vec3(side * 0.2f, 0, 0), radius * 0.5f, 0.04f);
    }
  }
}

// A bus body: the box, a window band along both sides, the windscreen and rear window, lamps and the sign.
void busBody(Model& m, const Trim& t, const Shape& s, const MaterialPtr& body, const MaterialPtr& stripe,
             float bandBottom, float bandTop) {
  const float halfL = s.length * 0.5f;
  m.box(body, {0, s.clearance + s.height * 0.5f, 0}, {s.width, s.height, s.length});
  // One box through the whole body makes the windows of both sides. The extra 0.04 lets the glass
  // stand out by 0.02 a side, as faces in the same plane would flicker; the other parts laid on
  // the body stand out for the same reason.
  m.box(t.glass, {0, (bandBottom + bandTop) * 0.5f, -0.2f}, {s.width + 0.04f, bandTop - bandBottom, s.length - 1.8f});
  m.box(t.glass, {0, (bandBottom + bandTop) * 0.5f + 0.1f, halfL + 0.02f},
        {s.width - 0.3f, bandTop - bandBottom + 0.4f, 0.06f});
  m.box(t.glass, {0, (bandBottom + bandTop) * 0.5f + 0.2f, -halfL - 0.02f},
        {s.width - 0.6f, bandTop - bandBottom - 0.2f, 0.06f});
  m.box(stripe, {0, s.clearance + 0.7f, 0}, {s.width + 0.03f, 0.3f, s.length - 0.3f});
  m.box(t.dark, {0, s.clearance + 0.15f, halfL + 0.06f}, {s.width + 0.02f, 0.3f, 0.12f});
  m.box(t.dark, {0, s.clearance + 0.15f, -halfL - 0.06f}, {s.width + 0.02f, 0.3f, 0.12f});
  for (const float x : {-1.0f, 1.0f}) {
    m.box(t.head, {x * (s.width * 0.5f - 0.35f), s.clearance + 0.55f, halfL + 0.04f}, {0.45f, 0.25f, 0.06f});
    m.box(t.tail, {x * (s.width * 0.5f - 0.3f), s.clearance + 0.6f, -halfL - 0.04f}, {0.35f, 0.3f, 0.06f});
  }
  // The sign reaches 0.065 beyond the body and the windscreen 0.05, so the sign stays in front
  // where the two overlap.
  m.box(t.sign, {0, bandTop + 0.3f, halfL + 0.04f}, {s.width * 0.6f, 0.3f, 0.05f});
}

// The cab is 2.6 long, so its front is at z + 1.3, and the windscreen, lamps and bumper are placed
// from there.
void cab(Model& m, const Trim& t, const MaterialPtr& paint, float width, float z) {
  m.box(paint, {0, 1.9f, z}, {width, 2.4f, 2.6f});
  m.box(t.glass, {0, 2.45f, z + 1.31f}, {width - 0.3f, 1.0f, 0.06f});
  m.box(t.glass, {0, 2.45f, z}, {width + 0.04f, 0.9f, 1.4f});
  for (const float x : {-1.0f, 1.0f})
    m.box(t.head, {x * (width * 0.5f - 0.35f), 1.2f, z + 1.33f}, {0.45f, 0.25f, 0.06f});
  m.box(t.dark, {0, 0.75f, z + 1.35f}, {width + 0.02f, 0.35f, 0.14f});
}

}  // namespace

// Vehicle 9 has no case of its own: the default builds it, as it does for any other number without
// a case.
GameObject& buildShowroomVehicle(Scene& scene, Transform& parent, int n, std::uint32_t layers) {
  const CatalogueVehicle& look = catalogueVehicle(n);
  const MaterialPtr body = Material::lit(look.livery.body, std::string(look.name) + " paint");
  const MaterialPtr stripe = Material::lit(look.livery.stripe, std::string(look.name) + " stripe");
  Trim t;
  Model m;
  switch (n) {
    case 1: {
      const Shape s{2.55f, 2.9f, 11.0f, 0.35f};
      busBody(m, t, s, body, stripe, 1.5f, 2.9f);
      wheels(m, t, s, {3.6f, -3.4f});
      break;
    }
    case 2: {
      const Shape s{2.55f, 3.0f, 12.0f, 0.35f};
      busBody(m, t, s, body, stripe, 1.55f, 3.0f);
      // The pod starts at 3.325, just under the roof at 3.35, which leaves no gap.
      m.box(stripe, {0, 3.55f, -0.5f}, {1.8f, 0.45f, 6.0f});  // the roof pod
      wheels(m, t, s, {4.0f, -3.8f});
      break;
    }
    case 3: {
      const Shape s{2.55f, 2.9f, 10.5f, 0.35f};
      busBody(m, t, s, body, stripe, 1.5f, 2.9f);
      // The half turn makes the slope fall towards the front. Its top is at 3.25, level with the
      // roof.
      m.wedge(body, {0, 3.0f, 5.0f}, {2.5f, 0.5f, 1.2f}, 180.0f);  // the rounded nose
      m.box(stripe, {0, 3.35f, -1.0f}, {2.2f, 0.2f, 5.5f});        // battery roof
      wheels(m, t, s, {3.4f, -3.2f});
      break;
    }
    case 4: {
      const Shape s{2.55f, 3.2f, 12.5f, 0.45f};
      busBody(m, t, s, body, stripe, 1.9f, 3.3f);
      m.box(t.dark, {0, 1.1f, 0}, {s.width + 0.02f, 0.5f, 7.0f});  // luggage doors
      // The rear axles are 1.3 apart and the tyres 1.1 across, which leaves 0.2 between them.
      wheels(m, t, s, {4.3f, -3.3f, -4.6f});
      break;
    }
    case 5: {
      const Shape s{2.55f, 4.1f, 11.0f, 0.35f};
      // The band covers the lower deck only, which also puts the sign at 2.6, between the two rows
      // of windows.
      busBody(m, t, s, body, stripe, 1.5f, 2.3f);
      m.box(t.glass, {0, 3.45f, -0.2f}, {s.width + 0.04f, 0.75f, s.length - 1.2f});  // the upper deck
      m.box(t.glass, {0, 3.45f, s.length * 0.5f + 0.02f}, {s.width - 0.3f, 0.75f, 0.06f});
      wheels(m, t, s, {3.6f, -3.2f});
      break;
    }
    case 6: {
      const Shape s{2.2f, 2.2f, 7.0f, 0.35f};
      busBody(m, t, s, body, stripe, 1.3f, 2.3f);
      m.wedge(body, {0, 1.1f, 3.8f}, {2.2f, 1.0f, 0.8f}, 0.0f);  // the bonnet
      wheels(m, t, s, {2.4f, -2.3f}, 0.45f);
      break;
    }
    case 7: {
      const Shape front{2.55f, 2.9f, 9.0f, 0.35f};
      Model& mm = m;
      busBody(mm, t, front, body, stripe, 1.5f, 2.9f);
      // The rear section behind a bellows.
      const Shape rear{2.55f, 2.9f, 6.5f, 0.35f};
      // The bellows run from the front section's end at -4.5 to -5.4, and the rear body starts at
      // -5.35, so the sections join without a gap.
      m.box(t.dark, {0, 1.8f, -4.95f}, {2.3f, 2.6f, 0.9f});
      m.box(body, {0, rear.clearance + rear.height * 0.5f, -8.6f}, {rear.width, rear.height, rear.length});
      m.box(t.glass, {0, 2.2f, -8.6f}, {rear.width + 0.04f, 1.4f, rear.length - 1.0f});
      // The height 1.05 is the clearance plus the 0.7 that busBody uses, so the stripe carries on
      // in line.
      m.box(stripe, {0, 1.05f, -8.6f}, {rear.width + 0.03f, 0.3f, rear.length - 0.3f});
      wheels(m, t, front, {3.0f, -3.0f, -10.4f});
      break;
    }
    case 8: {
      cab(m, t, body, 2.5f, 4.4f);
      m.box(t.dark, {0, 1.0f, -1.2f}, {2.4f, 0.3f, 8.6f});  // the chassis and the bed
      m.box(stripe, {0, 1.3f, -1.2f}, {2.5f, 0.2f, 8.6f});
      // The crates' undersides are at 1.4, the top of the striped bed.
      for (const float z : {-4.0f, -1.6f, 0.8f}) {
        m.box(Material::lit({0.62f, 0.44f, 0.25f, 1.0f}, "crate"), {0, 2.0f, z}, {1.9f, 1.2f, 1.8f});
      }
      // Only the width of this shape is read by wheels.
      wheels(m, t, {2.5f, 2.4f, 11.0f, 0.35f}, {4.3f, -3.4f, -4.8f});
      break;
    }
    default: {
      // The colours swap roles here: the cab takes the stripe colour and the tank the body colour.
      cab(m, t, stripe, 2.5f, 4.4f);
      m.box(t.dark, {0, 1.0f, -1.2f}, {2.4f, 0.3f, 8.6f});
      // The tank spans 1.0 to 3.4 in height, so it sinks a little into the chassis, whose top is
      // at 1.15, and meets the walkway above.
      m.tank(body, {0, 2.2f, -1.4f}, 1.2f, 7.8f);
      m.box(t.dark, {0, 3.45f, -1.4f}, {0.5f, 0.12f, 6.5f});  // the walkway
      wheels(m, t, {2.5f, 2.4f, 11.0f, 0.35f}, {4.3f, -3.4f, -4.8f});
      break;
    }
  }
  // The temporary string lives until build has returned, so the pointer holds for the call.
  return m.build(scene, parent, std::string(look.name).c_str(), layers);
}

}  // namespace bl::content::menu
