#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"

namespace bl {
namespace {

struct Shape {
  const char* name;
  std::shared_ptr<const Mesh> mesh;
  glm::vec3 inside;  // a point inside the (convex) shape
  glm::vec3 boundsMin;
  glm::vec3 boundsMax;
};

std::vector<Shape> shapes() {
  return {
      {"box", Mesh::box({2, 4, 6}), {0, 0, 0}, {-1, -2, -3}, {1, 2, 3}},
      {"cylinder", Mesh::cylinder(1.0f, 2.0f, 12), {0, 0, 0}, {-1, -1, -1}, {1, 1, 1}},
      {"cone", Mesh::cone(1.0f, 2.0f, 12), {0, -0.5f, 0}, {-1, -1, -1}, {1, 1, 1}},
      {"sphere", Mesh::sphere(1.0f, 12, 8), {0, 0, 0}, {-1, -1, -1}, {1, 1, 1}},
      {"capsule", Mesh::capsule(0.5f, 3.0f, 12, 3), {0, 0, 0}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
      {"wedge", Mesh::wedge({2, 1, 4}), {0, -0.2f, 0.6f}, {-1, -0.5f, -2}, {1, 0.5f, 2}},
  };
}

TEST(MeshTest, EveryShapeIsClosedFlatAndWoundOutward) {
  for (const Shape& shape : shapes()) {
    const Mesh& m = *shape.mesh;
    ASSERT_GT(m.triangleCount(), 0u) << shape.name;
    for (std::size_t i = 0; i < m.indices().size(); i += 3) {
      const MeshVertex& a = m.vertices()[m.indices()[i]];
      const MeshVertex& b = m.vertices()[m.indices()[i + 1]];
      const MeshVertex& c = m.vertices()[m.indices()[i + 2]];
      const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
      // Flat: all three corners carry the face's normal; outward: it points away from the inside.
      for (const MeshVertex* v : {&a, &b, &c}) EXPECT_GT(glm::dot(face, v->normal), 0.999f) << shape.name;
      const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
      EXPECT_GT(glm::dot(face, centroid - shape.inside), 0.0f) << shape.name << " triangle " << i / 3;
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(m.bounds().min[axis], shape.boundsMin[axis], 0.02f) << shape.name;
      EXPECT_NEAR(m.bounds().max[axis], shape.boundsMax[axis], 0.02f) << shape.name;
    }
  }
}

TEST(MeshTest, APlaneFacesUp) {
  const auto plane = Mesh::plane({4, 2});
  for (const MeshVertex& v : plane->vertices()) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(plane->bounds().max, glm::vec3(2, 0, 1));
}

TEST(MeshTest, TheBuilderJoinsPartsIntoSubmeshesAndKeepsThemOutwardUnderAMirror) {
  const auto box = Mesh::box();
  const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {-2, 1, 1});
  const auto joined = MeshBuilder().add(*box, glm::mat4(1.0f), 0).add(*box, mirrored, 1).build();
  ASSERT_EQ(joined->submeshes().size(), 2u);
  EXPECT_EQ(joined->submeshes()[0].indexCount, box->indices().size());
  EXPECT_EQ(joined->submeshes()[1].firstIndex, box->indices().size());
  const Submesh& second = joined->submeshes()[1];
  for (std::uint32_t i = second.firstIndex; i < second.firstIndex + second.indexCount; i += 3) {
    const glm::vec3 a = joined->vertices()[joined->indices()[i]].position;
    const glm::vec3 b = joined->vertices()[joined->indices()[i + 1]].position;
    const glm::vec3 c = joined->vertices()[joined->indices()[i + 2]].position;
    const glm::vec3 face = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - glm::vec3(5, 0, 0)), 0.0f);
    EXPECT_GT(glm::dot(glm::normalize(face), joined->vertices()[joined->indices()[i]].normal), 0.999f);
  }
}

// A joined mesh answers everything a headless run asks (bounds, counts, submeshes) from its recipe, and builds the
// same triangles as its parts once read.
TEST(MeshTest, AJoinedMeshBuildsItsTrianglesOnlyWhenRead) {
  const auto box = Mesh::box({2, 2, 2});
  const auto cone = Mesh::cone(1.0f, 2.0f, 8);
  const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), 0.7f, glm::vec3(0, 1, 0));
  const glm::mat4 raised = glm::translate(glm::mat4(1.0f), {0, 5, 0});
  const auto joined = MeshBuilder().add(*box, turned, 0).add(*cone, raised, 1).add(*box, raised, 1).build();
  EXPECT_FALSE(joined->isBuilt());
  EXPECT_EQ(joined->triangleCount(), 2 * box->triangleCount() + cone->triangleCount());
  ASSERT_EQ(joined->submeshes().size(), 2u);
  EXPECT_EQ(joined->submeshes()[1].indexCount, cone->indices().size() + box->indices().size());
  const Bounds before = joined->bounds();

  ASSERT_EQ(joined->indices().size(), joined->triangleCount() * 3);
  EXPECT_TRUE(joined->isBuilt());
  // A face's corners stay shared as in the parts: each vertex is shaded once per draw, not once per triangle.
  EXPECT_EQ(joined->vertices().size(), 2 * box->vertices().size() + cone->vertices().size());
  glm::vec3 low(1e9f);
  glm::vec3 high(-1e9f);
  for (const MeshVertex& v : joined->vertices()) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(before.min[axis], low[axis], 1e-4f) << axis;
    EXPECT_NEAR(before.max[axis], high[axis], 1e-4f) << axis;
  }
  // The first part, turned and moved: its first corner where the transform puts the box's.
  const glm::vec3 expected(turned * glm::vec4(box->vertices()[box->indices()[0]].position, 1.0f));
  const glm::vec3 got = joined->vertices()[joined->indices()[0]].position;
  EXPECT_NEAR(glm::length(expected - got), 0.0f, 1e-4f);
}

// A part that no shared_ptr owns may be gone by the time the joined mesh is read.
TEST(MeshTest, AJoinedMeshKeepsAPartThatWasNotShared) {
  std::shared_ptr<const Mesh> joined;
  {
    const Mesh local(Mesh::box()->vertices(), Mesh::box()->indices());
    joined = MeshBuilder().add(local, glm::translate(glm::mat4(1.0f), {0, 3, 0})).build();
  }
  ASSERT_EQ(joined->vertices().size(), Mesh::box()->vertices().size());
  EXPECT_NEAR(joined->bounds().min.y, 2.5f, 1e-5f);
  for (const MeshVertex& v : joined->vertices()) EXPECT_GE(v.position.y, 2.5f - 1e-5f);
}

TEST(MeshTest, NormalsStayPerpendicularUnderNonUniformScale) {
  // A wedge's slope under a squash: the normal must stay perpendicular to the squashed surface.
  const glm::mat4 squash = glm::scale(glm::mat4(1.0f), {1.0f, 0.25f, 3.0f});
  const glm::vec3 slopeAlong(0.0f, 1.0f, 1.0f);  // up the slope, before the squash
  const glm::vec3 slopeNormal = glm::normalize(glm::vec3(0.0f, 1.0f, -1.0f));
  const glm::vec3 carried = glm::normalize(normalMatrix(squash) * slopeNormal);
  const glm::vec3 squashedAlong = glm::vec3(squash * glm::vec4(slopeAlong, 0.0f));
  EXPECT_NEAR(glm::dot(carried, squashedAlong), 0.0f, 1e-5f);
  EXPECT_GT(carried.y, 0.0f);
}

}  // namespace
}  // namespace bl
