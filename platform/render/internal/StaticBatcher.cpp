#include "platform/render/internal/StaticBatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace bl {

namespace {

constexpr float kMarkCellFactor = 3.0f;
// Triangles wider than this many cells go to a batch of their own (the cell below), drawn by every view.
constexpr float kHugeCells = 2.0f;
constexpr int kHugeCell = std::numeric_limits<int>::min();

glm::u8vec4 toBytes(glm::vec4 v) { return glm::u8vec4(glm::round(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// What decides whether two materials can share a draw once their colours are in the vertices.
struct Kind {
  const Material* own;  // transparent materials are drawn with their own
  MaterialShader shader;
  bool doubleSided;
  int depthOffset;
  auto operator<=>(const Kind&) const = default;
};

Kind kindOf(const Material& m) {
  if (m.transparent) return {&m, m.shader(), m.doubleSided, m.depthOffset};
  return {nullptr, m.shader(), m.doubleSided, m.depthOffset};
}

struct Building {
  StaticBatch batch;
  std::array<std::vector<std::uint32_t>, 3> runs;  // near-only, every distance, far-only
};

std::size_t runOf(StaticDetail detail) {
  switch (detail) {
    case StaticDetail::Near: return 0;
    case StaticDetail::Always: return 1;
    case StaticDetail::Far: return 2;
  }
  return 1;
}

}  // namespace

bool BakedMaterial::changed() const {
  return material->transparent || material->baseColour != baseColour || material->emission != emission;
}

std::vector<StaticBatch> buildStaticBatches(const std::vector<Handle<MeshRenderer>>& renderers, float cellMeters) {
  using Key = std::tuple<int, int, Kind, std::uint32_t, bool>;
  std::map<Key, std::size_t> slots;
  std::map<Kind, std::shared_ptr<Material>> standIns;
  std::vector<Building> building;
  cellMeters = std::max(cellMeters, 1.0f);
  // The batch of a cell of one kind, made when first asked for.
  const auto batchFor = [&](int cx, int cz, const Kind& kind, const std::shared_ptr<Material>& material,
                            const MeshRenderer& renderer) -> std::size_t {
    const Key key{cx, cz, kind, renderer.layers(), renderer.castShadows()};
    auto [it, inserted] = slots.try_emplace(key, building.size());
    if (inserted) {
      Building b;
      if (kind.own != nullptr) {
        b.batch.material = material;
      } else {
        std::shared_ptr<Material>& standIn = standIns[kind];
        if (!standIn) {
          standIn = std::make_shared<Material>(kind.shader, "merged");
          standIn->doubleSided = kind.doubleSided;
          standIn->depthOffset = kind.depthOffset;
        }
        b.batch.material = standIn;
      }
      b.batch.layers = renderer.layers();
      b.batch.castShadows = renderer.castShadows();
      b.batch.bounds = {glm::vec3(INFINITY), glm::vec3(-INFINITY)};
      building.push_back(std::move(b));
    }
    return it->second;
  };
  // Per vertex of the renderer being split: the batch it went to last and its index there.
  std::vector<std::pair<std::size_t, std::uint32_t>> placed;
  for (const Handle<MeshRenderer>& handle : renderers) {
    const MeshRenderer* renderer = handle.get();
    if (renderer == nullptr || !renderer->mesh() || renderer->materials().empty()) continue;
    const Mesh& mesh = *renderer->mesh();
    const glm::mat4& model = renderer->transform().localToWorld();
    const glm::mat3 normals = normalMatrix(model);
    const bool mirrored = glm::dot(glm::vec3(model[0]), glm::cross(glm::vec3(model[1]), glm::vec3(model[2]))) < 0.0f;
    const glm::vec3 centre(renderer->worldBoundingSphere());
    const Bounds world = renderer->worldBounds();
    const glm::vec3 span = world.max - world.min;
    const std::size_t runIndex = runOf(renderer->detail());
    const std::string& name = renderer->gameObject().name();
    for (std::size_t s = 0; s < mesh.submeshes().size(); ++s) {
      const std::size_t materialIndex = std::min(s, renderer->materials().size() - 1);
      const std::shared_ptr<Material>& material = renderer->materials()[materialIndex];
      if (!material) continue;
      const Submesh& sub = mesh.submeshes()[s];
      if (sub.indexCount == 0) continue;
      const Kind kind = kindOf(*material);
      // Marks lying on other surfaces (a depth offset) are flat and few triangles: larger cells keep their draws
      // few, where culling them finer would save little.
      const float cell = kind.own == nullptr && kind.depthOffset != 0 ? cellMeters * kMarkCellFactor : cellMeters;
      glm::u8vec4 colour(255), emission(0);
      if (kind.own == nullptr) {
        colour = toBytes(material->baseColour);
        emission = toBytes(glm::vec4(material->emission, 0.0f));
      }
      const auto noteSource = [&](Building& b, std::uint32_t triangles) {
        StaticBatch& batch = b.batch;
        if (kind.own == nullptr) {
          const bool known = std::any_of(batch.baked.begin(), batch.baked.end(),
                                         [&](const BakedMaterial& m) { return m.material == material; });
          if (!known) batch.baked.push_back({material, material->baseColour, material->emission});
        }
        if (batch.sources.empty() || batch.sources.back().name != name) batch.sources.push_back({name, {}});
        batch.sources.back().triangles[runIndex] += triangles;
      };
      const auto vertexOf = [&](std::uint32_t index, StaticBatch& batch) {
        const MeshVertex& in = mesh.vertices()[index];
        const glm::vec3 p(model * glm::vec4(in.position, 1.0f));
        batch.bounds.min = glm::min(batch.bounds.min, p);
        batch.bounds.max = glm::max(batch.bounds.max, p);
        return StaticVertex{p, glm::normalize(normals * in.normal), colour, emission};
      };
      if (std::max(span.x, span.z) <= cell) {
        // Whole, in the cell of its centre: its vertices appended as they are indexed, which keeps flat meshes'
        // sharing intact.
        Building& b = building[batchFor(static_cast<int>(std::floor(centre.x / cell)),
                                        static_cast<int>(std::floor(centre.z / cell)), kind, material, *renderer)];
        StaticBatch& batch = b.batch;
        noteSource(b, sub.indexCount / 3);
        const auto base = static_cast<std::uint32_t>(batch.vertices.size());
        std::uint32_t lowest = UINT32_MAX, highest = 0;
        for (std::uint32_t i = 0; i < sub.indexCount; ++i) {
          const std::uint32_t index = mesh.indices()[sub.firstIndex + i];
          lowest = std::min(lowest, index);
          highest = std::max(highest, index);
        }
        for (std::uint32_t v = lowest; v <= highest; ++v) batch.vertices.push_back(vertexOf(v, batch));
        std::vector<std::uint32_t>& run = b.runs[runIndex];
        for (std::uint32_t i = 0; i < sub.indexCount; i += 3) {
          const std::uint32_t a = mesh.indices()[sub.firstIndex + i] - lowest + base;
          std::uint32_t c1 = mesh.indices()[sub.firstIndex + i + 1] - lowest + base;
          std::uint32_t c2 = mesh.indices()[sub.firstIndex + i + 2] - lowest + base;
          if (mirrored) std::swap(c1, c2);
          run.insert(run.end(), {a, c1, c2});
        }
        continue;
      }
      // Larger than a cell (a world's merged pieces, the ground): each triangle goes to the cell of its centre, so
      // that the cells stay small and cull. A triangle that is itself larger than kHugeCells cells goes to the
      // batch of such triangles, which every view draws, rather than stretching a cell's bounds over the map.
      constexpr std::size_t kNone = static_cast<std::size_t>(-1);
      placed.assign(mesh.vertices().size(), {kNone, 0});
      std::size_t last = kNone;
      std::uint32_t lastCount = 0;
      for (std::uint32_t i = 0; i < sub.indexCount; i += 3) {
        std::array<std::uint32_t, 3> corner{};
        glm::vec3 lo(INFINITY), hi(-INFINITY);
        for (std::uint32_t k = 0; k < 3; ++k) {
          corner[k] = mesh.indices()[sub.firstIndex + i + k];
          const glm::vec3 p(model * glm::vec4(mesh.vertices()[corner[k]].position, 1.0f));
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
        const glm::vec3 mid = (lo + hi) * 0.5f;
        const bool huge = std::max(hi.x - lo.x, hi.z - lo.z) > cell * kHugeCells;
        const std::size_t slot = huge ? batchFor(kHugeCell, kHugeCell, kind, material, *renderer)
                                      : batchFor(static_cast<int>(std::floor(mid.x / cell)),
                                                 static_cast<int>(std::floor(mid.z / cell)), kind, material, *renderer);
        if (slot != last) {
          if (last != kNone) noteSource(building[last], lastCount);
          last = slot;
          lastCount = 0;
        }
        ++lastCount;
        Building& b = building[slot];
        StaticBatch& batch = b.batch;
        // A corner already placed in this batch (a face's other triangle) is shared again.
        std::array<std::uint32_t, 3> to{};
        for (std::size_t k = 0; k < 3; ++k) {
          auto& [where, at] = placed[corner[k]];
          if (where != slot) {
            where = slot;
            at = static_cast<std::uint32_t>(batch.vertices.size());
            batch.vertices.push_back(vertexOf(corner[k], batch));
          }
          to[k] = at;
        }
        if (mirrored) std::swap(to[1], to[2]);
        b.runs[runIndex].insert(b.runs[runIndex].end(), {to[0], to[1], to[2]});
      }
      if (last != kNone) noteSource(building[last], lastCount);
    }
  }
  std::vector<StaticBatch> batches;
  batches.reserve(building.size());
  for (Building& b : building) {
    StaticBatch& batch = b.batch;
    batch.nearOnlyCount = static_cast<std::uint32_t>(b.runs[0].size());
    batch.sharedCount = static_cast<std::uint32_t>(b.runs[1].size());
    batch.farOnlyCount = static_cast<std::uint32_t>(b.runs[2].size());
    batch.indices.reserve(b.runs[0].size() + b.runs[1].size() + b.runs[2].size());
    for (const auto& run : b.runs) batch.indices.insert(batch.indices.end(), run.begin(), run.end());
    batches.push_back(std::move(batch));
  }
  return batches;
}

}  // namespace bl
