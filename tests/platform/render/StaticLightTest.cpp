#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/internal/StaticLight.h"

namespace bl {
namespace {

// The sun's share and whether a side faces it: a view with shadows leaves the sun off sides turned from it, one
// without keeps their wrapped light, so both must be in the vertex.
TEST(VertexLightTest, EachSideKnowsWhetherItFacesTheSun) {
  SceneLight light;
  light.direction[0] = {0, 1, 0};  // overhead
  light.colour[0] = glm::vec3(1.0f);
  light.direction[1] = {1, 0, 0};
  light.ambientSky = light.ambientEquator = light.ambientGround = glm::vec3(0.2f);
  const glm::vec4 white(1.0f);
  struct Case {
    const char* what;
    glm::vec3 normal;
    float frontFaces, backFaces;  // the flags
    bool frontSun, backSun;       // any sun at all
  };
  const float s = std::sin(glm::radians(5.0f));
  const float c = std::cos(glm::radians(5.0f));
  const Case cases[] = {
      {"a roof", {0, 1, 0}, 1, 0, true, false},
      {"a wall barely turned from the sun: wrapped light, not facing it", {0, -s, c}, 0, 1, true, true},
      {"an upright wall: its wrap reaches both sides, neither faces it", {0, 0, 1}, 0, 0, true, true},
  };
  for (const Case& k : cases) {
    const VertexLight v = lightVertex(light, k.normal, white, glm::vec3(0.0f), true);
    EXPECT_EQ(v.frontSun.a, k.frontFaces) << k.what;
    EXPECT_EQ(v.backSun.a, k.backFaces) << k.what;
    EXPECT_EQ(v.frontSun.r > 0.0f, k.frontSun) << k.what;
    EXPECT_EQ(v.backSun.r > 0.0f, k.backSun) << k.what;
  }
  const VertexLight unlit = lightVertex(light, {0, 1, 0}, {0.5f, 0.25f, 0.0f, 0.75f}, {0.1f, 0.1f, 0.1f}, false);
  EXPECT_EQ(unlit.front, glm::vec4(0.6f, 0.35f, 0.1f, 0.75f)) << "colour plus emission, its alpha";
  EXPECT_EQ(unlit.back, unlit.front);
  EXPECT_EQ(unlit.frontSun, glm::vec4(0.0f));
}

}  // namespace
}  // namespace bl
