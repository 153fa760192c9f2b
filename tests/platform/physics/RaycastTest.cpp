/*
 * Casts rays at boxes placed along the z axis and checks which one is hit and how far away. The
 * world must answer for where colliders are at the moment of the ray, even when a transform
 * changed since the last frame. Colliders marked as fixed are the exception: they keep their
 * placed position until something places them again. Boxes are one unit deep by default, so a box
 * centred at z is hit at z - 0.5.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // The direction has length 2, yet the distance below is in world units: the ray's direction is
  // normalised, so its length does not scale the result.
  const auto hit = world.raycast({0, 0.5f, 0}, {0, 0, 2}, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &near);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->rigidbody, nullptr);
  // A reach of 4 stops half a unit short of the near box.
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

  // The four objects stand on one line at z = 3, 6, 9 and 12. Each set of options removes or adds
  // candidates, and the name returned tells which became the nearest.
  auto first = [&](const RaycastOptions& options) -> std::string {
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, options);
    return hit ? hit->collider->gameObject().name() : "none";
  };
  // The zone is nearer, but triggers are passed over unless asked for.
  EXPECT_EQ(first({}), "person");
  EXPECT_EQ(first({.hitTriggers = true}), "zone");
  EXPECT_EQ(first({.mask = collision_groups::kAll & ~collision_groups::kPeople}), "car");
  // The mask drops the person and the ignored body drops the car, which leaves the wall.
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
  // No frame runs between the move and the ray, so the query itself has to take in the new
  // position.
  const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

// Rays between moves within one frame, and after some statics have left the world: every remaining one is seen
// where it is, however often it was looked at before.
TEST_F(RaycastTest, FollowsStaticsThatMoveBetweenRaysAndAfterOthersLeave) {
  std::vector<GameObject*> posts;
  // The lanes are 10 apart and the posts 1 wide, so a ray down one lane can meet only its own
  // post.
  for (int i = 0; i < 6; ++i) {
    GameObject& post = engine.createObject("post " + std::to_string(i));
    post.transform().setPosition({static_cast<float>(i) * 10.0f, 0, 5});
    post.addComponent<BoxCollider>();
    posts.push_back(&post);
  }
  runFrames(1);
  auto distanceAlong = [&](int lane) {
    const auto hit = world.raycast({static_cast<float>(lane) * 10.0f, 0, 0}, {0, 0, 1}, 50.0f);
    // A hit distance is never negative, so -1 stands for a miss.
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distanceAlong(2), 4.5f, 1e-3f);
  // Asked again with nothing changed, to catch an answer that is right only the first time.
  EXPECT_NEAR(distanceAlong(2), 4.5f, 1e-3f);
  posts[2]->transform().setPosition({20, 0, 8});
  EXPECT_NEAR(distanceAlong(2), 7.5f, 1e-3f);

  // Two ways of leaving the world: the whole object goes inactive, or just its collider is
  // disabled. Both posts come from the front of the creation order, so a list that closes up or
  // reorders would show in the moves below.
  posts[1]->setActive(false);
  posts[0]->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_LT(distanceAlong(1), 0.0f);
  const struct {
    int post;
    float z;
  } moves[] = {{5, 12}, {3, 9}, {4, 6}, {2, 15}};
  for (const auto& move : moves) {
    posts[static_cast<std::size_t>(move.post)]->transform().setPosition({move.post * 10.0f, 0, move.z});
    EXPECT_NEAR(distanceAlong(move.post), move.z - 0.5f, 1e-3f) << "post " << move.post;
  }
  runFrames(1);
  // The same distances must hold after a frame, which may not put any post back.
  for (const auto& move : moves) EXPECT_NEAR(distanceAlong(move.post), move.z - 0.5f, 1e-3f) << "post " << move.post;
}

// Fixed scenery stays where it was placed until it is placed again: enabled anew, or its shape changed.
TEST_F(RaycastTest, AFixedColliderStaysWhereItWasPlacedUntilPlacedAgain) {
  GameObject& wall = engine.createObject("wall");
  wall.transform().setPosition({0, 0, 5});
  auto& box = wall.addComponent<BoxCollider>(BoxColliderSettings{.isFixed = true});
  runFrames(1);
  auto distance = [&] {
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 4.5f, 1e-3f);
  wall.transform().setPosition({0, 0, 9});
  runFrames(1);
  EXPECT_NEAR(distance(), 4.5f, 1e-3f) << "not looked at again";
  // Off and on again within one frame is enough to place it anew, at z = 9.
  box.setEnabled(false);
  box.setEnabled(true);
  EXPECT_NEAR(distance(), 8.5f, 1e-3f);
  wall.transform().setPosition({0, 0, 12});
  box.setSize({1, 1, 3});
  // The box is now 3 deep and centred at 12, so its near face is at 10.5. The new size and the new
  // position take effect together.
  EXPECT_NEAR(distance(), 10.5f, 1e-3f);
  // The null check comes first, so the cast is reached only when cloning gives an object.
  EXPECT_TRUE(box.clone() != nullptr && static_cast<BoxCollider&>(*box.clone()).isFixed());
}

}  // namespace
}  // namespace bl
