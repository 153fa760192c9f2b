/*
 * Checks the cut-down meshes of the world palette against the whole shapes they stand for, by the
 * direction each triangle faces. Every case pairs the two meshes with a test on the face normal.
 * The trimmed mesh must have as many triangles as the whole one has faces passing that test, and
 * each of its own must pass it too. Positions are not matched face by face; only the x and z
 * extents tie the outlines together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/gameplay/WorldPalette.h"

namespace bl::content {
namespace {

// The direction follows from the winding order, so a triangle wound the other way yields the
// opposite normal; firstIndex must be the start of a triple.
glm::vec3 faceNormal(const Mesh& mesh, std::size_t firstIndex) {
  const glm::vec3 a = mesh.vertices()[mesh.indices()[firstIndex]].position;
  const glm::vec3 b = mesh.vertices()[mesh.indices()[firstIndex + 1]].position;
  const glm::vec3 c = mesh.vertices()[mesh.indices()[firstIndex + 2]].position;
  return glm::normalize(glm::cross(b - a, c - a));
}

// The trimmed shapes keep every face a view can see, drop only those it cannot, and keep the whole shape's outline.
TEST(WorldShapesTest, TrimmedShapesKeepTheFacesThatShow) {
  const WorldShapes s;
  struct Case {
    const char* what;
    MeshPtr trimmed;
    MeshPtr whole;
    std::function<bool(glm::vec3)> shows;
    std::size_t triangles;
  };
  const auto up = [](glm::vec3 n) { return n.y > 0.99f; };
  const auto notDown = [](glm::vec3 n) { return n.y > -0.99f; };
  const auto side = [](glm::vec3 n) { return std::abs(n.y) < 0.99f; };
  const Case cases[] = {
      {"a disc lying on the ground: its top", s.flatDisc, s.disc, up, 20},
      {"a box on the ground: all but its bottom", s.groundBox, s.box, notDown, 10},
      {"a trunk or a post near: an open prism", s.tube, Mesh::cylinder(0.5f, 1.0f, 6), side, 12},
      {"a trunk or a post far: three sides", s.post, Mesh::cylinder(0.5f, 1.0f, 3), side, 6},
      {"a far pine's cone: without its base", s.openCone, Mesh::cone(0.5f, 1.0f, 6), notDown, 6},
  };
  for (const Case& c : cases) {
    // The fixed number catches both meshes changing together, which the comparison below would let
    // through: a six-sided prism has 6 x 2 = 12 side triangles.
    EXPECT_EQ(c.trimmed->triangleCount(), c.triangles) << c.what;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < c.whole->indices().size(); i += 3) shown += c.shows(faceNormal(*c.whole, i)) ? 1 : 0;
    EXPECT_EQ(c.trimmed->triangleCount(), shown) << c.what << ": every face that shows is kept";
    for (std::size_t i = 0; i < c.trimmed->indices().size(); i += 3)
      EXPECT_TRUE(c.shows(faceNormal(*c.trimmed, i))) << c.what << ": still facing out";
    const Bounds& b = c.trimmed->bounds();
    EXPECT_NEAR(b.max.x - b.min.x, c.whole->bounds().max.x - c.whole->bounds().min.x, 1e-4f) << c.what;
    EXPECT_NEAR(b.max.z - b.min.z, c.whole->bounds().max.z - c.whole->bounds().min.z, 1e-4f) << c.what;
  }
}

}  // namespace
}  // namespace bl::content
