#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "platform/render/internal/StaticBatcher.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

class StaticBatcherTest : public test::EngineFixture {
 protected:
  std::vector<Handle<MeshRenderer>> renderers;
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

TEST_F(StaticBatcherTest, RenderersMergeByMaterialWithinACell) {
  const auto box = Mesh::box();
  const auto red = Material::lit({1, 0, 0, 1});
  const auto grey = Material::lit({0.5f, 0.5f, 0.5f, 1});
  for (int i = 0; i < 100; ++i) add(box, {i % 2 == 0 ? red : grey}, {static_cast<float>(i), 0, 0});
  const auto batches = buildStaticBatches(renderers, 200.0f);
  ASSERT_EQ(batches.size(), 2u);
  for (const StaticBatch& b : batches) {
    EXPECT_EQ(b.indices.size(), 50 * box->indices().size());
    EXPECT_EQ(b.vertices.size(), 50 * box->vertices().size());
  }
  const StaticBatch& redBatch = batches[0].material == red ? batches[0] : batches[1];
  EXPECT_FLOAT_EQ(redBatch.bounds.min.x, -0.5f);
  EXPECT_FLOAT_EQ(redBatch.bounds.max.x, 98.5f);
}

TEST_F(StaticBatcherTest, CellsSplitFarApartRenderersAndSubmeshesTakeTheirMaterials) {
  const auto red = Material::lit({1, 0, 0, 1});
  const auto glass = Material::lit({0, 0, 1, 1});
  const auto house = MeshBuilder().add(*Mesh::box(), glm::mat4(1.0f), 0).add(*Mesh::box(), glm::mat4(1.0f), 1).build();
  add(house, {red, glass}, {10, 0, 10});
  add(house, {red, glass}, {510, 0, 10});
  const auto batches = buildStaticBatches(renderers, 200.0f);
  EXPECT_EQ(batches.size(), 4u) << "two cells, two materials each";
}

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
    EXPECT_GT(glm::dot(glm::normalize(face), b.vertices[b.indices[i]].normal), 0.999f);
  }
}

}  // namespace
}  // namespace bl
