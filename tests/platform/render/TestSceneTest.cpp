// The lit test scene drawn offscreen: a sky above, the street below, the bus in view; saved beside the test binary
// as test_scene.png for a look.
#include <gtest/gtest.h>

#include "tests/platform/render/GlTestSupport.h"
#include "tests/platform/render/TestScene.h"

namespace bl {
namespace {

class TestSceneTest : public test::GlFixture {
 protected:
  void SetUp() override {
    test::pinGlDriver();
    world.install(engine);
    openWindow({320, 180});
  }
};

TEST_F(TestSceneTest, TheStreetIsLitUnderADaySky) {
  loadScene("street", [](Scene& scene) { ASSERT_TRUE(test::buildTestScene(scene).ok()); });
  runFor(1.0);
  const PixelImage image = renderer->readFramebuffer();
  ASSERT_TRUE(writePng(image, "test_scene.png").ok());
  const glm::ivec4 sky(image.pixel(160, 2));
  EXPECT_GT(sky.b, 170);
  EXPECT_GT(sky.b, sky.r + 20) << "blue at the zenith";
  const glm::ivec4 road(image.pixel(150, 175));
  EXPECT_LT(road.r + road.g + road.b, 3 * 110) << "dark asphalt in front of the camera";
  EXPECT_LE(renderer->stats().mainCameraDrawCalls, 60);
  EXPECT_GT(renderer->stats().shadowDrawCalls, 0);
}

}  // namespace
}  // namespace bl
