// Design-space conversions give the design's figures on the screens it names; MultiResObject applies them once.

#include <gtest/gtest.h>

#include "platform/render/Overlay.h"
#include "state/MultiResObject.h"
#include "state/Utilss.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

// Checks the conversion from the 960x640 design space to other screens in three stages: as
// functions of a value and a screen size, on an object's transform, and through MultiResObject.
// The component finds its screen through the OverlayTarget service, so its tests provide a target
// of the wanted size, set the fields, and then run frames to let the correction happen.
TEST(UtilssTest, FiguresOnTheNamedScreens) {
  struct Case {
    const char* what;
    float got;
    float expected;
  };
  const glm::ivec2 design{960, 640};
  const glm::ivec2 fullHd{1920, 1080};
  const glm::ivec2 wide{1280, 640};
  // getX and getY scale each axis by itself: 480 * 1920 / 960 = 960 and 40 * 1080 / 640 = 67.5.
  // The MultiRes figures follow the aspect ratio: 1280x640 is 2 and the design 1.5, so x becomes
  // 300 * 2 / 1.5 = 400 and y becomes 300 * 1.5 / 2 = 225, although the height is the design's
  // own.
  const Case cases[] = {
      {"getX(480) at 1920x1080", Utilss::getX(480, fullHd), 960.0f},
      {"getY(40) at 1920x1080", Utilss::getY(40, fullHd), 67.5f},
      {"getX(600) at 1920x1080", Utilss::getX(600, fullHd), 1200.0f},
      {"getY(320) at 1920x1080", Utilss::getY(320, fullHd), 540.0f},
      {"getMultiResX(300) at 1280x640", Utilss::getMultiResX(300, wide), 400.0f},
      {"getMultiResY(300) at 1280x640", Utilss::getMultiResY(300, wide), 225.0f},
      {"getMultiObjPosX(300) at 1280x640", Utilss::getMultiObjPosX(300, wide), 400.0f},
      {"getMultiResX(123) at 960x640", Utilss::getMultiResX(123, design), 123.0f},
      {"getMultiResY(123) at 960x640", Utilss::getMultiResY(123, design), 123.0f},
      {"percX(480) at 1920x1080", Utilss::percX(480, fullHd), 960.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
}

TEST(UtilssTest, DesignScreenReturnsItsArgumentUpToRounding) {
  for (const float v : {0.0f, 1.0f, 37.5f, 333.3f, 640.0f, 959.0f}) {
    EXPECT_FLOAT_EQ(Utilss::getX(v, {960, 640}), v);
    EXPECT_FLOAT_EQ(Utilss::getY(v, {960, 640}), v);
  }
  EXPECT_EQ(Utilss::getVector3({3.0f, 4.0f, 5.0f}, {1280, 640}), glm::vec3(4.0f, 4.0f, 5.0f));
}

class UtilssObjectTest : public test::EngineFixture {};

TEST_F(UtilssObjectTest, OperationsCorrectScaleThenPosition) {
  GameObject& object = engine.createObject("Panel");
  object.transform().setLocalScale({3.0f, 2.0f, 7.0f});
  object.transform().setLocalPosition({6.0f, 1.0f, 2.0f});
  EXPECT_FLOAT_EQ(Utilss::getMultiObjectX(object.transform(), {1280, 640}), 4.0f);
  // y is scaled by width over height, like the x operations.
  EXPECT_FLOAT_EQ(Utilss::getMultiObjectY(object.transform(), {1280, 640}), 6.0f);
  // Both x values grow by 4/3: scale 3 to 4, position 6 to 8. The scale must still be 3 at this
  // point, so the two calls above only compute; had the first stored its 4, the result would be
  // 5.33.
  Utilss::makeMultiresObject(object.transform(), {1280, 640});
  EXPECT_EQ(object.transform().localScale(), glm::vec3(4.0f, 2.0f, 7.0f));
  EXPECT_EQ(object.transform().localPosition(), glm::vec3(8.0f, 1.0f, 2.0f));
}

TEST(UtilssTest, DeviceTests) {
  EXPECT_FALSE(Utilss::isInternetConnected(NetworkReachability::NotReachable));
  EXPECT_TRUE(Utilss::isInternetConnected(NetworkReachability::ReachableViaCarrierDataNetwork));
  EXPECT_TRUE(Utilss::isInternetConnected(NetworkReachability::ReachableViaLocalAreaNetwork));
  bool down = false;
  // Captures down by reference, so the same object sees the key change between the two calls.
  const Utilss utils([&] { return down; });
  EXPECT_FALSE(utils.isBackKeyPressed());
  down = true;
  EXPECT_TRUE(utils.isBackKeyPressed());
  // Without a key source the answer is simply not pressed.
  EXPECT_FALSE(Utilss().isBackKeyPressed());
}

// A renderer that only reports its size.
class SizedTarget final : public OverlayTarget {
 public:
  explicit SizedTarget(glm::ivec2 size) : size_(size) {}
  TextureId createTexture(int, int, int, const std::uint8_t*, bool) override { return 0; }
  void updateTexture(TextureId, int, int, int, const std::uint8_t*) override {}
  void destroyTexture(TextureId) override {}
  OverlayList& overlay() override { return list_; }
  glm::ivec2 framebufferSize() const override { return size_; }

 private:
  glm::ivec2 size_;
  // overlay() returns a reference, so the list has to live as long as the target.
  OverlayList list_;
};

class MultiResObjectTest : public test::EngineFixture {
 protected:
  MultiResObject& place(glm::ivec2 screen, const std::function<void(MultiResObject&)>& wire) {
    // Destroys the previous case's target. The service still refers to that one until the next
    // line, so nothing may look it up in between.
    target = std::make_unique<SizedTarget>(screen);
    engine.services().provide<OverlayTarget>(target.get());
    GameObject& object = engine.createObject("Background");
    // Holds the component's hooks back until this function returns, so wire() has set the fields
    // before they run.
    auto hooks = engine.deferHooks();
    MultiResObject& component = object.addComponent<MultiResObject>();
    wire(component);
    return component;
  }
  // Goes before the base class's engine but after TearDown has unloaded the scenes, so it is still
  // there for the components' last hooks.
  std::unique_ptr<SizedTarget> target;
};

TEST_F(MultiResObjectTest, CorrectsScaleAndPositionOnceAtStart) {
  MultiResObject& component = place({1280, 640}, [](MultiResObject& m) {
    m.MultiresScale = true;
    m.MultiresPosition = true;
    m.transform().setLocalScale({3.0f, 1.0f, 1.0f});
    m.transform().setLocalPosition({-1.5f, 2.0f, 0.0f});
  });
  // More than one frame, because a correction repeated on each update would show: scale 3 would go
  // to 4, then 5.33, then 7.11.
  runFrames(3);
  EXPECT_EQ(component.transform().localScale(), glm::vec3(4.0f, 1.0f, 1.0f));
  EXPECT_EQ(component.transform().localPosition(), glm::vec3(-2.0f, 2.0f, 0.0f));
}

TEST_F(MultiResObjectTest, BackgroundFillsTheOrthographicView) {
  struct Case {
    glm::ivec2 screen;
    bool doX;
    bool doY;
    glm::vec3 scale;
  };
  // The view is 2 * 5 = 10 high and, at 1280x640, 20 wide, so the 10x5 sprite needs 2 on both
  // axes; at 1600x640 it is 25 wide, giving 2.5. One flag is enough to fill both axes, and with
  // neither the scale becomes 1.
  const Case cases[] = {{{1280, 640}, true, true, {2.0f, 2.0f, 1.0f}},
                        {{1280, 640}, false, true, {2.0f, 2.0f, 1.0f}},
                        {{1280, 640}, true, false, {2.0f, 2.0f, 1.0f}},
                        {{1600, 640}, true, true, {2.5f, 2.0f, 1.0f}},
                        {{1600, 640}, false, false, {1.0f, 1.0f, 1.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " x " << c.doX << " y " << c.doY);
    MultiResObject& component = place(c.screen, [&](MultiResObject& m) {
      m.isBackground = true;
      m.MultiresScale = true;  // a background ignores the correction
      m.doMultiResX = c.doX;
      m.doMultiResY = c.doY;
      m.spriteSize = {10.0f, 5.0f};
      m.orthographicSize = 5.0f;
      // Matches no expected scale on any axis, so the result must replace the old scale, z
      // included.
      m.transform().setLocalScale({9.0f, 9.0f, 9.0f});
    });
    runFrames(1);
    EXPECT_EQ(component.transform().localScale(), c.scale);
  }
}

}  // namespace
}  // namespace bl
