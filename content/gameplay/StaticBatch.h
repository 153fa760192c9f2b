#pragma once
// StaticBatch: collects the pieces of a static world (road marks, kerbs, walls, trees) by material and turns them into
// a few merged static renderers per square cell, so a chapter is hundreds of objects rather than tens of thousands.
// Cells keep far parts of the world cullable.

#include <map>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "content/gameplay/WorldPalette.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace bl::content {

class StaticBatch {
 public:
  explicit StaticBatch(float cellMetres = 120.0f) : cellMetres_(cellMetres) {}

  // detail: Near for what only a near view shows (window panes, lamp posts), Far for its low stand-in.
  void add(const MaterialPtr& material, const Mesh& mesh, const glm::mat4& transform,
           StaticDetail detail = StaticDetail::Always);
  // Creates the merged renderers under parent and empties the batch. With a palette, a renderer of a material that
  // has a night twin switches to it in night levels (a SideStoneMatChange on the merged renderer).
  void build(Scene& scene, Transform& parent, const std::string& name, const WorldPalette* palette = nullptr);
  bool empty() const { return pieces_.empty(); }

 private:
  using Key = std::tuple<int, int, const Material*, StaticDetail>;
  struct Piece {
    MaterialPtr material;
    StaticDetail detail = StaticDetail::Always;
    MeshBuilder builder;
  };
  float cellMetres_;
  std::map<Key, Piece> pieces_;
};

// Placement helpers: a transform at a ground position (x, z) and height y, turned by yaw degrees about +Y (towards
// +x), scaled by size.
glm::mat4 placeAt(glm::vec3 position, float yawDegrees, glm::vec3 size = glm::vec3(1.0f));
// The yaw (degrees) of a ground direction (x, z): 0 faces +z, 90 faces +x.
float yawOf(glm::vec2 direction);

}  // namespace bl::content
