#pragma once
// The mission builders' shared pieces: Parts (boxes, planes, spheres and wheels of several materials merged into one
// mesh with a submesh per material, for scripted vehicles, passengers, signs, bays), posed objects and bay markings.

#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/gameplay/WorldPalette.h"
#include "content/levels/PlaceData.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace bl::content {

// An empty object under parent at a level's pose (position, and yaw about the up axis), in parent's space.
inline GameObject& posed(Scene& scene, Transform& parent, const std::string& name, const PoseData& pose) {
  GameObject& object = scene.createObject(name, &parent);
  object.transform().setLocalPosition(pose.position);
  object.transform().setLocalEulerAngles({0.0f, pose.yawDegrees, 0.0f});
  return object;
}

// One part of its own: an object with one mesh and material, placed, turned and scaled under parent (a piece that
// moves or hides apart from the rest).
inline GameObject& look(Scene& scene, Transform& parent, const char* name, const MeshPtr& mesh,
                        const MaterialPtr& material, glm::vec3 at, glm::vec3 size,
                        glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
  GameObject& part = scene.createObject(name, &parent);
  part.transform().setLocalPosition(at);
  part.transform().setLocalEulerAngles(eulerDegrees);
  part.transform().setLocalScale(size);
  part.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = mesh, .materials = {material}});
  return part;
}

// Boxes, cylinders and spheres of several materials merged into one mesh with a submesh per material.
class Parts {
 public:
  explicit Parts(const WorldShapes& shapes) : shapes_(shapes) {}
  Parts& box(const MaterialPtr& m, glm::vec3 at, glm::vec3 size, float yawDegrees = 0.0f) {
    return add(m, *shapes_.box, at, size, yawDegrees);
  }
  Parts& plane(const MaterialPtr& m, glm::vec3 at, glm::vec3 size) { return add(m, *shapes_.plane, at, size, 0.0f); }
  Parts& sphere(const MaterialPtr& m, glm::vec3 at, glm::vec3 size) { return add(m, *shapes_.sphere, at, size, 0.0f); }
  // A wheel: a cylinder lying across the vehicle.
  Parts& wheel(const MaterialPtr& m, glm::vec3 at, float radius, float width) {
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), at) *
                        glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), {0.0f, 0.0f, 1.0f}) *
                        glm::scale(glm::mat4(1.0f), {radius * 2.0f, width, radius * 2.0f});
    return add(m, *shapes_.wheel, t);
  }
  MeshRenderer& build(GameObject& onto, bool shadows = true) const {
    return onto.addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = builder_.build(), .materials = materials_, .castShadows = shadows});
  }
  GameObject& build(Scene& scene, Transform& parent, const std::string& name) const {
    GameObject& object = scene.createObject(name, &parent);
    build(object);
    return object;
  }

 private:
  Parts& add(const MaterialPtr& m, const Mesh& mesh, glm::vec3 at, glm::vec3 size, float yawDegrees) {
    return add(m, mesh,
               glm::translate(glm::mat4(1.0f), at) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), {0.0f, 1.0f, 0.0f}) *
                   glm::scale(glm::mat4(1.0f), size));
  }
  Parts& add(const MaterialPtr& m, const Mesh& mesh, const glm::mat4& transform) {
    auto [it, added] = submeshOf_.try_emplace(m.get(), static_cast<std::uint32_t>(materials_.size()));
    if (added) materials_.push_back(m);
    builder_.add(mesh, transform, it->second);
    return *this;
  }

  const WorldShapes& shapes_;
  MeshBuilder builder_;
  std::vector<MaterialPtr> materials_;
  std::map<const Material*, std::uint32_t> submeshOf_;
};

// A bay: a posed object tagged tag with a trigger 4 m high over the bay's area, for the vehicle standing in it.
inline GameObject& bayTrigger(Scene& scene, Transform& parent, const std::string& name, const BayData& bay,
                              const std::string& tag) {
  GameObject& root = posed(scene, parent, name, bay.pose);
  root.setTag(tag);
  root.addComponent<BoxCollider>(
      BoxColliderSettings{.size = {bay.size.x, 4.0f, bay.size.y}, .center = {0.0f, 2.0f, 0.0f}, .isTrigger = true});
  return root;
}

// A bay's marking on the road: a translucent pad of size (metres across and along) with an edge line round it.
inline void markBay(Parts& marker, glm::vec2 size, const MaterialPtr& pad, const MaterialPtr& edge) {
  constexpr float kLine = 0.25f;
  marker.plane(pad, {0.0f, 0.03f, 0.0f}, {size.x, 1.0f, size.y});
  for (const float x : {-1.0f, 1.0f})
    marker.plane(edge, {x * (size.x - kLine) * 0.5f, 0.035f, 0.0f}, {kLine, 1.0f, size.y});
  for (const float z : {-1.0f, 1.0f})
    marker.plane(edge, {0.0f, 0.035f, z * (size.y - kLine) * 0.5f}, {size.x, 1.0f, kLine});
}

}  // namespace bl::content
