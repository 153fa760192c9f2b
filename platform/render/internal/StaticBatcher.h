#pragma once
// Internal: merges static renderers into one mesh per (cell, material, layers, shadow casting), in world space.
// Pure CPU, so tests can count and check batches without GL.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bl {

class MeshRenderer;

struct StaticBatch {
  std::shared_ptr<Material> material;
  std::uint32_t layers = 0;
  bool castShadows = true;
  Bounds bounds;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

std::vector<StaticBatch> buildStaticBatches(const std::vector<Handle<MeshRenderer>>& renderers, float cellMeters);

}  // namespace bl
