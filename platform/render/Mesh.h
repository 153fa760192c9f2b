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

class Mesh {
 public:
  // Empty submeshes: one submesh covering every index. Indices must be a multiple of 3 and in range.
  Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes = {});

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Submesh>& submeshes() const { return submeshes_; }
  const Bounds& bounds() const { return bounds_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }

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
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Submesh> submeshes_;
  Bounds bounds_;
};

// Joins transformed meshes into one, each part into a chosen submesh: a house and its windows become one mesh with
// two submeshes (walls, glass) and draw as two calls.
class MeshBuilder {
 public:
  // Appends every triangle of `mesh` (all its submeshes) to submesh `submesh`, transformed by `transform`.
  MeshBuilder& add(const Mesh& mesh, const glm::mat4& transform, std::uint32_t submesh = 0);
  bool empty() const;
  std::shared_ptr<const Mesh> build() const;

 private:
  // Triangles per submesh, already transformed.
  std::vector<std::vector<MeshVertex>> triangles_;
};

// The matrix that carries normals through `transform` (the cofactor matrix; normalise after use). Handles
// non-uniform scale and mirroring.
glm::mat3 normalMatrix(const glm::mat4& transform);

}  // namespace bl
