// Bullet's blocks come back from the pool: a level whose cars keep passing the bus takes memory from the system
// while it meets its busiest moment, and none once that moment repeats.

#include <gtest/gtest.h>

#include "platform/physics/internal/BulletMemory.h"
#include "tests/support/PhysicsFixture.h"

namespace bl {
namespace {

using physics_detail::bulletMemoryStats;

class BulletMemoryTest : public test::PhysicsFixture {
 protected:
  // A body of two boxes, as vehicles are built.
  GameObject& makeCar(const std::string& name, const glm::vec3& position, const RigidbodySettings& body) {
    GameObject& car = engine.createObject(name);
    car.transform().setPosition(position);
    car.addComponent<Rigidbody>(body);
    for (float x : {-0.6f, 0.6f}) {
      GameObject& part = engine.createObject(name + " part", &car.transform());
      part.transform().setLocalPosition({x, 0.0f, 0.0f});
      part.addComponent<BoxCollider>(BoxColliderSettings{.size = glm::vec3(1.0f)});
    }
    return car;
  }
};

TEST_F(BulletMemoryTest, PairsThatComeAgainTakeNoNewMemory) {
  ASSERT_TRUE(physics_detail::bulletMemoryInstalled());
  makeGround();
  makeCar("parked", {0.0f, 0.5f, 0.0f}, {.mass = 800});
  GameObject& passer = makeCar("passer", {-12.0f, 0.5f, 1.0f}, {.mass = 800, .isKinematic = true});
  passer.addComponent<test::ConstantMover>(glm::vec3(10.0f, 0.0f, 0.0f));

  auto pass = [&] {
    passer.transform().setPosition({-12.0f, 0.5f, 1.0f});
    runFor(2.4);
  };
  pass();
  const physics_detail::BulletMemoryStats first = bulletMemoryStats();
  for (int i = 0; i < 3; ++i) pass();
  const physics_detail::BulletMemoryStats later = bulletMemoryStats();
  EXPECT_EQ(later.fromSystem, first.fromSystem);
  // The pairs were made and dropped again each pass, from blocks freed by the one before.
  EXPECT_GT(later.reused, first.reused);
}

TEST(BulletMemoryClassesTest, EveryRequestFitsItsBlockWithLittleToSpare) {
  std::size_t previous = 0;
  for (std::size_t size = 1; size + 8 <= physics_detail::kLargestPooled; ++size) {
    const std::size_t bytes = physics_detail::pooledBlockBytes(size);
    ASSERT_GE(bytes, size + 8) << size;
    ASSERT_GE(bytes, previous) << size;  // a bigger request never gets a smaller block
    if (size + 8 <= 1024) {
      ASSERT_LT(bytes - (size + 8), 16u) << size;
    } else {
      ASSERT_LE(bytes, (size + 8) + (size + 8) / 4) << size;
    }
    previous = bytes;
  }
}

}  // namespace
}  // namespace bl
