// The minimap's way-finding marks: where a world point lands in the frame (clamped to its edge when outside), and
// the marks following the player, the next bay and the destination.

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/VehicleFixture.h"
#include "world/MinimapMarkers.h"

namespace bl::test {
namespace {

TEST(MinimapPointTest, InsideAsIsOutsideOnTheEdgeInItsDirection) {
  // A 100 m half height over a frame of half size 110 x 110 with a margin of 10: 1.1 units a metre, edge at 100.
  const struct {
    glm::vec2 offsetMetres;
    glm::vec2 expected;
    bool clamped;
  } cases[] = {
      {{0.0f, 0.0f}, {0.0f, 0.0f}, false},
      {{50.0f, -20.0f}, {55.0f, -22.0f}, false},      // east and south: right and down
      {{90.0f, 0.0f}, {99.0f, 0.0f}, false},          // just inside the margin
      {{0.0f, 500.0f}, {0.0f, 100.0f}, true},         // far north: the top edge
      {{-300.0f, 0.0f}, {-100.0f, 0.0f}, true},       // far west: the left edge
      {{400.0f, 200.0f}, {100.0f, 50.0f}, true},      // north-east, along its direction onto the right edge
      {{-200.0f, -400.0f}, {-50.0f, -100.0f}, true},  // south-west, onto the bottom edge
      {{100.0f, 100.0f}, {100.0f, 100.0f}, true},     // the corner
  };
  for (const auto& c : cases) {
    const MinimapPoint p = minimapPoint(c.offsetMetres, 100.0f, {110.0f, 110.0f}, 10.0f);
    EXPECT_NEAR(p.position.x, c.expected.x, 1e-3f) << c.offsetMetres.x << ", " << c.offsetMetres.y;
    EXPECT_NEAR(p.position.y, c.expected.y, 1e-3f) << c.offsetMetres.x << ", " << c.offsetMetres.y;
    EXPECT_EQ(p.clamped, c.clamped) << c.offsetMetres.x << ", " << c.offsetMetres.y;
  }
  // A wide frame keeps the scale of its height and clamps each side to its own edge.
  const MinimapPoint wide = minimapPoint({300.0f, 0.0f}, 100.0f, {200.0f, 100.0f}, 0.0f);
  EXPECT_NEAR(wide.position.x, 200.0f, 1e-3f);
  EXPECT_TRUE(wide.clamped);
  EXPECT_FALSE(minimapPoint({190.0f, 0.0f}, 100.0f, {200.0f, 100.0f}, 0.0f).clamped);
}

class MinimapMarkersTest : public VehicleFixture {
 protected:
  VehicleController* vehicle = nullptr;
  MinimapMarkers* marks = nullptr;
  Camera* camera = nullptr;
  RectTransform* heading = nullptr;
  RectTransform* next = nullptr;
  RectTransform* goal = nullptr;
  GameObject* level = nullptr;

  RectTransform& mark(GameObject& frame, const char* name) {
    return engine.createObject(name, &frame.transform()).addComponent<RectTransform>();
  }
  GameObject& bay(const char* tag, glm::vec3 at) {
    GameObject& b = engine.createObject(tag, &level->transform());
    b.setTag(tag);
    b.transform().setPosition(at);
    return b;
  }

  void SetUp() override {
    VehicleFixture::SetUp();
    makeGround({2000.0f, 1.0f, 2000.0f});
    vehicle = makeBus().getComponent<VehicleController>();
    GameObject& cam = engine.createObject("Minimap Camera");
    camera =
        &cam.addComponent<Camera>(CameraSettings{.projection = Projection::Orthographic, .orthographicSize = 100.0f});
    GameObject& frame = engine.createObject("Minimap");
    frame.addComponent<RectTransform>();
    heading = &mark(frame, "Heading");
    next = &mark(frame, "Next");
    goal = &mark(frame, "Destination");
    marks = &frame.addComponent<MinimapMarkers>();
    marks->mapCamera = camera;
    marks->halfSize = {110.0f, 110.0f};
    marks->edgeMarginUnits = 10.0f;
    marks->heading = heading;
    marks->nextBay = next;
    marks->destination = goal;
    // The level's bays stay hidden until the level shows them, as the level objects do.
    level = &engine.createObject("Level 1");
    level->setActive(false);
    bay("point", {0.0f, 0.0f, 30.0f});
    bay("point", {0.0f, 0.0f, 60.0f});
    bay("Destination", {0.0f, 0.0f, 400.0f});
  }
};

TEST_F(MinimapMarkersTest, MarksTheNextBayUntilReachedThenTheOneAfterAndTheDestinationOnTheEdge) {
  runFrames(2);
  EXPECT_EQ(marks->stopCount(), 0u) << "no bays before the level shows them";
  EXPECT_FALSE(next->gameObject().activeSelf());
  level->setActive(true);
  runFrames(2);
  ASSERT_EQ(marks->stopCount(), 2u);
  EXPECT_TRUE(heading->gameObject().activeSelf());
  EXPECT_TRUE(next->gameObject().activeSelf());
  EXPECT_NEAR(next->anchoredPosition().y, 33.0f, 1.0f) << "the first stop, 30 m north";
  EXPECT_NEAR(goal->anchoredPosition().y, 100.0f, 1e-3f) << "the far destination on the top edge";
  EXPECT_NEAR(goal->anchoredPosition().x, 0.0f, 1e-3f);
  EXPECT_LT(goal->transform().localScale().x, 1.0f) << "a clamped mark is drawn smaller";

  // Drive north past the first stop: the mark moves on to the second.
  vehicle->setInput({.throttle = 1});
  runUntil([&] { return vehicle->transform().position().z > 26.0f; }, 30.0);
  runFrames(1);
  EXPECT_EQ(marks->stopsReached(), 1u);
  EXPECT_NEAR(next->anchoredPosition().y + camera->transform().position().z * 1.1f, 66.0f, 2.0f)
      << "the second stop, 60 m north of the origin";
  runUntil([&] { return vehicle->transform().position().z > 56.0f; }, 30.0);
  runFrames(1);
  EXPECT_EQ(marks->stopsReached(), 2u);
  EXPECT_FALSE(next->gameObject().activeSelf()) << "after the last stop only the destination is marked";
  EXPECT_TRUE(goal->gameObject().activeSelf());
}

TEST_F(MinimapMarkersTest, TheHeadingArrowTurnsWithTheVehicle) {
  level->setActive(true);
  const struct {
    float headingDegrees;  // compass: 0 north, 90 east
    float expectedZ;       // the UI turns counter-clockwise for positive angles
  } cases[] = {{0.0f, 0.0f}, {90.0f, -90.0f}, {-90.0f, 90.0f}, {180.0f, -180.0f}};
  for (const auto& c : cases) {
    vehicle->transform().setEulerAngles({0.0f, c.headingDegrees, 0.0f});
    runFrames(1);
    const glm::quat expected = glm::angleAxis(glm::radians(c.expectedZ), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(std::abs(glm::dot(heading->transform().localRotation(), expected)), 1.0f, 1e-3f) << c.headingDegrees;
  }
}

TEST_F(MinimapMarkersTest, ADestroyedDestinationHidesItsMark) {
  level->setActive(true);
  runFrames(1);
  ASSERT_TRUE(goal->gameObject().activeSelf());
  engine.destroy(level->transform().find("Destination")->gameObject());
  runFrames(2);
  EXPECT_FALSE(goal->gameObject().activeSelf());
}

}  // namespace
}  // namespace bl::test
