/*
 * Runs rigid bodies through the simulation and checks how they share control of their objects'
 * transforms. A dynamic body writes its pose to the transform, while a kinematic one follows it;
 * setting the transform of a dynamic body moves the body there. The tests also cover freezing,
 * interpolation, centre of mass and which body a collider belongs to as bodies are switched on and
 * off. Non-finite inputs must be refused and counted by the world, which the last tests check by
 * comparing its counter before and after.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "tests/platform/store/CountingAllocator.h"
#include "tests/support/PhysicsFixture.h"

namespace bl {
namespace {

using test::ConstantMover;

class RigidbodyTest : public test::PhysicsFixture {};

// NaN compares false with every number, so it slips through a plain range check. Infinity fails in
// other ways, so the cases below use both.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(RigidbodyTest, DynamicBoxFallsAndComesToRestOnTheGround) {
  makeGround();
  GameObject& box = makeBox("box", {0, 5, 0}, {.mass = 10});
  // After half a second the box has fallen about 1.2 m and is still in the air; touching down from
  // here takes nearly a second.
  runFor(0.5);
  EXPECT_LT(box.transform().position().y, 5.0f);
  runFor(3.0);
  // Resting height is half of the unit box.
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(box.getComponent<Rigidbody>()->velocity()), 0.05f);
}

// More boxes rest on the ground than Bullet's contact pools hold: past them every pair still collides.
TEST_F(RigidbodyTest, MoreRestingBoxesThanThePooledPairsAllStayOnTheGround) {
  makeGround();
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 400; ++i) {
    // A grid of 20 by 20, with the row from integer division: box 45 is column 5, row 2, at x =
    // -10, z = -16. Two units between centres leaves a gap of one, so the boxes meet the ground
    // and not each other.
    const glm::vec3 at{static_cast<float>(i % 20) * 2.0f - 20.0f, 1.0f, static_cast<float>(i / 20) * 2.0f - 20.0f};
    boxes.push_back(&makeBox("box" + std::to_string(i), at, {.mass = 10}));
  }
  runFor(2.0);
  for (const GameObject* box : boxes) {
    // ASSERT stops at the first box that is off, rather than listing up to 400 failures.
    ASSERT_NEAR(box->transform().position().y, 0.5f, 0.05f) << box->name();
  }
}

// A traffic vehicle taken off the road leaves the world in a frame that must not allocate.
TEST_F(RigidbodyTest, ABodyLeavingTheWorldAllocatesNothing) {
  makeGround();
  GameObject& car = makeBox("car", {0, 1, 0}, {.isKinematic = true});
  // A second collider, and a trigger at that, so leaving has more than one shape to deal with.
  car.addComponent<SphereCollider>(SphereColliderSettings{.radius = 2.0f, .isTrigger = true});
  // The body has to be in the world first, so that what it allocates on entering is not counted.
  runFrames(2);
  auto& body = *car.getComponent<Rigidbody>();
  std::size_t allocations = 0;
  {
    // The scope bounds the count: only the disabling runs inside it, and the number is read before
    // the counter goes away.
    test::CountingAllocator counting;
    body.setEnabled(false);
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  // Coming back must still work after a leave that allocated nothing.
  body.setEnabled(true);
  runFrames(2);
  EXPECT_TRUE(body.isActiveAndEnabled());
}

TEST_F(RigidbodyTest, InstantiatedBodyFallsOnItsOwnWhileTheInactiveTemplateWaits) {
  makeGround();
  GameObject& rock = makeBox("rock", {0, 20, 0}, {.mass = 10});
  rock.addComponent<SphereCollider>(SphereColliderSettings{.radius = 0.4f, .isTrigger = true});
  rock.setActive(false);
  // The copy is made from an inactive template, yet it falls, so it does not take over the
  // inactive state. It gets its own position, while its colliders and their settings come from the
  // template.
  GameObject& copy = engine.instantiate(rock, {.position = {4, 5, 0}});
  runFor(3.0);
  EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.05f) << "the copied box rests on the ground";
  EXPECT_NEAR(copy.transform().position().x, 4.0f, 0.05f);
  EXPECT_FALSE(copy.getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(copy.getComponent<SphereCollider>()->isTrigger());
  EXPECT_TRUE(copy.getComponent<BoxCollider>()->isInWorld());
  // An inactive object's collider stays out of the world, so the template neither falls nor gets
  // in the way.
  EXPECT_FALSE(rock.getComponent<BoxCollider>()->isInWorld());
  EXPECT_FLOAT_EQ(rock.transform().position().y, 20.0f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  makeGround();
  GameObject& pusher = makeBox("pusher", {-3, 0.5f, 0}, {.mass = 100, .isKinematic = true});
  pusher.addComponent<ConstantMover>(glm::vec3(2, 0, 0));
  GameObject& crate = makeBox("crate", {0, 0.5f, 0}, {.mass = 1});
  runFor(3.0);
  EXPECT_NEAR(pusher.transform().position().x, 3.0f, 0.05f);
  // Nothing here sets a velocity on the body; it comes from the movement of the transform.
  EXPECT_NEAR(pusher.getComponent<Rigidbody>()->velocity().x, 2.0f, 0.05f);
  // The pusher ends at x = 3 with its front face at 3.5, so a crate touching it would be centred
  // near 4.
  EXPECT_GT(crate.transform().position().x, 3.4f);  // pushed ahead of the pusher
}

TEST_F(RigidbodyTest, FrozenBodyStopsDeadIgnoresForcesAndIsReleasedFromRest) {
  makeGround();
  GameObject& box = makeBox("box", {0, 0.5f, 0}, {.mass = 10, .useGravity = true});
  Rigidbody& rb = *box.getComponent<Rigidbody>();
  // Let the box settle before it is given a speed, so that the later checks see only the sideways
  // motion.
  runFor(0.5);
  rb.setVelocity({5, 0, 0});
  runFor(0.1);
  rb.setKinematic(true);
  const glm::vec3 frozenAt = box.transform().position();
  // Freezing clears the velocity at once, with no step in between.
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
  for (int i = 0; i < 60; ++i) {
    // Pushed on every frame, since one force could be lost for other reasons.
    rb.addForce({1e6f, 0, 0});
    runFrames(1);
  }
  EXPECT_EQ(box.transform().position(), frozenAt);

  rb.setKinematic(false);
  // Neither the speed from before the freeze nor the sixty large forces may have been stored up
  // for the release.
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
  // Forces count again once released, which shows that the body was not left frozen.
  rb.addForce({1000, 0, 0});
  runFor(0.2);
  EXPECT_GT(box.transform().position().x, frozenAt.x);
}

TEST_F(RigidbodyTest, InterpolatedTransformMovesSmoothlyEveryFrame) {
  GameObject& ball = engine.createObject("ball");
  ball.addComponent<SphereCollider>();
  Rigidbody& rb = ball.addComponent<Rigidbody>(RigidbodySettings{.mass = 1, .useGravity = false, .angularDrag = 0});
  runFrames(1);
  rb.setVelocity({3, 0, 0});
  // A few frames pass first so that the shown pose is already in steady motion when sampling
  // starts.
  runFrames(3);
  float last = ball.transform().position().x;
  for (int i = 0; i < 60; ++i) {
    runFrames(1);
    const float x = ball.transform().position().x;
    // Without interpolation the transform would jump by whole physics steps of 3 x 0.02 = 0.06
    // units instead of moving the same distance each frame.
    EXPECT_NEAR(x - last, 3.0f * test::kFrameSeconds, 1e-3f) << "frame " << i;
    last = x;
  }
  // The simulated pose leads the shown one by less than a step.
  EXPECT_GE(rb.position().x, last);
  EXPECT_LT(rb.position().x - last, 3.0f * 0.02f + 1e-4f);
}

TEST_F(RigidbodyTest, WithoutInterpolationTheTransformShowsTheSimulatedPose) {
  GameObject& ball = engine.createObject("ball");
  ball.addComponent<SphereCollider>();
  Rigidbody& rb = ball.addComponent<Rigidbody>(RigidbodySettings{.useGravity = false, .interpolate = false});
  runFrames(1);
  rb.setVelocity({3, 0, 0});
  runFor(1.0);
  // Exact equality is meant: the simulated pose is shown as it is.
  EXPECT_EQ(ball.transform().position(), rb.position());
}

TEST_F(RigidbodyTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
  makeGround();
  GameObject& box = makeBox("box", {0, 0.5f, 0}, {.mass = 10});
  runFor(0.5);
  // The body normally writes this transform, so a change from outside has to be told apart from
  // its own writes and carried over to the body.
  box.transform().setPosition({20, 0.5f, 7});
  runFrames(2);
  EXPECT_NEAR(box.getComponent<Rigidbody>()->position().x, 20.0f, 0.01f);
  EXPECT_NEAR(box.getComponent<Rigidbody>()->position().z, 7.0f, 0.01f);
}

TEST_F(RigidbodyTest, CentreOfMassMovesTheBodyFrameNotTheObject) {
  // The offset is in the object's own space: 2 - 0.5 puts the centre of mass at y = 1.5 while the
  // object stays at 2. Gravity is off so that nothing else moves it.
  GameObject& box = makeBox("box", {0, 2, 0}, {.mass = 10, .useGravity = false, .centerOfMass = {0, -0.5f, 0}});
  Rigidbody& rb = *box.getComponent<Rigidbody>();
  runFor(0.2);
  EXPECT_NEAR(box.transform().position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(rb.worldCenterOfMass().y, 1.5f, 1e-4f);
  // Changed while the body is live. The body's frame shifts by 0.75, and the object must not shift
  // with it.
  rb.setCenterOfMass({0, 0.25f, 0});
  runFor(0.2);
  EXPECT_NEAR(box.transform().position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(rb.worldCenterOfMass().y, 2.25f, 1e-4f);
}

TEST_F(RigidbodyTest, DisablingTheBodyMakesItsCollidersStatic) {
  makeGround();
  GameObject& box = makeBox("box", {0, 3, 0}, {.mass = 10});
  Rigidbody& rb = *box.getComponent<Rigidbody>();
  runFor(0.2);
  // Disabled in mid-fall: the box has dropped about 0.2 m and has speed, none of which may carry
  // on.
  rb.setEnabled(false);
  const float y = box.transform().position().y;
  runFor(1.0);
  EXPECT_EQ(box.transform().position().y, y);
  EXPECT_TRUE(box.getComponent<BoxCollider>()->isInWorld());
  // The collider stays in the world with no body, which makes it static.
  EXPECT_EQ(box.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

// A collider belongs to the nearest enabled body above it, however the bodies come and go, one or many at once.
TEST_F(RigidbodyTest, CollidersRideTheNearestBodyAsBodiesComeAndGo) {
  GameObject& outer = makeBox("outer", {0, 5, 0}, {.isKinematic = true});
  Rigidbody& outerBody = *outer.getComponent<Rigidbody>();
  const BoxCollider& outerBox = *outer.getComponent<BoxCollider>();
  // A chain of outer, inner and leaf. The leaf has a collider but no body, so it depends on the
  // two above it; outerBox sits on the outer body's own object.
  GameObject& inner = engine.createObject("inner", &outer.transform());
  auto& innerBody = inner.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  GameObject& leaf = engine.createObject("leaf", &inner.transform());
  const auto& leafBox = leaf.addComponent<BoxCollider>();
  // Each check waits for a physics step, where the world places what changed.
  std::vector<Rigidbody*> others;
  // Twenty more bodies, 3 units apart and away from the chain, so that many can change in one
  // frame without touching each other.
  for (int i = 0; i < 20; ++i)
    others.push_back(makeBox("other" + std::to_string(i), {10.0f + 3.0f * i, 5, 0}, {.isKinematic = true})
                         .getComponent<Rigidbody>());
  runFor(0.05);
  EXPECT_EQ(leafBox.attachedRigidbody(), &innerBody);
  EXPECT_EQ(outerBox.attachedRigidbody(), &outerBody);

  // With the nearest body off, the leaf goes to the next one up, and it returns when the inner
  // body is back.
  innerBody.setEnabled(false);
  runFor(0.05);
  EXPECT_EQ(leafBox.attachedRigidbody(), &outerBody);
  innerBody.setEnabled(true);
  runFor(0.05);
  EXPECT_EQ(leafBox.attachedRigidbody(), &innerBody);

  // Twenty-two bodies leave in the same frame, so no enabled body remains above any of these
  // colliders.
  outerBody.setEnabled(false);
  innerBody.setEnabled(false);
  for (Rigidbody* other : others) other->setEnabled(false);
  runFor(0.05);
  EXPECT_EQ(leafBox.attachedRigidbody(), nullptr);
  EXPECT_EQ(outerBox.attachedRigidbody(), nullptr);
  // Losing its last body turns the collider static; it does not drop out of the world.
  EXPECT_TRUE(leafBox.isInWorld());
  // More bodies come back in one frame than the world follows one by one.
  for (Rigidbody* other : others) other->setEnabled(true);
  // The inner body is still disabled, so the leaf must find the outer one.
  outerBody.setEnabled(true);
  runFor(0.05);
  EXPECT_EQ(leafBox.attachedRigidbody(), &outerBody);
  EXPECT_EQ(outerBox.attachedRigidbody(), &outerBody);
  innerBody.setEnabled(true);
  // A body is destroyed in the same frame in which another returns, and the rest must keep their
  // links. The first entry of others is not used after this.
  engine.destroy(others.front()->gameObject());
  runFor(0.05);
  EXPECT_EQ(leafBox.attachedRigidbody(), &innerBody);
  EXPECT_EQ(others.back()->gameObject().getComponent<BoxCollider>()->attachedRigidbody(), others.back());
}

// One way of feeding a bad value to a body. A plain function pointer is enough because the lambdas
// capture nothing: the constants they use are at namespace scope.
struct BadInputCase {
  const char* name;
  void (*apply)(Rigidbody&);
};

// Takes the physics set-up from the fixture and the current case from the parameter interface.
class RigidbodyBadInputTest : public RigidbodyTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(RigidbodyBadInputTest, NaNOrInfinityNeverReachesTheSimulation) {
  makeGround();
  GameObject& box = makeBox("box", {0, 0.5f, 0}, {.mass = 10});
  Rigidbody& rb = *box.getComponent<Rigidbody>();
  // The box rests first, so the height check at the end can tell whether the bad input moved it.
  runFor(0.5);
  const std::uint64_t before = world.rejectedInputCount();
  // Time runs between this call and the counter check, so an input that is picked up only in a
  // later step is counted too.
  GetParam().apply(rb);
  runFor(0.5);
  // At least one refusal is required, without fixing how many a case may cause.
  EXPECT_GT(world.rejectedInputCount(), before);
  const glm::vec3 p = rb.position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // Finite is not enough: the box must also still rest where it was.
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_TRUE(std::isfinite(glm::length(rb.velocity())));
  EXPECT_TRUE(std::isfinite(box.transform().position().x));
}

INSTANTIATE_TEST_SUITE_P(Inputs, RigidbodyBadInputTest,
                         ::testing::Values(BadInputCase{"force",
                                                        [](Rigidbody& rb) {
                                                          rb.addForce({kNaN, 0, 0});
                                                        }},
                                           BadInputCase{"forceAtPosition",
                                                        [](Rigidbody& rb) {
                                                          // The force itself is fine and only the point is
                                                          // infinite, so both arguments need checking.
                                                          rb.addForceAtPosition({1, 0, 0}, {0, kInf, 0});
                                                        }},
                                           BadInputCase{"torque",
                                                        [](Rigidbody& rb) {
                                                          rb.addTorque({0, kNaN, 0}, ForceMode::Impulse);
                                                        }},
                                           BadInputCase{"velocity",
                                                        [](Rigidbody& rb) {
                                                          rb.setVelocity({kInf, 0, 0});
                                                        }},
                                           BadInputCase{"angularVelocity",
                                                        [](Rigidbody& rb) {
                                                          rb.setAngularVelocity({0, 0, kNaN});
                                                        }},
                                           BadInputCase{"teleport",
                                                        [](Rigidbody& rb) {
                                                          rb.teleport({kNaN, 0, 0}, glm::quat());
                                                        }},
                                           BadInputCase{"transform",
                                                        [](Rigidbody& rb) {
                                                          // This goes through the transform and not through a
                                                          // body method, so the value has to be caught when
                                                          // the body takes over the new pose.
                                                          rb.transform().setPosition({0, kNaN, 0});
                                                        }},
                                           BadInputCase{"mass", [](Rigidbody& rb) { rb.setMass(kNaN); }}),
                         [](const ::testing::TestParamInfo<BadInputCase>& info) {
                           // The name becomes the end of the test's name, so it may hold only
                           // letters, digits and underscores, and must differ between cases.
                           return std::string(info.param.name);
                         });

TEST_F(RigidbodyTest, NaNWheelInputsAreRejected) {
  GameObject& car = makeBox("car", {0, 1, 0}, {.mass = 100});
  GameObject& wheelObject = engine.createObject("wheel", &car.transform());
  WheelCollider& wheel = wheelObject.addComponent<WheelCollider>();
  runFor(0.1);
  const std::uint64_t before = world.rejectedInputCount();
  wheel.setMotorTorque(kNaN);
  wheel.setSteerAngle(kInf);
  wheel.setBrakeTorque(kNaN);
  // Exactly one refusal for each call. No step runs in between, so the setters themselves do the
  // checking.
  EXPECT_EQ(world.rejectedInputCount(), before + 3);
  // A refused value leaves the earlier one in place, here the initial zero.
  EXPECT_EQ(wheel.motorTorque(), 0.0f);
  EXPECT_EQ(wheel.steerAngle(), 0.0f);
}

}  // namespace
}  // namespace bl
