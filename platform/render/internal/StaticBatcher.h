#pragma once
// Internal: merges static renderers into one mesh per (cell, surface kind, layers, shadow casting), in world space.
// Pure CPU, so tests can count and check batches without GL.
//
// Opaque materials that differ only in colour and glow are one surface kind: their colours and emission go into
// the vertices (`baked`), and the batch draws with a white stand-in material of the kind's flags (shader, sides,
// depth offset). Transparent materials keep a batch each, drawn with their own material. A batch's indices are in
// three runs: near-only detail, then what every distance draws, then far-only stand-ins (StaticDetail), so that a
// near and a far draw are each one range.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bl {

class MeshRenderer;

struct StaticVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::u8vec4 colour;    // the material's base colour (white for a batch drawn with its own material)
  glm::u8vec4 emission;  // rgb: the material's emission, clamped to 0..1
};

// A material whose colours a batch carries in its vertices, as they were when it was built.
struct BakedMaterial {
  std::shared_ptr<Material> material;
  glm::vec4 baseColour;
  glm::vec3 emission;
  bool changed() const;  // its colours differ now, or it became transparent: the batches must be rebuilt
};

// What one named renderer put into a batch: triangles per run (near-only, every distance, far-only). For the debug
// breakdown of what a view draws.
struct StaticSource {
  std::string name;  // the renderer's object
  std::array<std::uint32_t, 3> triangles{};
};

struct StaticBatch {
  std::shared_ptr<Material> material;  // what the batch draws with
  std::uint32_t layers = 0;
  bool castShadows = true;
  Bounds bounds;
  std::vector<StaticVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Index counts of the three runs: near-only, every distance, far-only.
  std::uint32_t nearOnlyCount = 0;
  std::uint32_t sharedCount = 0;
  std::uint32_t farOnlyCount = 0;
  std::vector<BakedMaterial> baked;
  std::vector<StaticSource> sources;
};

std::vector<StaticBatch> buildStaticBatches(const std::vector<Handle<MeshRenderer>>& renderers, float cellMeters);

}  // namespace bl
