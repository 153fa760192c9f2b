/*
 * Checks weldVertices, which merges identical vertices in place and rewrites the indices to match.
 * Each case goes in as a plain list of triangle corners and is compared corner by corner
 * afterwards, so a wrong merge shows up even when the vertex count happens to be right.
 */
#include <gtest/gtest.h>

#include "platform/render/internal/VertexWelder.h"

namespace bl {
namespace {

StaticVertex vertex(glm::vec3 p, glm::vec3 n, glm::u8vec4 colour = glm::u8vec4(255)) {
  return {p, n, colour, glm::u8vec4(0)};
}

// Compares exactly, with no tolerance, because welding may join only vertices equal in every
// field.
bool same(const StaticVertex& a, const StaticVertex& b) {
  return a.position == b.position && a.normal == b.normal && a.colour == b.colour && a.emission == b.emission;
}

// Every corner of every triangle keeps what it carried, and only exact copies become one.
TEST(VertexWelderTest, ExactCopiesBecomeOneAndEveryCornerKeepsWhatItCarried) {
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 side(1, 0, 0);
  struct Case {
    const char* what;
    std::vector<StaticVertex> vertices;  // three per triangle, in order
    std::size_t welded;
  };
  // Each case has 6 corners. The quad repeats two of them exactly, leaving 4; the others repeat
  // positions with another normal or colour, so all 6 stay.
  const std::vector<Case> cases{
      {"a quad's two triangles share their diagonal",
       {vertex({0, 0, 0}, up), vertex({1, 0, 0}, up), vertex({1, 0, 1}, up), vertex({0, 0, 0}, up),
        vertex({1, 0, 1}, up), vertex({0, 0, 1}, up)},
       4},
      {"a corner of two faces keeps a copy per normal",
       {vertex({0, 0, 0}, up), vertex({1, 0, 0}, up), vertex({1, 0, 1}, up), vertex({1, 0, 0}, side),
        vertex({1, 0, 1}, side), vertex({1, -1, 0}, side)},
       6},
      {"a corner of two colours keeps a copy per colour",
       {vertex({0, 0, 0}, up), vertex({1, 0, 0}, up), vertex({1, 0, 1}, up), vertex({0, 0, 0}, up, {255, 0, 0, 255}),
        vertex({1, 0, 1}, up, {255, 0, 0, 255}), vertex({0, 0, 1}, up, {255, 0, 0, 255})},
       6},
  };
  for (const Case& c : cases) {
    // Welding changes its arguments, so it works on a copy and the case keeps the original corners
    // for comparison.
    std::vector<StaticVertex> vertices = c.vertices;
    std::vector<std::uint32_t> indices;
    // Starts with one index per corner, so index i still stands for corner i after welding.
    for (std::uint32_t i = 0; i < vertices.size(); ++i) indices.push_back(i);
    weldVertices(vertices, indices);
    EXPECT_EQ(vertices.size(), c.welded) << c.what;
    ASSERT_EQ(indices.size(), c.vertices.size()) << c.what;
    for (std::size_t i = 0; i < indices.size(); ++i) {
      // Stops the test before an index out of range is used to read a vertex.
      ASSERT_LT(indices[i], vertices.size()) << c.what;
      EXPECT_TRUE(same(vertices[indices[i]], c.vertices[i])) << c.what << ", corner " << i;
    }
  }
}

// Vertices no index reaches are dropped, and the rest come in the order they are first drawn.
TEST(VertexWelderTest, TheWeldedVerticesComeInDrawingOrder) {
  const glm::vec3 up(0, 1, 0);
  std::vector<StaticVertex> vertices{vertex({9, 9, 9}, up), vertex({2, 0, 0}, up), vertex({1, 0, 0}, up),
                                     vertex({0, 0, 0}, up)};
  // Vertex 0 is never used. Drawing 3, 2, 1 makes the old vertex 3 the new 0 and the old 1 the new
  // 2, so the indices become 0, 1, 2.
  std::vector<std::uint32_t> indices{3, 2, 1};
  weldVertices(vertices, indices);
  ASSERT_EQ(vertices.size(), 3u);
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(vertices[0].position, glm::vec3(0, 0, 0));
  EXPECT_EQ(vertices[2].position, glm::vec3(2, 0, 0));
}

}  // namespace
}  // namespace bl
