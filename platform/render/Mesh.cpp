/*
 * Makes flat-shaded primitive meshes and merges meshes into larger ones. The generators list
 * corners to a FlatShape, which settles winding and normals and hands its buffers to a Mesh.
 * MeshBuilder gathers parts with their transforms by submesh; its build returns a mesh that knows
 * its bounds, submeshes and index count but holds no vertices yet. The first call to vertices() or
 * indices() on that mesh runs Mesh::build, which transforms and joins the parts and then lets them
 * go. Submesh ranges are fixed before that, so parts must be joined in the same order and with the
 * same index counts.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Assert.h"

namespace bl {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Collects flat triangles of a convex shape; each triangle is turned to face away from the shape's centre, so the
// generators below only need to list corners.
class FlatShape {
 public:
  explicit FlatShape(glm::vec3 centre = glm::vec3(0.0f)) : centre_(centre) {}

  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) { triangleFacing(a, b, c, (a + b + c) / 3.0f - centre_); }
  // Each triangle gets three vertices of its own with one shared normal, which keeps the edges
  // hard. The cross product gives the normal; if it points against `outward`, swapping b and c
  // reverses the winding and the normal is negated to match.
  void triangleFacing(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    if (length < 1e-12f) return;  // degenerate (a cone's apex ring, a pole)
    if (glm::dot(n, outward) < 0.0f) {
      std::swap(b, c);
      n = -n;
    }
    n /= length;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({a, n});
    vertices_.push_back({b, n});
    vertices_.push_back({c, n});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
  }
  // The direction from the shape's centre to the quad's middle serves as outward, so the centre
  // must not lie in the quad's plane; use quadFacing there.
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const glm::vec3 outward = (a + b + c + d) * 0.25f - centre_;
    quadFacing(a, b, c, d, outward);
  }
  // A planar quad as two triangles sharing four vertices (a, b, c, d in order around the edge).
  void quadFacing(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // When a, b and c are in line or two of them coincide, the other half of the quad can still
    // give the normal. If both halves have no area, the quad is dropped.
    if (glm::length(n) < 1e-12f) n = glm::cross(c - a, d - a);
    if (glm::length(n) < 1e-12f) return;
    if (glm::dot(n, outward) < 0.0f) {
      // Swapping b and d walks the edge the other way from the same start, so a, b, c, d becomes
      // a, d, c, b and the two triangles below still cover the quad.
      std::swap(b, d);
      n = -n;
    }
    n = glm::normalize(n);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const glm::vec3& p : {a, b, c, d}) vertices_.push_back({p, n});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }

  // Moves the buffers out, so a shape can be finished only once.
  std::shared_ptr<const Mesh> finish() {
    return std::make_shared<const Mesh>(std::move(vertices_), std::move(indices_));
  }

 private:
  glm::vec3 centre_;
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

// Point i of a ring around Y, starting at +Z and turning towards +X: with 4 segments, i = 1 is at
// +X. i = segments comes back to the start, up to rounding, so callers can use s + 1 without
// wrapping.
glm::vec3 ringPoint(float radius, float y, int i, int segments) {
  const float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
  return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// Rings of a sphere-like surface from latitude `from` to `to` (radians, -pi/2 south pole), centred at yOffset.
void latitudeBand(FlatShape& shape, float radius, float yOffset, float from, float to, int rings, int segments) {
  for (int r = 0; r < rings; ++r) {
    const float lat0 = from + (to - from) * static_cast<float>(r) / static_cast<float>(rings);
    const float lat1 = from + (to - from) * static_cast<float>(r + 1) / static_cast<float>(rings);
    const float y0 = yOffset + radius * std::sin(lat0);
    const float y1 = yOffset + radius * std::sin(lat1);
    const float r0 = radius * std::cos(lat0);
    const float r1 = radius * std::cos(lat1);
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = ringPoint(r0, y0, s, segments);
      const glm::vec3 b = ringPoint(r0, y0, s + 1, segments);
      const glm::vec3 c = ringPoint(r1, y1, s + 1, segments);
      const glm::vec3 d = ringPoint(r1, y1, s, segments);
      // Measured from the band's own centre, not the shape's, because a capsule's caps are centred
      // above and below the origin.
      const glm::vec3 outward = (a + b + c + d) * 0.25f - glm::vec3(0.0f, yOffset, 0.0f);
      // At a pole the ring shrinks to a point, so one of the facet's two triangles has no area: a
      // and b meet at the lower pole, c and d at the upper. Only the other triangle is added.
      if (r0 < 1e-6f) {
        shape.triangleFacing(a, c, d, outward);
      } else if (r1 < 1e-6f) {
        shape.triangleFacing(a, b, c, outward);
      } else {
        // Two triangles each, not a quad: the four corners of a sphere's facet are not coplanar.
        shape.triangleFacing(a, b, c, outward);
        shape.triangleFacing(a, c, d, outward);
      }
    }
  }
}

}  // namespace

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes)
    : vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      submeshes_(std::move(submeshes)),
      indexCount_(indices_.size()) {
  BL_ASSERT(indices_.size() % 3 == 0, "a mesh is made of whole triangles");
  for (std::uint32_t index : indices_) BL_ASSERT(index < vertices_.size(), "a mesh index is out of range");
  // Without a list of submeshes, one submesh covers all the indices, so there is at least one.
  if (submeshes_.empty()) submeshes_.push_back({0, static_cast<std::uint32_t>(indices_.size())});
  for (const Submesh& s : submeshes_) {
    BL_ASSERT(s.firstIndex + s.indexCount <= indices_.size(), "a submesh is out of range");
  }
  // The bounds take in every vertex, used by an index or not. A mesh without vertices keeps the
  // default bounds.
  if (!vertices_.empty()) {
    bounds_.min = bounds_.max = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
  }
}

std::shared_ptr<const Mesh> Mesh::box(glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  FlatShape shape;
  const auto corner = [&](float x, float y, float z) { return glm::vec3(x * h.x, y * h.y, z * h.z); };
  // Corners only have to go round the edge in order; the direction doesn't matter, as quad turns
  // each face away from the origin.
  shape.quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1));      // top
  shape.quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1));  // bottom
  shape.quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1));      // front
  shape.quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1));  // back
  shape.quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1));      // right
  shape.quad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1));  // left
  return shape.finish();
}

std::shared_ptr<const Mesh> Mesh::plane(glm::vec2 size) {
  const glm::vec2 h = size * 0.5f;
  FlatShape shape;
  // The plane passes through the shape's centre, which leaves quad no outward direction to find,
  // so up is given explicitly.
  shape.quadFacing({-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {0, 1, 0});
  return shape.finish();
}

std::shared_ptr<const Mesh> Mesh::cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  FlatShape shape;
  for (int s = 0; s < segments; ++s) {
    const glm::vec3 b0 = ringPoint(radius, -h, s, segments);
    const glm::vec3 b1 = ringPoint(radius, -h, s + 1, segments);
    const glm::vec3 t0 = ringPoint(radius, h, s, segments);
    const glm::vec3 t1 = ringPoint(radius, h, s + 1, segments);
    // Each segment adds a side quad and two cap triangles: 10 vertices and 12 indices, so 3
    // segments make 30 and 36.
    shape.quad(b0, b1, t1, t0);
    shape.triangle({0, h, 0}, t0, t1);
    shape.triangle({0, -h, 0}, b1, b0);
  }
  return shape.finish();
}

std::shared_ptr<const Mesh> Mesh::cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  // The centre used for facing sits inside the cone, below the middle, so the slanted faces read as outward.
  FlatShape shape(glm::vec3(0.0f, -h * 0.5f, 0.0f));
  for (int s = 0; s < segments; ++s) {
    const glm::vec3 b0 = ringPoint(radius, -h, s, segments);
    const glm::vec3 b1 = ringPoint(radius, -h, s + 1, segments);
    shape.triangle({0, h, 0}, b0, b1);
    shape.triangleFacing({0, -h, 0}, b1, b0, {0, -1, 0});
  }
  return shape.finish();
}

std::shared_ptr<const Mesh> Mesh::sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  // With a single ring both its edges would be poles and the surface would collapse. Two rings and
  // 3 segments make the smallest sphere, 6 triangles.
  rings = std::max(rings, 2);
  FlatShape shape;
  const float half = std::numbers::pi_v<float> * 0.5f;
  latitudeBand(shape, radius, 0.0f, -half, half, rings, segments);
  return shape.finish();
}

std::shared_ptr<const Mesh> Mesh::capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // Half the length of the straight part, since height includes both caps. Radius 0.5 and height 2
  // give 0.5, so the caps are centred at y = 0.5 and -0.5 and reach 1 and -1. A height below twice
  // the radius gives 0: a sphere, taller than asked for.
  const float body = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
  const float half = std::numbers::pi_v<float> * 0.5f;
  FlatShape shape;
  latitudeBand(shape, radius, body, 0.0f, half, capRings, segments);
  latitudeBand(shape, radius, -body, -half, 0.0f, capRings, segments);
  if (body > 0.0f) {
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 b0 = ringPoint(radius, -body, s, segments);
      const glm::vec3 b1 = ringPoint(radius, -body, s + 1, segments);
      const glm::vec3 t0 = ringPoint(radius, body, s, segments);
      const glm::vec3 t1 = ringPoint(radius, body, s + 1, segments);
      shape.quadFacing(b0, b1, t1, t0, (b0 + b1) * 0.5f - glm::vec3(0.0f, -body, 0.0f));
    }
  }
  return shape.finish();
}

std::shared_ptr<const Mesh> Mesh::wedge(glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  // The centroid of the triangular prism, so that every face faces away from it.
  FlatShape shape(glm::vec3(0.0f, -h.y / 3.0f, h.z / 3.0f));
  const glm::vec3 bl{-h.x, -h.y, -h.z}, br{h.x, -h.y, -h.z};  // low edge at -Z
  const glm::vec3 fl{-h.x, -h.y, h.z}, fr{h.x, -h.y, h.z};    // bottom at +Z
  const glm::vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};      // top edge at +Z
  shape.quad(bl, br, fr, fl);                                 // bottom
  // The slope's middle is the box's centre, the origin, so with the default centre its outward
  // direction would be zero; the centroid lies below it.
  shape.quad(bl, tl, tr, br);                                 // slope
  shape.quad(fl, fr, tr, tl);                                 // +Z face
  shape.triangle(bl, fl, tl);                                 // left
  shape.triangle(br, tr, fr);                                 // right
  return shape.finish();
}

// The cofactor matrix is the inverse transpose times the determinant. It keeps normals
// perpendicular under uneven scale and needs no division, so a flattened axis is no special case.
// Scaling X by 2 turns the normal (1, 1, 0) into (1, 2, 0). Results aren't unit length; normalise
// them after use.
glm::mat3 normalMatrix(const glm::mat4& transform) {
  const glm::vec3 x(transform[0]), y(transform[1]), z(transform[2]);
  glm::mat3 cofactor(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y));
  // A mirrored transform flips the cofactor's sense.
  if (glm::dot(x, glm::cross(y, z)) < 0.0f) cofactor = -cofactor;
  return cofactor;
}

// Leaves the vertex and index buffers empty. Non-empty parts_ is what marks a mesh as still to be
// built.
Mesh::Mesh(Deferred, std::vector<Part> parts, std::vector<Submesh> submeshes, Bounds bounds, std::size_t indexCount)
    : submeshes_(std::move(submeshes)), bounds_(bounds), indexCount_(indexCount), parts_(std::move(parts)) {}

const std::vector<MeshVertex>& Mesh::vertices() const {
  if (!parts_.empty()) build();
  return vertices_;
}

const std::vector<std::uint32_t>& Mesh::indices() const {
  if (!parts_.empty()) build();
  return indices_;
}

// Each part's vertices are copied as it shares them (its flat faces' corners), transformed: a software renderer shades
// a vertex once however many of a face's triangles use it.
void Mesh::build() const {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Filled as locals and moved into the members at the end, so the mesh's own buffers stay empty
  // until the whole result is ready.
  vertices.reserve(indexCount_);
  indices.reserve(indexCount_);
  for (const Part& part : parts_) {
    const glm::mat4& transform = part.transform;
    const glm::mat3 normals = normalMatrix(transform);
    const bool mirrored =
        glm::dot(glm::vec3(transform[0]), glm::cross(glm::vec3(transform[1]), glm::vec3(transform[2]))) < 0.0f;
    // A part may itself be a deferred mesh; asking for its vertices builds it first.
    const std::vector<MeshVertex>& in = part.mesh->vertices();
    const std::vector<std::uint32_t>& order = part.mesh->indices();
    // A part's indices count from its own first vertex, so they are shifted by the vertices
    // already written. With base 24, triangle 0, 1, 2 becomes 24, 25, 26, or 24, 26, 25 when
    // mirrored.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const MeshVertex& v : in) {
      vertices.push_back({glm::vec3(transform * glm::vec4(v.position, 1.0f)), glm::normalize(normals * v.normal)});
    }
    for (std::size_t i = 0; i + 2 < order.size(); i += 3) {
      // A mirror turns the winding over; swap to keep the front face outside.
      indices.insert(indices.end(),
                     {base + order[i], base + order[i + (mirrored ? 2 : 1)], base + order[i + (mirrored ? 1 : 2)]});
    }
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Emptying the parts marks the mesh as built, so later calls return the buffers directly, and
  // releases its hold on the source meshes.
  parts_.clear();
  parts_.shrink_to_fit();
}

MeshBuilder& MeshBuilder::add(const Mesh& mesh, const glm::mat4& transform, std::uint32_t submesh) {
  // Using a higher submesh number creates the ones below it too, empty until something is added to
  // them.
  if (parts_.size() <= submesh) {
    parts_.resize(submesh + 1);
    indexCounts_.resize(submesh + 1, 0);
  }
  // The part has to outlive this call. A mesh owned by a shared_ptr is shared; one that isn't,
  // such as a local, is copied.
  std::shared_ptr<const Mesh> shared = mesh.weak_from_this().lock();
  if (!shared) shared = std::make_shared<const Mesh>(mesh);
  const std::vector<MeshVertex>& vertices = mesh.vertices();
  const std::vector<std::uint32_t>& indices = mesh.indices();
  const std::size_t wholeTriangles = indices.size() / 3 * 3;
  for (std::size_t i = 0; i < wholeTriangles; ++i) {
    // Bounds come from the transformed vertices that triangles use, not from the mesh's
    // transformed box, so they stay tight under rotation.
    const glm::vec3 p(transform * glm::vec4(vertices[indices[i]].position, 1.0f));
    bounds_.min = hasBounds_ ? glm::min(bounds_.min, p) : p;
    bounds_.max = hasBounds_ ? glm::max(bounds_.max, p) : p;
    hasBounds_ = true;
  }
  // An empty mesh adds no part, but the submesh slot made above remains.
  if (wholeTriangles == 0) return *this;
  indexCounts_[submesh] += wholeTriangles;
  parts_[submesh].push_back({std::move(shared), transform});
  return *this;
}

bool MeshBuilder::empty() const {
  return std::all_of(indexCounts_.begin(), indexCounts_.end(), [](std::size_t count) { return count == 0; });
}

// Copies the parts, so the builder can be added to and built again. Joining them slot by slot
// gives each submesh one unbroken range: index counts 36, 0 and 12 become {0, 36}, {36, 0} and
// {36, 12}. Unused slots keep an empty range, so submesh numbers match those passed to add.
std::shared_ptr<const Mesh> MeshBuilder::build() const {
  std::vector<Mesh::Part> parts;
  std::vector<Submesh> submeshes;
  std::size_t indexCount = 0;
  for (std::size_t k = 0; k < parts_.size(); ++k) {
    parts.insert(parts.end(), parts_[k].begin(), parts_[k].end());
    submeshes.push_back({static_cast<std::uint32_t>(indexCount), static_cast<std::uint32_t>(indexCounts_[k])});
    indexCount += indexCounts_[k];
  }
  if (submeshes.empty()) submeshes.push_back({0, 0});
  return std::shared_ptr<const Mesh>(
      new Mesh(Mesh::Deferred{}, std::move(parts), std::move(submeshes), hasBounds_ ? bounds_ : Bounds{}, indexCount));
}

}  // namespace bl
