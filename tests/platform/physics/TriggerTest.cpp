/*
 * Runs trigger volumes in a live physics world and checks which enter, stay and exit events reach
 * which object. A test places a pad or sensor and other colliders, advances time, then compares
 * the shared log or a counter. Log entries read receiver, event, other collider's object, and
 * since the recorders write to one list, its order is the delivery order across objects. Many
 * timings follow from speeds and box edges, so changing a size, start or speed moves the moments
 * checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/SphereCollider.h"
#include "tests/support/PhysicsFixture.h"

namespace bl {
namespace {

using test::ConstantMover;
using test::EventLog;
using ::testing::ElementsAre;

class TriggerTest : public test::PhysicsFixture {
 protected:
  std::vector<std::string> log;

  // A static trigger pad 2 × 2 × 2 centred at the origin.
  GameObject& makePad(const std::string& name = "pad") {
    // The pad has no Rigidbody, so the other side needs one for an overlap to be reported.
    GameObject& pad = engine.createObject(name);
    pad.setTag("Destination");
    pad.addComponent<BoxCollider>(BoxColliderSettings{.size = {2, 2, 2}, .isTrigger = true});
    pad.addComponent<EventLog>(log, name);
    return pad;
  }

  // A kinematic vehicle whose collider is on a child, moving along +X at 5 m/s from x.
  GameObject& makeCar(float x, const std::string& name = "car") {
    GameObject& car = engine.createObject(name);
    car.transform().setPosition({x, 0, 0});
    car.addComponent<Rigidbody>(RigidbodySettings{.mass = 1000, .isKinematic = true});
    car.addComponent<ConstantMover>(glm::vec3(5, 0, 0));
    car.addComponent<EventLog>(log, name);
    // The collider sits one level below the Rigidbody, so the car's recorder is expected to hear
    // the event as well as the child's, while the pad is told of the child.
    GameObject& body = engine.createObject(name + " body", &car.transform());
    body.setTag("Bus");
    body.addComponent<BoxCollider>();
    body.addComponent<EventLog>(log, name + " body");
    return car;
  }
};

TEST_F(TriggerTest, EnterAndExitReachBothSidesWithTheOtherCollider) {
  GameObject& pad = makePad();
  makeCar(-4);
  // The front starts at -4 + 0.5 = -3.5 and has 2.5 m to go to the pad's edge at -1, half a second
  // at 5 m/s, so this run ends just as they meet.
  runFor(0.5);
  EXPECT_TRUE(log.empty());
  runFor(0.4);  // the car's front reaches the pad's edge at x = -1.5 after 0.5 s
  EXPECT_THAT(log, ElementsAre("pad:enter:car body", "car body:enter:pad", "car:enter:pad"));

  const Collider* seenByPad = pad.getComponent<EventLog>()->others.front();
  EXPECT_EQ(seenByPad->gameObject().tag(), "Bus");
  EXPECT_EQ(&seenByPad->attachedRigidbody()->gameObject(), engine.find("car"));
  log.clear();
  runFor(1.2);  // the rear leaves x = 1 after (4 + 1 + 0.5) / 5 = 1.1 s
  EXPECT_THAT(log, ElementsAre("pad:exit:car body", "car body:exit:pad", "car:exit:pad"));
}

TEST_F(TriggerTest, StayArrivesEveryStepWhileInside) {
  GameObject& pad = makePad();
  GameObject& box = engine.createObject("box");
  box.addComponent<BoxCollider>();
  box.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  runFor(0.1);
  // Both counters are read after a short first run, which leaves out the enter step, and compared
  // as differences, so the check holds for whatever step length the world uses.
  const int before = pad.getComponent<EventLog>()->stays;
  const std::uint64_t steps = world.stepCount();
  runFor(1.0);
  EXPECT_EQ(pad.getComponent<EventLog>()->stays - before, static_cast<int>(world.stepCount() - steps));
}

TEST_F(TriggerTest, OverlapIsExactNotBoundingBox) {
  // A pad turned 45 degrees: its bounding box reaches x = 1.41, the box itself only along the diagonals.
  GameObject& pad = makePad();
  // Turned, the pad's faces lie across the diagonals, 1 m from the centre. The ball at (1.2, 1.2)
  // is 1.70 m out, so 0.70 m clear of the face against a radius of 0.2; at (0.5, 0.5) it is 0.71 m
  // out, with its centre inside.
  pad.transform().setEulerAngles({0, 45, 0});
  GameObject& ball = engine.createObject("ball");
  ball.transform().setPosition({1.2f, 0, 1.2f});  // inside the bounding box, outside the turned box
  ball.addComponent<SphereCollider>(SphereColliderSettings{.radius = 0.2f});
  ball.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  runFor(0.5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.triggerPairCount(), 0u);
  ball.transform().setPosition({0.5f, 0, 0.5f});
  runFor(0.1);
  EXPECT_THAT(log, ElementsAre("pad:enter:ball"));
}

TEST_F(TriggerTest, StaticCollidersDoNotTriggerEachOther) {
  makePad();
  GameObject& wall = engine.createObject("wall");
  wall.addComponent<BoxCollider>();
  runFor(0.5);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, DisabledTriggerSendsNothingAndEnablingInsideEnters) {
  GameObject& pad = makePad();
  pad.getComponent<BoxCollider>()->setEnabled(false);
  GameObject& box = engine.createObject("box");
  box.addComponent<BoxCollider>();
  box.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  runFor(0.5);
  EXPECT_TRUE(log.empty());
  // The box has been inside all along, so the enter must come from switching the trigger on, not
  // from movement.
  pad.getComponent<BoxCollider>()->setEnabled(true);
  runFor(0.1);
  EXPECT_THAT(log, ElementsAre("pad:enter:box"));
}

TEST_F(TriggerTest, DeactivatedOrDestroyedInsideSendsNoExit) {
  makePad();
  GameObject& box = engine.createObject("box");
  box.addComponent<BoxCollider>();
  box.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  box.addComponent<EventLog>(log, "box");
  runFor(0.1);
  EXPECT_THAT(log, ElementsAre("pad:enter:box", "box:enter:pad"));
  log.clear();
  box.setActive(false);
  runFor(0.5);
  EXPECT_TRUE(log.empty());
  // A fresh enter on both sides shows that deactivating dropped the pair; had it been kept, the
  // box would count as still inside.
  box.setActive(true);
  runFor(0.1);
  EXPECT_THAT(log, ElementsAre("pad:enter:box", "box:enter:pad"));
  log.clear();
  engine.destroy(box);
  runFor(0.5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.triggerPairCount(), 0u);
}

TEST_F(TriggerTest, AHandlerThatDeactivatesTheOtherSideDropsItsLaterEvents) {
  class Catcher : public Component {
   public:
    void onTriggerEnter(const Collider& other) override { other.gameObject().setActive(false); }
  };
  GameObject& pad = makePad();
  // The pad is told first, and this handler switches the box off. The box's own entry, which
  // follows the pad's in the test above, must then not arrive.
  pad.addComponent<Catcher>();
  GameObject& box = engine.createObject("box");
  box.addComponent<BoxCollider>();
  box.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  box.addComponent<EventLog>(log, "box");
  runFor(0.1);
  EXPECT_THAT(log, ElementsAre("pad:enter:box"));
  EXPECT_FALSE(box.activeSelf());
}

TEST_F(TriggerTest, CollisionGroupsOutsideTheMaskAreIgnored) {
  GameObject& pad = makePad();
  // The person and the bus stand in the same place, so their groups alone tell them apart: the
  // mask lets in kVehicle and shuts out kPeople.
  pad.getComponent<BoxCollider>()->setFilter({.group = collision_groups::kDefault, .mask = collision_groups::kVehicle});
  GameObject& person = engine.createObject("person");
  person.addComponent<BoxCollider>(BoxColliderSettings{.filter = {.group = collision_groups::kPeople}});
  person.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  GameObject& bus = engine.createObject("bus");
  bus.addComponent<BoxCollider>(BoxColliderSettings{.filter = {.group = collision_groups::kVehicle}});
  bus.addComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
  runFor(0.1);
  EXPECT_THAT(log, ElementsAre("pad:enter:bus"));
}

TEST_F(TriggerTest, TriggerRidingABodyMovesWithIt) {
  GameObject& car = engine.createObject("car");
  car.transform().setPosition({0, 1, -10});
  Rigidbody& rb = car.addComponent<Rigidbody>(RigidbodySettings{.mass = 1000, .useGravity = false});
  GameObject& sensor = engine.createObject("sensor", &car.transform());
  sensor.addComponent<BoxCollider>(BoxColliderSettings{.size = {0.5f, 0.5f, 0.5f}, .isTrigger = true});
  sensor.addComponent<EventLog>(log, "sensor");
  GameObject& post = engine.createObject("post");
  post.transform().setPosition({0, 1, 5});
  post.addComponent<BoxCollider>();
  runFrames(1);
  rb.setVelocity({0, 0, 5});
  // The overlap starts when the sensor is 0.5 + 0.25 m short of the post, at z = 4.25 after 14.25
  // / 5 = 2.85 s, and ends at z = 5.75 after 3.15 s. The checks at 2.5, 3.0 and 3.5 s fall before,
  // inside and after it.
  runFor(2.5);
  EXPECT_TRUE(log.empty());
  runFor(0.5);
  EXPECT_THAT(log, ElementsAre("sensor:enter:post"));
  runFor(0.5);
  EXPECT_THAT(log, ElementsAre("sensor:enter:post", "sensor:exit:post"));
}

}  // namespace
}  // namespace bl
