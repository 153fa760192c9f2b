#include "platform/render/internal/VertexWelder.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace bl {

namespace {

// Compared as bytes: the vertex has no padding, and -0 and +0 (or two NaNs) count as different, which only keeps
// a copy more.
static_assert(sizeof(StaticVertex) == 2 * sizeof(glm::vec3) + 2 * sizeof(glm::u8vec4));

std::string_view bytesOf(const StaticVertex& v) { return {reinterpret_cast<const char*>(&v), sizeof(StaticVertex)}; }

}  // namespace

void weldVertices(std::vector<StaticVertex>& vertices, std::vector<std::uint32_t>& indices) {
  std::vector<std::uint32_t> remap(vertices.size(), UINT32_MAX);
  std::vector<StaticVertex> welded;
  welded.reserve(vertices.size());
  std::unordered_map<std::string_view, std::uint32_t> seen;
  seen.reserve(vertices.size());
  // Indices in drawing order, so that the welded vertices come in the order they are first drawn.
  for (std::uint32_t& index : indices) {
    std::uint32_t& to = remap[index];
    if (to == UINT32_MAX) {
      const auto [it, inserted] = seen.try_emplace(bytesOf(vertices[index]), static_cast<std::uint32_t>(welded.size()));
      if (inserted) welded.push_back(vertices[index]);
      to = it->second;
    }
    index = to;
  }
  vertices = std::move(welded);
}

}  // namespace bl
