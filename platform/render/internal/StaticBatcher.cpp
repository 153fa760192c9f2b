#include "platform/render/internal/StaticBatcher.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace bl {

std::vector<StaticBatch> buildStaticBatches(const std::vector<Handle<MeshRenderer>>& renderers, float cellMeters) {
  using Key = std::tuple<int, int, const Material*, std::uint32_t, bool>;
  std::map<Key, std::size_t> slots;
  std::vector<StaticBatch> batches;
  cellMeters = std::max(cellMeters, 1.0f);
  for (const Handle<MeshRenderer>& handle : renderers) {
    const MeshRenderer* renderer = handle.get();
    if (renderer == nullptr || !renderer->mesh() || renderer->materials().empty()) continue;
    const Mesh& mesh = *renderer->mesh();
    const glm::mat4& model = renderer->transform().localToWorld();
    const glm::mat3 normals = normalMatrix(model);
    const bool mirrored = glm::dot(glm::vec3(model[0]), glm::cross(glm::vec3(model[1]), glm::vec3(model[2]))) < 0.0f;
    const glm::vec3 centre(renderer->worldBoundingSphere());
    const int cx = static_cast<int>(std::floor(centre.x / cellMeters));
    const int cz = static_cast<int>(std::floor(centre.z / cellMeters));
    for (std::size_t s = 0; s < mesh.submeshes().size(); ++s) {
      const std::size_t materialIndex = std::min(s, renderer->materials().size() - 1);
      const std::shared_ptr<Material>& material = renderer->materials()[materialIndex];
      if (!material) continue;
      const Key key{cx, cz, material.get(), renderer->layers(), renderer->castShadows()};
      auto [it, inserted] = slots.try_emplace(key, batches.size());
      if (inserted) {
        StaticBatch batch;
        batch.material = material;
        batch.layers = renderer->layers();
        batch.castShadows = renderer->castShadows();
        batch.bounds = {glm::vec3(INFINITY), glm::vec3(-INFINITY)};
        batches.push_back(std::move(batch));
      }
      StaticBatch& batch = batches[it->second];
      const Submesh& sub = mesh.submeshes()[s];
      const auto base = static_cast<std::uint32_t>(batch.vertices.size());
      // Vertices of the submesh are appended as they are indexed, which keeps flat meshes' sharing intact.
      std::uint32_t lowest = UINT32_MAX, highest = 0;
      for (std::uint32_t i = 0; i < sub.indexCount; ++i) {
        const std::uint32_t index = mesh.indices()[sub.firstIndex + i];
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
      }
      if (sub.indexCount == 0) continue;
      for (std::uint32_t v = lowest; v <= highest; ++v) {
        const MeshVertex& in = mesh.vertices()[v];
        const glm::vec3 p(model * glm::vec4(in.position, 1.0f));
        batch.vertices.push_back({p, glm::normalize(normals * in.normal)});
        batch.bounds.min = glm::min(batch.bounds.min, p);
        batch.bounds.max = glm::max(batch.bounds.max, p);
      }
      for (std::uint32_t i = 0; i < sub.indexCount; i += 3) {
        const std::uint32_t a = mesh.indices()[sub.firstIndex + i] - lowest + base;
        std::uint32_t b = mesh.indices()[sub.firstIndex + i + 1] - lowest + base;
        std::uint32_t c = mesh.indices()[sub.firstIndex + i + 2] - lowest + base;
        if (mirrored) std::swap(b, c);
        batch.indices.insert(batch.indices.end(), {a, b, c});
      }
    }
  }
  return batches;
}

}  // namespace bl
