#include <gtest/gtest.h>

#include "platform/physics/SphereCollider.h"
#include "tests/support/PhysicsFixture.h"

namespace bl {
namespace {

class RaycastTest : public test::PhysicsFixture {};

TEST_F(RaycastTest, ClosestHitWithPointNormalDistanceAndCollider) {
  makeGround();
  GameObject& near = engine.createObject("near");
  near.transform().setPosition({0, 0.5f, 5});
  near.addComponent<BoxCollider>();
  GameObject& far = engine.createObject("far");
  far.transform().setPosition({0, 0.5f, 10});
  far.addComponent<BoxCollider>();
  const auto hit = world.raycast({0, 0.5f, 0}, {0, 0, 2}, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &near);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_FALSE(world.raycast({0, 0.5f, 0}, {0, 0, 1}, 4.0f).has_value());
}

TEST_F(RaycastTest, MasksTriggersAndIgnoredBodies) {
  GameObject& zone = engine.createObject("zone");
  zone.transform().setPosition({0, 0, 3});
  zone.addComponent<BoxCollider>(BoxColliderSettings{.isTrigger = true});
  GameObject& person = engine.createObject("person");
  person.transform().setPosition({0, 0, 6});
  person.addComponent<BoxCollider>(BoxColliderSettings{.filter = {.group = collision_groups::kPeople}});
  GameObject& car = makeBox("car", {0, 0, 9}, {.isKinematic = true});
  GameObject& wall = engine.createObject("wall");
  wall.transform().setPosition({0, 0, 12});
  wall.addComponent<BoxCollider>();
  runFrames(1);

  auto first = [&](const RaycastOptions& options) -> std::string {
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, options);
    return hit ? hit->collider->gameObject().name() : "none";
  };
  EXPECT_EQ(first({}), "person");
  EXPECT_EQ(first({.hitTriggers = true}), "zone");
  EXPECT_EQ(first({.mask = collision_groups::kAll & ~collision_groups::kPeople}), "car");
  EXPECT_EQ(
      first({.mask = collision_groups::kAll & ~collision_groups::kPeople, .ignore = car.getComponent<Rigidbody>()}),
      "wall");
  const auto carHit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, {.mask = collision_groups::kDefault});
  ASSERT_TRUE(carHit.has_value());
  EXPECT_EQ(carHit->rigidbody, car.getComponent<Rigidbody>());
}

TEST_F(RaycastTest, SeesAStaticColliderWhereItsTransformIsNow) {
  GameObject& gate = engine.createObject("gate");
  gate.addComponent<BoxCollider>();
  runFrames(2);
  gate.transform().setPosition({0, 0, 20});
  const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

}  // namespace
}  // namespace bl
