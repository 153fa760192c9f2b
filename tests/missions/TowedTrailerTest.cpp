// The towed trailer: its eye stays on the tractor's hitch and its axle trails at its length, straight behind on a
// straight road and inside the hitch's circle through a bend, the same every run.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "missions/TowedTrailer.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {
namespace {

constexpr glm::vec3 kHitch{0.0f, 0.9f, -6.0f};
constexpr float kAxleMetres = 8.0f;
constexpr float kStepMetres = 0.2f;  // the tractor's travel per frame: 43 km/h

class TowedTrailerTest : public EngineFixture {
 protected:
  GameObject* tractor = nullptr;
  TowedTrailer* trailer = nullptr;
  GameObject* wheel = nullptr;

  void SetUp() override {
    tractor = &engine.createObject("Tractor");
    GameObject& towedObject = engine.createObject("Trailer");
    wheel = &engine.createObject("Wheel", &towedObject.transform());
    towedObject.setActive(false);
    trailer = &towedObject.addComponent<TowedTrailer>();
    trailer->tractor = tractor;
    trailer->hitchPoint = kHitch;
    trailer->axleMetres = kAxleMetres;
    trailer->wheels = {wheel};
    towedObject.setActive(true);
  }

  glm::vec2 eye() const {
    const glm::vec3 p = trailer->transform().position();
    return {p.x, p.z};
  }
  glm::vec2 hitch() const {
    const glm::vec3 p = tractor->transform().transformPoint(kHitch);
    return {p.x, p.z};
  }

  // Drives the tractor's root along a circle about `centre` (a straight line when radius is 0), heading along it;
  // turn is +1 right, -1 left. Checks the coupling every frame.
  void drive(float metres, float radius, float turn, glm::vec2 centre = {}) {
    for (float s = 0.0f; s < metres; s += kStepMetres) {
      glm::vec3 at = tractor->transform().position();
      float yaw = tractor->transform().eulerAngles().y;
      if (radius <= 0.0f) {
        at += tractor->transform().forward() * kStepMetres;
      } else {
        yaw += turn * glm::degrees(kStepMetres / radius);
        const float r = glm::radians(yaw);
        // The right of the heading points away from the centre on a left turn.
        const glm::vec2 outwards = -turn * glm::vec2(std::cos(r), -std::sin(r));
        at = {centre.x + outwards.x * radius, 0.0f, centre.y + outwards.y * radius};
      }
      tractor->transform().setPositionAndRotation(at, glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f))));
      runFrames(1);
      ASSERT_NEAR(glm::distance(eye(), hitch()), 0.0f, 1e-3f);
      ASSERT_NEAR(glm::distance(eye(), trailer->axle()), kAxleMetres, 1e-3f);
    }
  }
};

TEST_F(TowedTrailerTest, StandsStraightBehindWhenPlacedAndStaysBehindOnAStraight) {
  tractor->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  trailer->place();
  EXPECT_NEAR(trailer->articulationDegrees(), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(trailer->axle(), hitch() - glm::vec2(kAxleMetres, 0.0f)), 0.0f, 1e-3f);
  const glm::vec3 turnedBefore = wheel->transform().localEulerAngles();
  drive(30.0f, 0.0f, 0.0f);
  EXPECT_NEAR(trailer->articulationDegrees(), 0.0f, 1e-2f);
  EXPECT_NEAR(glm::distance(trailer->axle(), hitch() - glm::vec2(kAxleMetres, 0.0f)), 0.0f, 1e-2f);
  EXPECT_NE(wheel->transform().localEulerAngles(), turnedBefore) << "the wheels roll";
}

// Round a bend the axle settles on the circle inside the hitch's, and the trailer trails to the inside.
TEST_F(TowedTrailerTest, CutsABendInsideTheHitchsPath) {
  struct Case {
    float radius;
    float turn;  // +1 right, -1 left
  };
  for (const Case c : {Case{20.0f, 1.0f}, Case{20.0f, -1.0f}, Case{35.0f, -1.0f}}) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " turn " << c.turn);
    const glm::vec2 centre(c.turn * c.radius, 0.0f);  // the tractor starts at the origin heading +z
    tractor->transform().setPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    trailer->place();
    drive(2.0f * glm::pi<float>() * c.radius, c.radius, c.turn, centre);
    const float hitchRadius = glm::distance(hitch(), centre);
    const float expected = std::sqrt(hitchRadius * hitchRadius - kAxleMetres * kAxleMetres);
    EXPECT_NEAR(glm::distance(trailer->axle(), centre), expected, 0.1f);
    const float articulation = trailer->articulationDegrees();
    EXPECT_GT(articulation * c.turn, 5.0f) << articulation;
  }
}

TEST_F(TowedTrailerTest, TheSameDriveGivesTheSamePose) {
  std::vector<glm::vec2> axles;
  for (int run = 0; run < 2; ++run) {
    tractor->transform().setPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    trailer->place();
    drive(10.0f, 0.0f, 0.0f);
    drive(25.0f, 18.0f, -1.0f, glm::vec2(-18.0f, 10.0f));
    axles.push_back(trailer->axle());
  }
  EXPECT_EQ(axles[0], axles[1]);
}

TEST_F(TowedTrailerTest, WithoutATractorItStaysWhereItIs) {
  trailer->transform().setPosition({3.0f, 0.0f, 4.0f});
  trailer->tractor = Handle<GameObject>();
  trailer->place();
  runFrames(2);
  EXPECT_EQ(trailer->transform().position(), glm::vec3(3.0f, 0.0f, 4.0f));
}

}  // namespace
}  // namespace bl::test
