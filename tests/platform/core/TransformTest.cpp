/*
 * Checks the transform hierarchy: axis directions, Euler conversion, composing a child's pose with
 * its parents, reparenting and looking at a point. The transforms come from the fixture's engine
 * through make, which can hang a new one under an existing one. The tests set values in local or
 * world space and often read them back in the other, with a tolerance for rounding. Expected
 * numbers follow the convention that an unrotated transform has +z forward, +x right and +y up.
 */
#include <functional>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public test::EngineFixture {
 protected:
  Transform& make(const char* name, Transform* parent = nullptr) {
    return engine.createObject(name, parent).transform();
  }
};

TEST_F(TransformTest, AxesFollowTheConvention) {
  Transform& t = make("t");
  t.setEulerAngles({0, 90, 0});
  expectNear(t.forward(), {1, 0, 0});  // a positive yaw turns forward to the right
  expectNear(t.right(), {0, 0, -1});
  expectNear(t.up(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 5}, {80, 190, 270}, {0, 359, 0}};
  for (const glm::vec3& degrees : cases) {
    const glm::vec3 back = eulerDegreesFromQuat(quatFromEulerDegrees(degrees));
    const glm::quat a = quatFromEulerDegrees(degrees);
    const glm::quat b = quatFromEulerDegrees(back);
    // Angles may come back in another form, so the rotations are compared instead. q and -q are
    // the same rotation, hence the absolute value of the dot product, which is 1 for equal
    // rotations.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << degrees.x << "," << degrees.y << "," << degrees.z;
  }
}

TEST_F(TransformTest, ChildWorldPoseComposesWithItsParent) {
  Transform& parent = make("parent");
  Transform& child = make("child", &parent);
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  child.setLocalPosition({0, 0, 1});
  // Scale, then turn, then move: (0, 0, 1) becomes (0, 0, 2), the yaw makes that (2, 0, 0), and
  // the parent's position gives (12, 0, 0).
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
  child.setPosition({10, 5, 0});
  // The way back: the offset from the parent is (0, 5, 0), the yaw leaves it as it is, and
  // dividing by the scale of 2 gives 2.5.
  expectNear(child.localPosition(), {0, 2.5f, 0});
  expectNear(parent.inverseTransformPoint(child.position()), child.localPosition());
}

TEST_F(TransformTest, WorldPlacementSeesEveryChangeAboveIt) {
  Transform& top = make("top");
  Transform& group = make("group", &top);
  Transform& other = make("other");
  other.setPosition({-3, 1, 7});
  Transform& child = make("child", &group);
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"nothing", [] {}},
      {"top moves",
       [&] {
         top.setPosition({4, 0, -2});
       }},
      {"top turns",
       [&] {
         top.setEulerAngles({0, 90, 0});
       }},
      {"group scales",
       [&] {
         // The factors differ per axis but none is zero, so the inverse needed to place the child
         // exists.
         group.setLocalScale({2, 1, 0.5f});
       }},
      {"group changes parent", [&] { group.setParent(&other, false); }},
  };
  // The changes add up: each one is applied on top of those before it, so later rounds place the
  // child below a moved, turned and scaled chain.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    // Placing twice between changes reads the kept inverse once.
    for (const glm::vec3 target : {glm::vec3(1, 2, 3), glm::vec3(-5, 0, 8)}) {
      child.setPosition(target);
      expectNear(child.position(), target);
      // The child's local position is the target as its direct parent sees it. This fails if the
      // group still uses an inverse from before the change.
      expectNear(group.inverseTransformPoint(target), child.localPosition());
    }
  }
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  Transform& parent = make("parent");
  parent.setPosition({5, 0, 0});
  parent.setEulerAngles({0, 180, 0});
  Transform& a = make("a");
  a.setPosition({1, 2, 3});
  a.setParent(&parent, true);
  expectNear(a.position(), {1, 2, 3});
  Transform& b = make("b");
  b.setLocalPosition({1, 2, 3});
  b.setParent(&parent, false);
  expectNear(b.localPosition(), {1, 2, 3});
  // Turned by 180 degrees about y, the offset (1, 2, 3) becomes (-1, 2, -3); the parent's x of 5
  // makes that (4, 2, -3).
  expectNear(b.position(), {4, 2, -3});
  EXPECT_EQ(parent.childCount(), 2u);
  // Children keep the order in which they were attached.
  EXPECT_EQ(&parent.child(1), &b);
  EXPECT_EQ(parent.find("b"), &b);
}

TEST_F(TransformTest, LookAtFacesTheTargetWithUpKept) {
  Transform& t = make("t");
  t.setPosition({0, 0, 0});
  t.lookAt({0, 10, 10});
  expectNear(t.forward(), glm::normalize(glm::vec3(0, 1, 1)));
  EXPECT_GT(t.up().y, 0.0f);
  t.lookAt({0, 0, 0});  // onto itself: unchanged
  expectNear(t.forward(), glm::normalize(glm::vec3(0, 1, 1)));
  // A roll about the object's own forward axis turns up and right but leaves forward alone.
  t.rotateAroundOwnAxis({0, 0, 1}, 90.0f);
  expectNear(t.forward(), glm::normalize(glm::vec3(0, 1, 1)));
}

}  // namespace
}  // namespace bl
