// A vehicle's knock against scenery: heard once per knock, and only when it is a knock.

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/VehicleFixture.h"
#include "vehicle/ImpactFeedback.h"

namespace bl::test {
namespace {

class ImpactFeedbackTest : public VehicleFixture {};

TEST_F(ImpactFeedbackTest, AKnockIntoAWallIsHeardOnceAndACreepIsNot) {
  struct Case {
    const char* what;
    float throttle;
    float wallMetres;  // ahead of the bus's nose
    int knocks;
  } cases[] = {
      {"driven into a wall at speed", 1.0f, 30.0f, 1},
      {"creeping into it from standstill", 0.15f, 0.3f, 0},
  };
  makeGround({400, 1, 400});
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& bus = makeBus({x, 0, 0});
    auto& feedback = bus.addComponent<ImpactFeedback>();
    GameObject& wall = engine.createObject("wall");
    wall.transform().setPosition({x, 1.5f, 6.0f + c.wallMetres + 0.5f});
    wall.addComponent<BoxCollider>(BoxColliderSettings{.size = {8.0f, 3.0f, 1.0f}});
    runFor(0.5);
    bus.getComponent<VehicleController>()->setInput({.throttle = c.throttle});
    runFor(8.0);
    EXPECT_EQ(feedback.knocks(), c.knocks);
    x += 40.0f;
  }
}

}  // namespace
}  // namespace bl::test
