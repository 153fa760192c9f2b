/*
 * Checks the camera's arithmetic without drawing: points are put through the view and projection
 * matrices, and viewport rectangles and far clip distances are compared with known results. The
 * axes are left-handed, +X right, +Y up and +Z ahead, and visible depth runs from -1 to +1. Two of
 * the tests walk a table and make a new camera for each case.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

class CameraTest : public test::EngineFixture {
 protected:
  Camera& makeCamera(CameraSettings settings, glm::vec3 euler = glm::vec3(0.0f), glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& object = engine.createObject("Camera");
    object.transform().setPosition(at);
    object.transform().setEulerAngles(euler);
    return object.addComponent<Camera>(settings);
  }
  static glm::vec3 toNdc(const Camera& camera, float aspect, glm::vec3 world) {
    // The product works from right to left, world to view to clip. Dividing by w then makes
    // distant things smaller in perspective; in an orthographic view w stays 1.
    const glm::vec4 clip = camera.projectionMatrix(aspect) * camera.viewMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
  }
};

TEST_F(CameraTest, WorldPointsLandWhereTheLeftHandedAxesSay) {
  struct Case {
    const char* what;
    CameraSettings settings;
    glm::vec3 euler;
    glm::vec3 world;
    // A 9 lies outside the -1 to 1 range of visible points, so it cannot clash with a real
    // expected value.
    glm::vec3 ndc;  // components set to 9 are only checked for sign through `sign`
    glm::vec3 sign;
  };
  const CameraSettings perspective{.fieldOfViewDegrees = 90.0f, .nearClip = 1.0f, .farClip = 100.0f};
  const CameraSettings ortho{
      .projection = Projection::Orthographic, .orthographicSize = 5.0f, .nearClip = 1.0f, .farClip = 100.0f};
  // At 90 degrees and aspect 1 the view reaches as far sideways as it is deep, so (10, 0, 10)
  // lands on 1. After a yaw of 90, (10, 0, 5) is 10 ahead and 5 to the left, giving x = -0.5. The
  // orthographic view reaches 5 up and, at aspect 2, 10 sideways.
  const Case cases[] = {
      {"ahead is the centre", perspective, {}, {0, 0, 10}, {0, 0, 9}, {0, 0, 0}},
      {"right is +x", perspective, {}, {5, 0, 10}, {9, 0, 9}, {1, 0, 0}},
      {"up is +y", perspective, {}, {0, 5, 10}, {0, 9, 9}, {0, 1, 0}},
      {"45 degrees right is the edge at 90 fov", perspective, {}, {10, 0, 10}, {1, 0, 9}, {0, 0, 0}},
      {"the near plane is depth -1", perspective, {}, {0, 0, 1}, {0, 0, -1}, {0, 0, 0}},
      {"the far plane is depth +1", perspective, {}, {0, 0, 100}, {0, 0, 1}, {0, 0, 0}},
      {"a yaw of 90 looks along +x", perspective, {0, 90, 0}, {10, 0, 0}, {0, 0, 9}, {0, 0, 0}},
      {"after a yaw of 90, +z is to the left", perspective, {0, 90, 0}, {10, 0, 5}, {9, 0, 9}, {-1, 0, 0}},
      {"a pitch of 90 looks down", perspective, {90, 0, 0}, {0, -10, 0}, {0, 0, 9}, {0, 0, 0}},
      {"orthographic size is half the height", ortho, {}, {0, 5, 50}, {0, 1, 9}, {0, 0, 0}},
      {"orthographic width follows the aspect", ortho, {}, {10, 0, 50}, {1, 0, 9}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Camera& camera = makeCamera(c.settings, c.euler);
    const glm::vec3 ndc = toNdc(camera, c.settings.projection == Projection::Orthographic ? 2.0f : 1.0f, c.world);
    for (int axis = 0; axis < 3; ++axis) {
      if (c.ndc[axis] == 9.0f) {
        // A sign of 0 beside a 9 leaves just the range check below.
        if (c.sign[axis] != 0.0f) {
          EXPECT_GT(ndc[axis] * c.sign[axis], 0.0f) << c.what << " axis " << axis;
        }
        EXPECT_GT(ndc[axis], -1.0f) << c.what;
        EXPECT_LT(ndc[axis], 1.0f) << c.what;
      } else {
        EXPECT_NEAR(ndc[axis], c.ndc[axis], 1e-4f) << c.what << " axis " << axis;
      }
    }
  }
}

TEST_F(CameraTest, ViewportsConvertFromTopLeftToGlPixels) {
  struct Case {
    ViewportRect rect;
    glm::ivec2 target;
    glm::ivec4 pixels;
  };
  // The rectangle's y counts down from the top, GL's up from the bottom, so y = target height -
  // top - height: 100 - 0 - 25 = 75. A size of zero becomes one pixel, hence 100 - 20 - 1 = 79.
  const Case cases[] = {
      {{}, {200, 100}, {0, 0, 200, 100}},
      {{{0.0f, 0.0f}, {0.5f, 0.25f}}, {200, 100}, {0, 75, 100, 25}},     // top-left corner
      {{{0.75f, 0.75f}, {0.25f, 0.25f}}, {200, 100}, {150, 0, 50, 25}},  // bottom-right corner
      {{{0.5f, 0.5f}, {2.0f, 2.0f}}, {200, 100}, {100, 0, 100, 50}},     // clamped to the target
      {{{0.2f, 0.2f}, {0.0f, 0.0f}}, {200, 100}, {40, 79, 1, 1}},        // never empty
  };
  for (const Case& c : cases) {
    const Camera& camera = makeCamera({.viewport = c.rect});
    EXPECT_EQ(camera.pixelRect(c.target), c.pixels);
  }
}

TEST_F(CameraTest, DrawDistanceScalesPerspectiveFarClipOnly) {
  const Camera& perspective = makeCamera({.farClip = 600.0f});
  // Apart from the projection the two cameras have the same settings, so it alone explains 600 ×
  // 0.5 = 300 against an unchanged 600.
  const Camera& ortho = makeCamera({.projection = Projection::Orthographic, .farClip = 600.0f});
  EXPECT_FLOAT_EQ(perspective.effectiveFarClip(0.5f), 300.0f);
  EXPECT_FLOAT_EQ(ortho.effectiveFarClip(0.5f), 600.0f);
}

}  // namespace
}  // namespace bl
