/*
 * Holds what one object is drawn with and keeps its registration with the engine's RenderWorld in
 * step. Enabling adds the renderer and disabling removes it, and both do nothing when there is no
 * world. Setters store the new value first, then report it only if the renderer is registered as
 * static. World bounds are worked out from the current transform on each call.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace bl {

MeshRenderer::MeshRenderer(MeshRendererSettings settings) : settings_(std::move(settings)) {}

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
  settings_.mesh = std::move(mesh);
  changedWhileStatic();
}

Material* MeshRenderer::materialFor(std::size_t submesh) const {
  // Without this test, size() - 1 would wrap round on an empty array. With two materials, submesh
  // 5 gets index 1.
  if (settings_.materials.empty()) return nullptr;
  return settings_.materials[std::min(submesh, settings_.materials.size() - 1)].get();
}

void MeshRenderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
  settings_.materials = std::move(materials);
  changedWhileStatic();
}

void MeshRenderer::setStatic(bool isStatic) {
  if (settings_.isStatic == isStatic) return;
  RenderWorld* world = registered_ ? RenderWorld::of(engine()) : nullptr;
  // Removal must come before the flag flips and adding after it, so the world sees the old kind
  // going out and the new kind coming in. An unregistered renderer only has its flag changed.
  if (world != nullptr) world->remove(*this);
  settings_.isStatic = isStatic;
  if (world != nullptr) world->add(*this);
}

void MeshRenderer::setLayers(std::uint32_t layers) {
  settings_.layers = layers;
  changedWhileStatic();
}

glm::vec4 MeshRenderer::worldBoundingSphere() const {
  if (!settings_.mesh) return glm::vec4(transform().position(), 0.0f);
  const Bounds& b = settings_.mesh->bounds();
  const glm::mat4& m = transform().localToWorld();
  const glm::vec3 centre(m * glm::vec4(b.centre(), 1.0f));
  // Adding the lengths of the three scaled axes is a loose but sufficient radius, even under
  // shear: an unscaled 2 m cube gets 3, though its corners lie 1.73 away.
  const glm::vec3 e = b.extents();
  // The transformed half-diagonal bounds every corner.
  const float radius =
      glm::length(glm::vec3(m[0]) * e.x) + glm::length(glm::vec3(m[1]) * e.y) + glm::length(glm::vec3(m[2]) * e.z);
  return {centre, radius};
}

Bounds MeshRenderer::worldBounds() const {
  if (!settings_.mesh) return {transform().position(), transform().position()};
  const Bounds& b = settings_.mesh->bounds();
  const glm::mat4& m = transform().localToWorld();
  const glm::vec3 centre(m * glm::vec4(b.centre(), 1.0f));
  // A 2 m cube turned 45 degrees about Y gets a half-width of 0.71 + 0.71 = 1.41 along X.
  const glm::vec3 e = b.extents();
  // Each world axis spans the absolute sum of the transformed half-extents.
  const glm::vec3 half =
      glm::abs(glm::vec3(m[0]) * e.x) + glm::abs(glm::vec3(m[1]) * e.y) + glm::abs(glm::vec3(m[2]) * e.z);
  return {centre - half, centre + half};
}

void MeshRenderer::onEnable() {
  if (RenderWorld* world = RenderWorld::of(engine())) world->add(*this);
}

void MeshRenderer::onDisable() {
  if (RenderWorld* world = RenderWorld::of(engine())) world->remove(*this);
}

void MeshRenderer::changedWhileStatic() {
  if (!registered_ || !registeredStatic_) return;
  if (RenderWorld* world = RenderWorld::of(engine())) world->staticChanged();
}

}  // namespace bl
