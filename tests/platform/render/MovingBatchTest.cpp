/*
 * Feeds meshes, transforms and materials to a MovingBatch and checks what comes out: one list of
 * world-space vertices, and the runs that cut it into ranges for drawing. Fleet imitates a map of
 * vehicles, so the first test can show that the number of runs stays the same while the vertices
 * grow with the vehicle count. The others pin where a new run starts and how positions and normals
 * pass through a transform. Nothing here needs a GL context, since the batch is filled and read on
 * the CPU.
 */
#include "platform/render/internal/MovingBatch.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace bl::render_detail {
namespace {

// A map's moving things as the renderer hands them over: grouped by material kind, then the transparent ones.
struct Fleet {
  // Paint and tyre are separate materials added under the same kind, 1, so the body and wheel
  // parts test that a change of material alone does not split a run.
  std::shared_ptr<const Mesh> body = Mesh::box({2, 1, 4});
  std::shared_ptr<const Mesh> wheel = Mesh::cylinder(0.4f, 0.3f);
  std::shared_ptr<const Mesh> dot = Mesh::plane();
  std::shared_ptr<Material> paint = Material::lit({1, 0.8f, 0, 1});
  std::shared_ptr<Material> tyre = Material::lit({0.1f, 0.1f, 0.1f, 1});
  std::shared_ptr<Material> mark = Material::unlit({0, 0.6f, 1, 1});
  std::shared_ptr<Material> shadow = Material::translucent({0, 0, 0, 0.4f});

  void add(MovingBatch& batch, int vehicles) const {
    const auto at = [](int i) { return glm::translate(glm::mat4(1.0f), glm::vec3(10.0f * i, 0, 0)); };
    for (int i = 0; i < vehicles; ++i) batch.add(*body, 0, at(i), *paint, 1);
    // Integer division puts four wheels on one vehicle: wheels 0 to 3 land at x = 0, wheels 4 to 7
    // at x = 10.
    for (int i = 0; i < vehicles * 4; ++i) batch.add(*wheel, 0, at(i / 4), *tyre, 1);
    for (int i = 0; i < vehicles; ++i) batch.add(*dot, 0, at(i), *mark, 2);
    for (int i = 0; i < vehicles; ++i) batch.add(*dot, 0, at(i), *shadow, 3);
  }
};

TEST(MovingBatchTest, RunsDependOnTheMaterialKindsNotOnHowManyThingsMove) {
  const Fleet fleet;
  for (const int vehicles : {1, 5, 40}) {
    SCOPED_TRACE(vehicles);
    MovingBatch batch;
    fleet.add(batch, vehicles);
    ASSERT_EQ(batch.runs().size(), 3u) << "lit, unlit, and the translucent shadows";
    // Counts indices, not mesh vertices, because the batch writes one vertex per index. The factor
    // 2 covers the mark and the shadow, which share the dot mesh.
    const std::size_t perVehicle =
        fleet.body->indices().size() + 4 * fleet.wheel->indices().size() + 2 * fleet.dot->indices().size();
    EXPECT_EQ(batch.vertices().size(), perVehicle * vehicles);
    std::uint32_t next = 0;
    for (const MovingRun& run : batch.runs()) {
      // Runs must follow one another without a gap or overlap; together with the total below, this
      // proves that no vertex is left out of the runs or drawn twice.
      EXPECT_EQ(run.firstVertex, next) << "in the order they were added";
      next += run.vertexCount;
    }
    EXPECT_EQ(next, batch.vertices().size());
    EXPECT_TRUE(batch.runs()[2].material->transparent);
    EXPECT_EQ(batch.vertices().back().colour, fleet.shadow->baseColour) << "the colours ride in the vertices";
  }
}

TEST(MovingBatchTest, AKindOrTransparencyChangeStartsARunSoDrawingOrderIsKept) {
  const Fleet fleet;
  MovingBatch batch;
  const glm::mat4 identity(1.0f);
  batch.add(*fleet.dot, 0, identity, *fleet.mark, 2);
  batch.add(*fleet.dot, 0, identity, *fleet.paint, 1);
  batch.add(*fleet.dot, 0, identity, *fleet.mark, 2);
  // A copy, so fleet.mark itself stays opaque. The kind passed is still 2, which leaves
  // transparency as the reason for the fourth run.
  auto seeThrough = *fleet.mark;
  seeThrough.transparent = true;
  batch.add(*fleet.dot, 0, identity, seeThrough, 2);
  ASSERT_EQ(batch.runs().size(), 4u);
  EXPECT_EQ(batch.runs()[0].material, fleet.mark.get());
  EXPECT_EQ(batch.runs()[2].material, fleet.mark.get()) << "not merged into the first run";
}

TEST(MovingBatchTest, TrianglesAreInWorldSpaceInTheMeshesOrderWithNormalsThroughAnyScaleOrMirror) {
  const auto plane = Mesh::plane({2, 2});  // facing +Y
  const auto material = Material::lit({1, 1, 1, 1});
  // The scale acts before the translation: the corner (1, 0, 1) becomes (3, 0, 2) and then (8, 1,
  // -1). The uneven scale would change a normal's length, so the batch has to normalise it.
  const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(5, 1, -3)), glm::vec3(3.0f, 0.5f, 2.0f));
  const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f));
  MovingBatch batch;
  batch.add(*plane, 0, model, *material, 1);
  batch.add(*plane, 0, mirrored, *material, 1);
  const std::size_t n = plane->indices().size();
  ASSERT_EQ(batch.vertices().size(), 2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const MeshVertex& source = plane->vertices()[plane->indices()[i]];
    const MovingVertex& v = batch.vertices()[i];
    EXPECT_EQ(v.position, glm::vec3(model * glm::vec4(source.position, 1.0f)));
    EXPECT_NEAR(glm::distance(v.normal, glm::vec3(0, 1, 0)), 0.0f, 1e-5f) << "still up, unit length";
    EXPECT_NEAR(glm::distance(batch.vertices()[n + i].normal, glm::vec3(0, -1, 0)), 0.0f, 1e-5f)
        << "a mirror turns the face over";
  }
}

}  // namespace
}  // namespace bl::render_detail
