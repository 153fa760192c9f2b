/*
 * Gathers meshes into one builder per ground cell, material and detail level, then turns each
 * non-empty builder into a static renderer. Pieces are added first and build comes last, as it
 * empties the batch. The yaw and transform helpers supply the placements that callers pass in.
 */
#include "content/gameplay/StaticBatch.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshRenderer.h"
#include "world/SideStoneMatChange.h"

namespace bl::content {

glm::mat4 placeAt(glm::vec3 position, float yawDegrees, glm::vec3 size) {
  // Applied to a vertex, this scales first, then turns, then moves, so size is measured along the
  // piece's own axes.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
  return glm::scale(m, size);
}

float yawOf(glm::vec2 direction) { return glm::degrees(std::atan2(direction.x, direction.y)); }

void StaticBatch::add(const MaterialPtr& material, const Mesh& mesh, const glm::mat4& transform, StaticDetail detail) {
  const glm::vec3 at(transform[3]);
  // The transform's origin picks the cell, and floor keeps negative positions apart: with 120 m
  // cells, x = -1 falls in cell -1 and x = 1 in cell 0.
  const Key key{static_cast<int>(std::floor(at.x / cellMetres_)), static_cast<int>(std::floor(at.z / cellMetres_)),
                material.get(), detail};
  Piece& piece = pieces_[key];
  piece.material = material;
  piece.detail = detail;
  piece.builder.add(mesh, transform, 0);
}

void StaticBatch::build(Scene& scene, Transform& parent, const std::string& name, const WorldPalette* palette) {
  for (auto& [key, piece] : pieces_) {
    if (piece.builder.empty()) continue;
    GameObject& object = scene.createObject(name + " " + piece.material->name(), &parent);
    object.addComponent<MeshRenderer>(MeshRendererSettings{
        .mesh = piece.builder.build(), .materials = {piece.material}, .isStatic = true, .detail = piece.detail});
    if (MaterialPtr night = palette != nullptr ? palette->nightOf(piece.material.get()) : nullptr) {
      auto& change = object.addComponent<SideStoneMatChange>();
      change.dayMat = {piece.material};
      change.nightMat = {std::move(night)};
    }
  }
  pieces_.clear();
}

}  // namespace bl::content
