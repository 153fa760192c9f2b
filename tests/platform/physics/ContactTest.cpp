/*
 * Drops, rests and overlaps bodies on a ground collider and checks which contact events reach
 * which objects. EventLog components on the objects append to one shared list and keep the contact
 * details, so a test can compare the order of events and then look at points, normals and
 * velocities. The last cases check that disabled ground and kinematic bodies make no contact with
 * each other's counterpart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/PhysicsFixture.h"

namespace bl {
namespace {

using test::EventLog;
using ::testing::ElementsAre;

class ContactTest : public test::PhysicsFixture {
 protected:
  // The loggers of one test share this list, so the order of its entries is the order in which
  // events were delivered.
  std::vector<std::string> log;
};

TEST_F(ContactTest, ALandingBoxGetsOneContactEnterOnBothSides) {
  GameObject& ground = makeGround();
  ground.addComponent<EventLog>(log, "ground");
  GameObject& box = makeBox("box", {0, 3, 0}, {.mass = 10});
  box.addComponent<EventLog>(log, "box");
  runFor(2.0);
  EXPECT_THAT(log, ElementsAre("ground:contact:box", "box:contact:ground"));

  const auto& seenByBox = box.getComponent<EventLog>()->contacts.at(0);
  ASSERT_FALSE(seenByBox.points.empty());
  for (const ContactPoint& p : seenByBox.points) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the box
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
  }
  // Fell 2.5 m: about 7 m/s just before the step in which it met the ground.
  EXPECT_NEAR(seenByBox.relativeVelocity.y, 7.0f, 0.5f);
  // The ground has no rigid body, so the box sees null here while the ground sees the box's body.
  EXPECT_EQ(seenByBox.otherBody, nullptr);
  const auto& seenByGround = ground.getComponent<EventLog>()->contacts.at(0);
  // Each side gets the normal pointing towards itself, hence the opposite sign.
  EXPECT_NEAR(seenByGround.points.at(0).normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(seenByGround.otherBody, box.getComponent<Rigidbody>());
}

TEST_F(ContactTest, RestingContactDoesNotRepeatItsEnter) {
  makeGround();
  GameObject& box = makeBox("box", {0, 0.5f, 0}, {.mass = 10});
  box.addComponent<EventLog>(log, "box");
  runFor(5.0);
  EXPECT_THAT(log, ElementsAre("box:contact:ground"));
  // Still one live pair after five seconds: the contact lasts, and only its enter event is not
  // repeated.
  EXPECT_EQ(world.contactPairCount(), 1u);
}

TEST_F(ContactTest, CompoundChildrenReportTheirOwnCollider) {
  makeGround();
  GameObject& cart = engine.createObject("cart");
  cart.transform().setPosition({0, 3, 0});
  cart.addComponent<Rigidbody>(RigidbodySettings{.mass = 50});
  cart.addComponent<EventLog>(log, "cart");
  GameObject& low = engine.createObject("low", &cart.transform());
  low.transform().setLocalPosition({0, -0.5f, 0});
  low.addComponent<SphereCollider>(SphereColliderSettings{.radius = 0.5f});
  GameObject& high = engine.createObject("high", &cart.transform());
  high.transform().setLocalPosition({0, 1.5f, 0});
  high.addComponent<CapsuleCollider>(CapsuleColliderSettings{.radius = 0.3f, .height = 1.0f});
  runFor(2.0);
  // Only the low sphere touches the ground; the event reaches the body's object.
  EXPECT_THAT(log, ElementsAre("cart:contact:ground"));
  // The low sphere's centre is 0.5 below the cart and its radius is 0.5, so the cart rests 1 above
  // the ground.
  EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.05f);
}

TEST_F(ContactTest, DisabledGroundLetsABoxFallThrough) {
  GameObject& ground = makeGround();
  ground.getComponent<BoxCollider>()->setEnabled(false);
  GameObject& box = makeBox("box", {0, 1, 0}, {.mass = 10});
  runFor(1.0);
  // A second of free fall covers about 4.9 m, which takes the box from 1 to nearly -4.
  EXPECT_LT(box.transform().position().y, -2.0f);
}

TEST_F(ContactTest, KinematicBodiesDoNotTouchStaticColliders) {
  makeGround();
  // At this height the unit box sinks 0.3 into the ground, so a pair would certainly form if these
  // two kinds could touch.
  GameObject& box = makeBox("box", {0, 0.2f, 0}, {.mass = 10, .isKinematic = true});
  box.addComponent<EventLog>(log, "box");
  runFor(0.5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.contactPairCount(), 0u);
}

}  // namespace
}  // namespace bl
