// The game's seed reaches the world's placement: one seed builds chapter 0's world the same twice, another seed
// builds it differently.

#include <gtest/gtest.h>

#include <vector>

#include "content/gameplay/EnvironmentBuilder.h"
#include "content/levels/LevelData.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {
namespace {

class EnvironmentSeedTest : public EngineFixture {
 protected:
  // Where everything under the world's root stands, in hierarchy order.
  std::vector<glm::vec3> buildWithGameSeed(std::uint32_t gameSeed) {
    engine.random().seed(gameSeed);
    auto chapter = content::loadChapter(BUSLINE_SOURCE_ASSETS, 0);
    EXPECT_TRUE(chapter.ok()) << chapter.error();
    std::vector<glm::vec3> positions;
    loadScene("World " + std::to_string(gameSeed) + " " + std::to_string(++builds_), [&](Scene& scene) {
      content::WorldPalette palette;
      GameObject& root = content::buildEnvironment(scene, chapter.value().environment, palette, "Environment");
      collect(root.transform(), positions);
    });
    return positions;
  }

 private:
  static void collect(const Transform& transform, std::vector<glm::vec3>& out) {
    out.push_back(transform.position());
    for (std::size_t i = 0; i < transform.childCount(); ++i) collect(transform.child(i), out);
  }
  int builds_ = 0;
};

TEST_F(EnvironmentSeedTest, TheGameSeedChoosesThePlacement) {
  const std::vector<glm::vec3> first = buildWithGameSeed(1);
  ASSERT_GT(first.size(), 10u);
  EXPECT_TRUE(buildWithGameSeed(1) == first) << "the same seed, the same world";
  EXPECT_FALSE(buildWithGameSeed(2) == first) << "another seed, another placement";
}

}  // namespace
}  // namespace bl::test
