#pragma once
// Internal: the moving things of a view (a map's, over its image of the statics, or the opaque ones of any other)
// merged into one stream of world-space triangles each frame, so that the view costs a draw per kind of material
// instead of one per vehicle, wheel and dot. Colours ride in the vertices as the instance stream gives them
// to instanced draws; the triangles keep their meshes' vertex order, so each face's flat normal and colour are those
// of the same vertex as when drawn from the mesh. Reused: a steady frame allocates nothing.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bl::render_detail {

struct MovingVertex {
  glm::vec3 position;  // world
  glm::vec3 normal;    // world, unit length
  glm::vec4 colour;    // the material's base colour
  glm::vec4 emission;  // the material's emission, w = 0
};

// Consecutive triangles drawn with one material's state (shader, sides, depth offset, blending).
struct MovingRun {
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  const Material* material = nullptr;  // the run's state; its colours are in the vertices
  int kind = 0;
};

class MovingBatch {
 public:
  void clear() {
    vertices_.clear();
    runs_.clear();
  }
  // Appends a submesh placed by `model`. It extends the last run when `kind` (the caller's key for the material's
  // drawing state) and the transparency are the same; otherwise it starts a run, so the order of appends is the
  // order of drawing.
  void add(const Mesh& mesh, std::uint32_t submesh, const glm::mat4& model, const Material& material, int kind);

  const std::vector<MovingVertex>& vertices() const { return vertices_; }
  const std::vector<MovingRun>& runs() const { return runs_; }

 private:
  std::vector<MovingVertex> vertices_;
  std::vector<MovingRun> runs_;
};

}  // namespace bl::render_detail
