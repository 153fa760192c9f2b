#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/CollisionGroups.h"
#include "platform/physics/internal/Broadphase.h"

namespace bl {
namespace {

using physics_detail::Broadphase;

constexpr int kDefault = static_cast<int>(collision_groups::kDefault);
constexpr int kVehicle = static_cast<int>(collision_groups::kVehicle);
constexpr int kTraffic = static_cast<int>(collision_groups::kTraffic);
constexpr int kAll = static_cast<int>(collision_groups::kAll);

struct Box {
  btVector3 low;
  btVector3 high;
};

Box boxAt(float x, float z, float half) { return {{x - half, 0, z - half}, {x + half, 2, z + half}}; }

// One broadphase with a town's worth of still boxes, static triggers for the player, a large player vehicle that
// sweeps back and forth over many of them, and traffic driving laps that meets only the player.
class Town {
 public:
  explicit Town(btDbvtBroadphase& broadphase) : broadphase_(broadphase), dispatcher_(&configuration_) {
    for (int x = 0; x < 40; ++x) {
      for (int z = 0; z < 40; ++z) add(boxAt(x * 5.0f, z * 5.0f, 1.5f), kDefault, kAll);
    }
    for (int i = 0; i < 10; ++i) add(boxAt(i * 20.0f + 2.5f, 100.0f, 3.0f), kDefault, kVehicle);
    player_ = add(playerBox(0), kVehicle, kAll);
    for (int i = 0; i < 30; ++i) traffic_.push_back(add(trafficBox(i, 0), kTraffic, kVehicle));
  }
  ~Town() {
    for (btBroadphaseProxy* p : proxies_) broadphase_.destroyProxy(p, &dispatcher_);
  }

  void step(int n) {
    // Updated every step, as an active body is, so it stays in the moving set; it moves every 7th.
    const Box player = playerBox(n / 7 * 7);
    broadphase_.setAabb(player_, player.low, player.high, &dispatcher_);
    for (std::size_t i = 0; i < traffic_.size(); ++i) {
      const Box b = trafficBox(static_cast<int>(i), n);
      broadphase_.setAabb(traffic_[i], b.low, b.high, &dispatcher_);
    }
    broadphase_.calculateOverlappingPairs(&dispatcher_);
  }

  // The pair cache's pairs in its order, by proxy id.
  std::vector<std::pair<int, int>> pairs() {
    std::vector<std::pair<int, int>> out;
    btBroadphasePairArray& array = broadphase_.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) out.emplace_back(array[i].m_pProxy0->getUid(), array[i].m_pProxy1->getUid());
    return out;
  }

 private:
  btBroadphaseProxy* add(const Box& b, int group, int mask) {
    proxies_.push_back(broadphase_.createProxy(b.low, b.high, BOX_SHAPE_PROXYTYPE, nullptr, group, mask, &dispatcher_));
    return proxies_.back();
  }
  static Box playerBox(int n) {
    // 30 m long, it covers dozens of boxes and keeps many pairs that clean-up must drop once it has moved on.
    const float x = 100.0f + 90.0f * std::sin(static_cast<float>(n) * 0.01f);
    return {{x - 15.0f, 0, 95.0f}, {x + 15.0f, 3, 110.0f}};
  }
  static Box trafficBox(int i, int n) {
    const float angle = static_cast<float>(n) * 0.004f * static_cast<float>(1 + i % 3) + static_cast<float>(i);
    const float radius = 20.0f + 2.5f * static_cast<float>(i);
    return boxAt(100.0f + radius * std::cos(angle), 100.0f + radius * std::sin(angle), 2.0f);
  }

  btDbvtBroadphase& broadphase_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btBroadphaseProxy* player_ = nullptr;
  std::vector<btBroadphaseProxy*> traffic_;
  std::vector<btBroadphaseProxy*> proxies_;
};

TEST(BroadphaseTest, KeepsBulletsPairsInBulletsOrderWhileSkippingRefusedQueries) {
  btDbvtBroadphase bullet;
  Broadphase ours;
  Town reference(bullet);
  Town town(ours);
  std::size_t mostPairs = 0;
  for (int n = 0; n < 1500; ++n) {
    reference.step(n);
    town.step(n);
    const auto expected = reference.pairs();
    ASSERT_EQ(town.pairs(), expected) << "step " << n;
    mostPairs = std::max(mostPairs, expected.size());
  }
  EXPECT_GT(mostPairs, 20u);  // the player's sweep keeps many pairs: the clean-up's count mattered
  EXPECT_GT(ours.skippedQueries(), 1500 * 10);
  EXPECT_EQ(ours.stillGroups() & kTraffic, 0);
}

}  // namespace
}  // namespace bl
