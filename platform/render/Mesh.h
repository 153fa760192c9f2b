#pragma once
// Mesh: triangle data for the renderer, flat-shaded (every triangle has its own face normal, so facets read as the
// low-poly look). Immutable once built; share one Mesh between renderers so that they can be instanced together.
//
// Winding: seen from outside, a triangle (a, b, c) has cross(b - a, c - a) along its outward normal. With the
// left-handed axes (+X right, +Y up, +Z forward) that is clockwise on screen, which the renderer treats as front.
// Procedural shapes are centred on the origin, sized in metres, with +Y up.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// A range of indices drawn with one material (a renderer's material i draws submesh i).
struct Submesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 centre() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  // Empty submeshes: one submesh covering every index. Indices must be a multiple of 3 and in range.
  Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes = {});

  // A mesh joined by MeshBuilder keeps only its recipe until something reads its triangles: a run that draws
  // nothing (headless) never pays for them. vertices() and indices() build them on first use (main thread only).
  const std::vector<MeshVertex>& vertices() const;
  const std::vector<std::uint32_t>& indices() const;
  const std::vector<Submesh>& submeshes() const { return submeshes_; }
  const Bounds& bounds() const { return bounds_; }
  std::size_t triangleCount() const { return indexCount_ / 3; }
  // Whether the triangles exist yet.
  bool isBuilt() const { return parts_.empty(); }

  // Procedural shapes. Segment counts are clamped to at least 3 (rings to at least 2).
  static std::shared_ptr<const Mesh> box(glm::vec3 size = glm::vec3(1.0f));
  // In the XZ plane, facing +Y.
  static std::shared_ptr<const Mesh> plane(glm::vec2 size = glm::vec2(1.0f));
  // Axis along Y.
  static std::shared_ptr<const Mesh> cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
  // Base at -height/2, apex at +height/2.
  static std::shared_ptr<const Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
  static std::shared_ptr<const Mesh> sphere(float radius = 0.5f, int segments = 12, int rings = 8);
  // height is the whole length, caps included (at least 2 * radius).
  static std::shared_ptr<const Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 12,
                                             int capRings = 3);
  // A ramp over the box of `size`: flat bottom, full height at +Z, the slope rising from -Z to +Z.
  static std::shared_ptr<const Mesh> wedge(glm::vec3 size = glm::vec3(1.0f));

 private:
  friend class MeshBuilder;
  // One mesh placed into a joined mesh.
  struct Part {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
  };
  struct Deferred {};
  Mesh(Deferred, std::vector<Part> parts, std::vector<Submesh> submeshes, Bounds bounds, std::size_t indexCount);
  void build() const;

  mutable std::vector<MeshVertex> vertices_;
  mutable std::vector<std::uint32_t> indices_;
  std::vector<Submesh> submeshes_;
  Bounds bounds_;
  std::size_t indexCount_ = 0;
  // The recipe of a joined mesh not built yet, in submesh order; empty once built.
  mutable std::vector<Part> parts_;
};

// Joins transformed meshes into one, each part into a chosen submesh: a house and its windows become one mesh with
// two submeshes (walls, glass) and draw as two calls. The joined mesh refers to its parts (shared meshes stay
// alive with it) and builds its triangles when they are first read; a part that no shared_ptr owns is copied.
class MeshBuilder {
 public:
  // Appends every triangle of `mesh` (all its submeshes) to submesh `submesh`, transformed by `transform`.
  MeshBuilder& add(const Mesh& mesh, const glm::mat4& transform, std::uint32_t submesh = 0);
  bool empty() const;
  std::shared_ptr<const Mesh> build() const;

 private:
  // Parts per submesh, in the order they were added.
  std::vector<std::vector<Mesh::Part>> parts_;
  std::vector<std::size_t> indexCounts_;
  Bounds bounds_;
  bool hasBounds_ = false;
};

// The matrix that carries normals through `transform` (the cofactor matrix; normalise after use). Handles
// non-uniform scale and mirroring.
glm::mat3 normalMatrix(const glm::mat4& transform);

}  // namespace bl
