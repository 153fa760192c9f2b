/*
 * Unrolls indexed submeshes into world-space vertices, one per index, with the material's colours
 * copied into each. Appends go to the end of one shared array and runs mark ranges of it, so only
 * the last run can grow.
 */
#include "platform/render/internal/MovingBatch.h"

namespace bl::render_detail {

void MovingBatch::add(const Mesh& mesh, std::uint32_t submesh, const glm::mat4& model, const Material& material,
                      int kind) {
  const Submesh& sub = mesh.submeshes()[submesh];
  if (sub.indexCount == 0) return;
  if (runs_.empty() || runs_.back().kind != kind || runs_.back().material->transparent != material.transparent) {
    // The run keeps the address of its first material, which must outlive it; later ones add only
    // their colours.
    runs_.push_back({static_cast<std::uint32_t>(vertices_.size()), 0, &material, kind});
  }
  // Normals as the surface shader carries them: by the cofactor matrix, turned back for a mirroring model.
  const glm::vec3 x(model[0]);
  const glm::vec3 y(model[1]);
  const glm::vec3 z(model[2]);
  const glm::mat3 cofactor(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y));
  const float mirror = glm::dot(x, glm::cross(y, z)) < 0.0f ? -1.0f : 1.0f;
  const glm::vec4 emission(material.emission, 0.0f);
  const std::vector<MeshVertex>& vertices = mesh.vertices();
  const std::vector<std::uint32_t>& indices = mesh.indices();
  for (std::uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount; ++i) {
    const MeshVertex& v = vertices[indices[i]];
    const glm::vec3 n = mirror * (cofactor * v.normal);
    const float length = glm::length(n);
    // A normal that the model flattens to zero stays zero instead of becoming NaN.
    vertices_.push_back({glm::vec3(model * glm::vec4(v.position, 1.0f)), length > 0.0f ? n / length : n,
                         material.baseColour, emission});
  }
  // Measured from the run's start, so it holds for new and extended runs alike: first vertex 6
  // with 12 stored gives 6.
  runs_.back().vertexCount = static_cast<std::uint32_t>(vertices_.size()) - runs_.back().firstVertex;
}

}  // namespace bl::render_detail
