/*
 * Pins down what buildStaticBatches makes of a list of static renderers: how many batches come
 * out, which triangles and colours each one holds, and how its index list is ordered. The tests
 * place objects in the fixture's engine, collect handles to their renderers and pass those on with
 * a cell size in metres. The batches are then read directly as vertex and index arrays. Many
 * expected numbers follow from a box of side 1 and the cell its position falls in, so changing a
 * position or a cell size changes the counts with it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/internal/StaticBatcher.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

// Holds the renderers a test wants batched. The batcher is given this list, not the whole engine,
// so a test can clear it and go on to its next case without destroying the earlier objects.
class StaticBatcherTest : public test::EngineFixture {
 protected:
  std::vector<Handle<MeshRenderer>> renderers;
  // Handles are recorded in call order, and the first test relies on that when it expects the
  // first box's vertices at the front of the batch and the last box's at the back.
  MeshRenderer& add(std::shared_ptr<const Mesh> mesh, std::vector<std::shared_ptr<Material>> materials, glm::vec3 at,
                    glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject& object = engine.createObject("Static");
    object.transform().setPosition(at);
    object.transform().setLocalScale(scale);
    MeshRenderer& r = object.addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = std::move(mesh), .materials = std::move(materials), .isStatic = true});
    renderers.emplace_back(r);
    return r;
  }
};

TEST_F(StaticBatcherTest, OpaqueMaterialsMergeWithinACellWithTheirColoursInTheVertices) {
  const auto box = Mesh::box();
  const auto red = Material::lit({1, 0, 0, 1});
  const auto grey = Material::emissive({0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.4f, 0.0f});
  // Even boxes are red and odd ones grey, at x 0 to 99, so all of them fall in one 200 m cell.
  for (int i = 0; i < 100; ++i) add(box, {i % 2 == 0 ? red : grey}, {static_cast<float>(i), 0, 0});
  const auto batches = buildStaticBatches(renderers, 200.0f);
  ASSERT_EQ(batches.size(), 1u);
  const StaticBatch& b = batches[0];
  EXPECT_EQ(b.indices.size(), 100 * box->indices().size());
  EXPECT_EQ(b.vertices.size(), 100 * box->vertices().size());
  EXPECT_EQ(b.sharedCount, b.indices.size());
  // The boxes centred at x 0 and x 99 reach half a metre further out, to -0.5 and 99.5.
  EXPECT_FLOAT_EQ(b.bounds.min.x, -0.5f);
  EXPECT_FLOAT_EQ(b.bounds.max.x, 99.5f);
  // The batch draws white; each vertex carries its own material's colours.
  EXPECT_EQ(b.material->baseColour, glm::vec4(1.0f));
  EXPECT_EQ(b.material->emission, glm::vec3(0.0f));
  EXPECT_EQ(b.vertices.front().colour, glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(b.vertices.front().emission, glm::u8vec4(0, 0, 0, 0));
  // Box 99 is odd, so the last vertex is grey. Colours are stored as rounded bytes: 0.5 * 255 =
  // 127.5 becomes 128, and the emission 0.2 and 0.4 becomes 51 and 102.
  EXPECT_EQ(b.vertices.back().colour, glm::u8vec4(128, 128, 128, 255));
  EXPECT_EQ(b.vertices.back().emission, glm::u8vec4(51, 102, 0, 0));
  // One entry per distinct material, not per renderer, with red at 0 and grey at 1. The unchanged
  // check has to run before the edits below, which are what changed() reports.
  ASSERT_EQ(b.baked.size(), 2u);
  for (const BakedMaterial& baked : b.baked) EXPECT_FALSE(baked.changed());
  // A night look recolouring one of them asks for a rebuild; so does one turned transparent.
  grey->emission = {0.8f, 0.7f, 0.4f};
  EXPECT_TRUE(b.baked[1].material == grey && b.baked[1].changed());
  red->transparent = true;
  EXPECT_TRUE(b.baked[0].changed());
}

TEST_F(StaticBatcherTest, WhatADrawStateSetsApartStaysApart) {
  const auto box = Mesh::box();
  // Makes a new material on each call, so the two boxes of a case never share one. A single batch
  // therefore shows that merging goes by draw state and not by material identity.
  const auto plain = [] { return Material::lit({0.3f, 0.3f, 0.3f, 1}); };
  struct Case {
    const char* what;
    std::shared_ptr<Material> other;
    // 1 when colour is the only difference, because colour moves into the vertices; 2 when the
    // draw state differs.
    std::size_t batches;
  };
  auto twoSided = plain();
  twoSided->doubleSided = true;
  auto mark = plain();
  mark->depthOffset = 2;
  auto glass = Material::translucent({0, 0, 1, 0.5f});
  const Case cases[] = {
      {"another colour", Material::lit({0.9f, 0.1f, 0.1f, 1}), 1},
      {"unlit", Material::unlit({0.9f, 0.1f, 0.1f, 1}), 2},
      {"double-sided", twoSided, 2},
      {"a depth offset", mark, 2},
      {"transparent", glass, 2},
  };
  for (const Case& c : cases) {
    // Without this the boxes of the earlier cases would be batched again and upset the count.
    renderers.clear();
    add(box, {plain()}, {1, 0, 1});
    add(box, {c.other}, {3, 0, 1});
    const auto batches = buildStaticBatches(renderers, 200.0f);
    EXPECT_EQ(batches.size(), c.batches) << c.what;
    for (const StaticBatch& b : batches) {
      // The transparent batch keeps the source material itself, so its vertices stay white;
      // tinting them too would apply the colour twice.
      if (b.material == glass) {
        EXPECT_EQ(b.vertices.front().colour, glm::u8vec4(255)) << "drawn with its own colour";
        EXPECT_TRUE(b.baked.empty());
      }
    }
  }
}

TEST_F(StaticBatcherTest, DetailLevelsAreRunsOfOneBatchNearFirstAndFarLast) {
  const auto box = Mesh::box();
  const auto wall = Material::lit({0.8f, 0.7f, 0.6f, 1});
  const auto pane = Material::lit({0.3f, 0.4f, 0.6f, 1});
  const auto addDetail = [&](std::shared_ptr<Material> m, glm::vec3 at, StaticDetail detail) {
    GameObject& object = engine.createObject("Static");
    object.transform().setPosition(at);
    renderers.emplace_back(&object.addComponent<MeshRenderer>(
        MeshRendererSettings{.mesh = box, .materials = {std::move(m)}, .isStatic = true, .detail = detail}));
  };
  // The calls mix the levels, so the runs checked below come from the batcher's grouping and not
  // from the order of the list.
  addDetail(pane, {0, 0, 0}, StaticDetail::Near);
  addDetail(wall, {2, 0, 0}, StaticDetail::Far);
  addDetail(wall, {4, 0, 0}, StaticDetail::Always);
  addDetail(pane, {6, 0, 0}, StaticDetail::Near);
  const auto batches = buildStaticBatches(renderers, 200.0f);
  ASSERT_EQ(batches.size(), 1u);
  const StaticBatch& b = batches[0];
  const auto n = static_cast<std::uint32_t>(box->indices().size());
  // With n indices per box, the near run is [0, 2n), the shared run [2n, 3n) and the far run [3n,
  // 4n).
  EXPECT_EQ(b.nearOnlyCount, 2 * n);
  EXPECT_EQ(b.sharedCount, n);
  EXPECT_EQ(b.farOnlyCount, n);
  // Each run holds its own pieces: the near run the panes (x 0 and 6), the far run the stand-in (x 2).
  const auto xOf = [&](std::uint32_t firstIndex) { return b.vertices[b.indices[firstIndex]].position.x; };
  // A run's first index names a corner of its first box, 0.5 away from the centre in x, hence the
  // tolerance.
  EXPECT_NEAR(xOf(0), 0.0f, 0.5f);
  EXPECT_NEAR(xOf(n), 6.0f, 0.5f);
  EXPECT_NEAR(xOf(2 * n), 4.0f, 0.5f);
  EXPECT_NEAR(xOf(3 * n), 2.0f, 0.5f);
}

// The houses stand 500 m apart with 200 m cells, so they cannot share one. Both materials are
// opaque and differ only in colour, which gives 2 batches where one per material and cell would
// give 4.
TEST_F(StaticBatcherTest, CellsSplitFarApartRenderersAndSubmeshesTakeTheirMaterials) {
  const auto red = Material::lit({1, 0, 0, 1});
  const auto glass = Material::lit({0, 0, 1, 1});
  const auto house = MeshBuilder().add(*Mesh::box(), glm::mat4(1.0f), 0).add(*Mesh::box(), glm::mat4(1.0f), 1).build();
  add(house, {red, glass}, {10, 0, 10});
  add(house, {red, glass}, {510, 0, 10});
  const auto batches = buildStaticBatches(renderers, 200.0f);
  EXPECT_EQ(batches.size(), 2u) << "two cells, the materials merged in each";
}

TEST_F(StaticBatcherTest, RenderersWiderThanACellSplitByTriangleSoThatTheirCellsCull) {
  const auto box = Mesh::box();
  const auto n = static_cast<std::uint32_t>(box->indices().size());
  const auto grass = Material::lit({0.3f, 0.7f, 0.3f, 1});
  const auto row = [&](int count, float step) {
    MeshBuilder builder;
    for (int i = 0; i < count; ++i)
      builder.add(*box, glm::translate(glm::mat4(1.0f), {static_cast<float>(i) * step, 0, 5}));
    return builder.build();
  };
  struct Case {
    const char* what;
    std::shared_ptr<const Mesh> mesh;
    glm::vec3 at;
    std::size_t batches;
    float widestBatch;  // metres across x of the widest batch
  };
  // With 120 m cells the first row has boxes at x 10, 110 and so on to 910. Boxes 10 and 110 share
  // cell 0, 610 and 710 share cell 5, and the other six have a cell each: 8 batches, the widest
  // 100 + 1 m. The second row runs from 109.5 to 130.5, which is 21 m and less than a cell.
  const Case cases[] = {
      {"a row of boxes 900 m long: a batch per cell it crosses", row(10, 100.0f), {10, 0, 0}, 8, 101.0f},
      {"one 20 m long, across a cell border: kept whole", row(5, 5.0f), {110, 0, 0}, 1, 21.0f},
      {"a ground of 2 triangles 3 km wide beside small boxes",
       MeshBuilder()
           .add(*Mesh::plane({3000, 3000}), glm::mat4(1.0f))
           .add(*row(3, 10.0f), glm::translate(glm::mat4(1.0f), {30, 0, 0}))
           .build(),
       {0, 0, 0},
       2,
       3000.0f},
  };
  for (const Case& c : cases) {
    renderers.clear();
    add(c.mesh, {grass}, c.at);
    const auto batches = buildStaticBatches(renderers, 120.0f);
    EXPECT_EQ(batches.size(), c.batches) << c.what;
    std::size_t indices = 0, vertices = 0;
    float widest = 0.0f;
    for (const StaticBatch& b : batches) {
      indices += b.indices.size();
      vertices += b.vertices.size();
      EXPECT_EQ(b.sharedCount, b.indices.size()) << c.what;
      ASSERT_EQ(b.sources.size(), 1u) << c.what;
      // triangles[1] counts the pieces without a detail level, while triangles[0] counts the near
      // ones, as the next test shows.
      EXPECT_EQ(b.sources[0].triangles[1] * 3, b.indices.size()) << c.what << ": counted for the breakdown";
      widest = std::max(widest, b.bounds.max.x - b.bounds.min.x);
      for (const std::uint32_t i : b.indices) {
        const glm::vec3 p = b.vertices[i].position;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, b.bounds.min)) && glm::all(glm::lessThanEqual(p, b.bounds.max)))
            << c.what;
      }
    }
    EXPECT_EQ(indices, c.mesh->indices().size()) << c.what << ": every triangle kept once";
    EXPECT_EQ(vertices, c.mesh->vertices().size()) << c.what << ": a face's corners stay shared";
    EXPECT_NEAR(widest, c.widestBatch, 0.01f) << c.what;
  }
  // The ground's two triangles are a batch of their own: the boxes beside them stay in a cell that culls.
  renderers.clear();
  add(cases[2].mesh, {grass}, {0, 0, 0});
  const auto batches = buildStaticBatches(renderers, 120.0f);
  ASSERT_EQ(batches.size(), 2u);
  // The comparison is reversed, so min_element returns the batch with the most indices. That is
  // the one with the three boxes, small in extent; the ground has just 6 indices.
  const auto small = std::min_element(batches.begin(), batches.end(), [](const StaticBatch& a, const StaticBatch& b) {
    return a.indices.size() > b.indices.size();
  });
  EXPECT_EQ(small->indices.size(), 3 * n);
  // Boxes centred at x 30, 40 and 50 span 29.5 to 50.5, which is 21 m.
  EXPECT_LT(small->bounds.max.x - small->bounds.min.x, 22.0f);
}

TEST_F(StaticBatcherTest, SplitPiecesKeepTheirDetailRunAndWinding) {
  const auto box = Mesh::box();
  const auto n = static_cast<std::uint32_t>(box->indices().size());
  MeshBuilder builder;
  for (const float x : {50.0f, 450.0f}) builder.add(*box, glm::translate(glm::mat4(1.0f), {x, 0, 5}));
  GameObject& object = engine.createObject("Panes");
  // The mirror moves the boxes to x -50 and -450. The mesh is then 401 m wide against 120 m cells,
  // so it is split and each box ends up in a batch of its own.
  object.transform().setLocalScale({-1, 1, 1});
  renderers.emplace_back(
      &object.addComponent<MeshRenderer>(MeshRendererSettings{.mesh = builder.build(),
                                                              .materials = {Material::lit(glm::vec4(1.0f))},
                                                              .isStatic = true,
                                                              .detail = StaticDetail::Near}));
  const auto batches = buildStaticBatches(renderers, 120.0f);
  ASSERT_EQ(batches.size(), 2u);
  for (const StaticBatch& b : batches) {
    EXPECT_EQ(b.nearOnlyCount, n);
    EXPECT_EQ(b.sharedCount + b.farOnlyCount, 0u);
    EXPECT_EQ(b.sources[0].name, "Panes");
    EXPECT_EQ(b.sources[0].triangles[0], n / 3);
    const glm::vec3 centre = b.bounds.centre();
    // The cross product gives the direction a triangle faces by its winding. On a box it must
    // point away from the centre, and a mirror reverses it unless the index order is swapped as
    // well.
    for (std::size_t i = 0; i < b.indices.size(); i += 3) {
      const glm::vec3 p0 = b.vertices[b.indices[i]].position;
      const glm::vec3 p1 = b.vertices[b.indices[i + 1]].position;
      const glm::vec3 p2 = b.vertices[b.indices[i + 2]].position;
      EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.0f - centre), 0.0f) << "outward";
    }
  }
}

// Here the renderer is narrower than a cell and is not split, so the mirror is checked on the
// unsplit path, with a stretch of 2 in x on top.
TEST_F(StaticBatcherTest, WorldSpaceVerticesKeepOutwardWindingUnderAMirror) {
  add(Mesh::box(), {Material::lit(glm::vec4(1.0f))}, {3, 0, 0}, {-2, 1, 1});
  const auto batches = buildStaticBatches(renderers, 200.0f);
  ASSERT_EQ(batches.size(), 1u);
  const StaticBatch& b = batches[0];
  for (std::size_t i = 0; i < b.indices.size(); i += 3) {
    const glm::vec3 p0 = b.vertices[b.indices[i]].position;
    const glm::vec3 p1 = b.vertices[b.indices[i + 1]].position;
    const glm::vec3 p2 = b.vertices[b.indices[i + 2]].position;
    const glm::vec3 face = glm::cross(p1 - p0, p2 - p0);
    EXPECT_GT(glm::dot(face, (p0 + p1 + p2) / 3.0f - glm::vec3(3, 0, 0)), 0.0f);
    // The stored normal has to agree with the winding, or a face could survive culling and still
    // be lit from the wrong side.
    EXPECT_GT(glm::dot(glm::normalize(face), b.vertices[b.indices[i]].normal), 0.999f);
  }
}

}  // namespace
}  // namespace bl
