/*
 * Stands a four-wheeled cart on flat ground, runs the simulation for a fixed time and compares
 * wheel speed, height, force and heading with values worked out by hand. A kinematic cart moves at
 * a given speed, so rolling is tested alone; a dynamic one is carried, driven, braked and steered
 * through its wheels. The dynamic tests let the cart settle before they measure or drive it.
 */
#include <numbers>

#include <gtest/gtest.h>

#include "platform/physics/WheelCollider.h"
#include "tests/support/PhysicsFixture.h"

namespace bl {
namespace {

using test::ConstantMover;

class WheelColliderTest : public test::PhysicsFixture {
 protected:
  // A 1000 kg box carried by four wheels of radius 0.4 at its corners.
  GameObject& makeCart(bool kinematic, float y = 0.75f) {
    GameObject& cart = engine.createObject("cart");
    // A wheel reaches 0.3 + 0.4 = 0.7 m below its mount. From the default 0.75 the cart drops 5 cm
    // before the tyres touch; at 0.6 the suspension is already 10 cm in.
    cart.transform().setPosition({0, y, 0});
    cart.addComponent<BoxCollider>(BoxColliderSettings{.size = {1.6f, 0.5f, 3.0f}, .center = {0, 0.4f, 0}});
    cart.addComponent<Rigidbody>(
        RigidbodySettings{.mass = 1000, .isKinematic = kinematic, .centerOfMass = {0, -0.2f, 0}});
    int i = 0;
    // The order is front left, rear left, front right, rear right; the steering test relies on
    // element 0 of wheels() being a front one.
    for (float x : {-0.8f, 0.8f}) {
      for (float z : {1.2f, -1.2f}) {
        GameObject& w = engine.createObject("wheel " + std::to_string(i++), &cart.transform());
        w.transform().setLocalPosition({x, 0, z});
        w.addComponent<WheelCollider>(WheelColliderSettings{
            .radius = 0.4f, .suspensionDistance = 0.3f, .suspensionSpring = {.spring = 60000, .damper = 6000}});
      }
    }
    return cart;
  }

  std::vector<WheelCollider*> wheels(GameObject& cart) {
    std::vector<WheelCollider*> out;
    cart.getComponentsInChildren(out);
    return out;
  }
};

TEST_F(WheelColliderTest, RpmAtAKnownSpeedOnAKinematicBody) {
  GameObject& ground = makeGround();
  GameObject& cart = makeCart(true, 0.6f);
  cart.addComponent<ConstantMover>(glm::vec3(0, 0, 10));
  runFor(1.0);
  const float expected = 10.0f / (2.0f * std::numbers::pi_v<float> * 0.4f) * 60.0f;  // 238.7
  for (WheelCollider* w : wheels(cart)) {
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->rpm(), expected, expected * 0.01f);
    const auto hit = w->groundHit();
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.0f, 2e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(&hit->collider->gameObject(), &ground);
  }
  cart.getComponent<ConstantMover>()->velocity = glm::vec3(0, 0, -5);
  runFor(0.5);
  // The sign follows the direction of travel: -5 m/s gives about -119.4 rpm.
  EXPECT_NEAR(wheels(cart)[0]->rpm(), -expected / 2, expected * 0.01f);
}

TEST_F(WheelColliderTest, WheelsCarryADynamicBodyWithoutSinkingOrBouncing) {
  makeGround();
  GameObject& cart = makeCart(false);
  runFor(3.0);
  const float settled = cart.transform().position().y;
  // Spring load 2452 N per wheel on 60000 N/m: 4 cm of compression from 0.3 m of travel, wheel radius 0.4.
  EXPECT_NEAR(settled, 0.4f + 0.3f - 0.04f, 0.02f);
  runFor(2.0);
  EXPECT_NEAR(cart.transform().position().y, settled, 1e-3f);
  for (WheelCollider* w : wheels(cart)) {
    EXPECT_TRUE(w->isGrounded());
    // The bounds fit a fraction of the travel, 0.041 / 0.3 = 0.14; the 0.041 m itself would miss
    // the lower one.
    EXPECT_GT(w->compression(), 0.05f);
    EXPECT_LT(w->compression(), 0.3f);
    EXPECT_NEAR(w->groundHit()->force, 2452.0f, 60.0f);
  }
}

TEST_F(WheelColliderTest, MotorTorqueDrivesAndBrakeTorqueStops) {
  makeGround();
  GameObject& cart = makeCart(false);
  Rigidbody& rb = *cart.getComponent<Rigidbody>();
  runFor(1.0);
  for (WheelCollider* w : wheels(cart)) w->setMotorTorque(400.0f);  // 1000 N each at r = 0.4
  runFor(2.0);
  const float speed = glm::dot(rb.velocity(), cart.transform().forward());
  EXPECT_NEAR(speed, 8.0f, 0.8f);  // 4000 N on 1000 kg for 2 s
  for (WheelCollider* w : wheels(cart)) {
    w->setMotorTorque(0.0f);
    w->setBrakeTorque(1600.0f);  // 4000 N each: about 16 m/s² if the tyres held, so the tyres limit it
  }
  // From about 8 m/s, stopping within these 2 s takes a mean deceleration of about 4 m/s².
  runFor(2.0);
  EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

TEST_F(WheelColliderTest, SteerAngleTurnsTheWheelAndTheCart) {
  makeGround();
  GameObject& cart = makeCart(false);
  runFor(1.0);
  std::vector<WheelCollider*> all = wheels(cart);
  for (WheelCollider* w : all) {
    w->setMotorTorque(200.0f);
    if (w->transform().localPosition().z > 0) w->setSteerAngle(20.0f);
  }
  runFor(2.0);
  glm::vec3 position;
  glm::quat rotation;
  all[0]->worldPose(position, rotation);
  // The axle is not turned by the spin: a wheel steered right has its axle turned right about +Y.
  const glm::vec3 wheelAxle = rotation * glm::vec3(1, 0, 0);
  // With the cart's right at (1, 0, 0) the axle points to (0.94, 0, -0.34), and the y of the cross
  // product is sin 20° = 0.34; steering left would turn its sign.
  EXPECT_NEAR(glm::cross(cart.transform().right(), wheelAxle).y, std::sin(glm::radians(20.0f)), 0.02f);
  EXPECT_GT(cart.transform().eulerAngles().y, 10.0f);  // the cart turned right (positive yaw)
  // If a small left turn reads as 350 rather than -10, it passes the check above; this one rejects
  // it.
  EXPECT_LT(cart.transform().eulerAngles().y, 180.0f);
}

TEST_F(WheelColliderTest, WheelWithoutABodyDoesNothing) {
  GameObject& lone = engine.createObject("lone");
  // There is no Rigidbody here or on a parent, so the wheel stays out of the world and its
  // readings keep their resting values.
  WheelCollider& w = lone.addComponent<WheelCollider>();
  runFor(0.2);
  EXPECT_FALSE(w.isInWorld());
  EXPECT_FALSE(w.isGrounded());
  EXPECT_EQ(w.rpm(), 0.0f);
}

}  // namespace
}  // namespace bl
