// A town road's shoulders (kerbs, pavements, edge lines) are long pieces along each free run of a straight stretch,
// which stop short of junctions: the kerbs show it (the pavements also have the junction's ring, the paint its
// crossings).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/gameplay/EnvironmentBuilder.h"
#include "content/gameplay/RoadNetwork.h"
#include "content/levels/LevelData.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {
namespace {

class RoadShoulderTest : public EngineFixture {};

TEST_F(RoadShoulderTest, ShouldersAreFewLongPiecesThatKeepClearOfJunctions) {
  content::EnvironmentData environment;
  environment.sizeMetres = {400.0f, 400.0f};
  environment.roads = {{{{-150.0f, 0.0f}, {150.0f, 0.0f}}, 10.0f}, {{{0.0f, -150.0f}, {0.0f, 150.0f}}, 10.0f}};
  const content::RoadNetwork network(environment.roads);
  ASSERT_EQ(network.junctions().size(), 1u);
  const content::Junction junction = network.junctions()[0];
  constexpr float kJunctionGap = 2.5f;  // metres from the junction's edge that the kerbs keep
  constexpr std::size_t kTrianglesPerPiece = 10;
  loadScene("Shoulders", [&](Scene& scene) {
    content::WorldPalette palette;
    GameObject& root = content::buildEnvironment(scene, environment, palette, "Town");
    std::size_t triangles = 0;
    float nearest = 1e9f;
    for (std::size_t i = 0; i < root.transform().childCount(); ++i) {
      const GameObject& object = root.transform().child(i).gameObject();
      if (object.name() != std::string("Town kerb")) continue;
      const MeshRenderer* renderer = object.getComponent<MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      triangles += renderer->mesh()->triangleCount();
      for (const MeshVertex& v : renderer->mesh()->vertices()) {
        nearest = std::min(nearest, glm::length(glm::vec2(v.position.x, v.position.z) - junction.centre));
      }
    }
    // Four arms of about 145 m past the junction, two sides each: pieces of at most 30 m, five a side.
    EXPECT_GT(triangles, 0u);
    EXPECT_LE(triangles, 8 * 5 * kTrianglesPerPiece) << "a few long pieces, not metre by metre";
    // Within half a metre of where the gap ends (a piece's corner reaches out across the shoulder).
    EXPECT_GT(nearest, junction.radiusMetres + kJunctionGap - 0.5f);
    EXPECT_LT(nearest, junction.radiusMetres + kJunctionGap + 1.5f) << "up to the junction";
  });
}

}  // namespace
}  // namespace bl::test
