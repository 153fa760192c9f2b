#pragma once
// Inside the physics layer only: Bullet's tree broadphase, with a moving proxy's query of the still set left out
// when the still set cannot give it a pair.
//
// Bullet keeps two trees: proxies that moved in the last two steps, and the still ones (the scenery, thousands of
// them). Each proxy that outgrows its bounds is queried against both. Traffic and pedestrians meet only the player's
// vehicles, so their queries of the scenery find nothing but pairs the group filter refuses: those queries are
// skipped. What the pair cache holds, and in what order, stays exactly Bullet's: a skipped query could only have
// added refused pairs, and it is skipped only once its count of overlaps found no longer matters (Bullet's pair
// clean-up looks at as many pairs as were found in the step, at most all of them).

#include <btBulletCollisionCommon.h>

namespace bl::physics_detail {

class Broadphase : public btDbvtBroadphase {
 public:
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  // The union of the groups and of the masks of every proxy that has been in the still set. A proxy keeps its
  // filter for life: the world makes a new proxy to change it.
  int stillGroups() const { return stillGroups_; }
  int stillMasks() const { return stillMasks_; }
  // Moving-set updates whose query of the still set was left out (for tests and benchmarks).
  long long skippedQueries() const { return skippedQueries_; }

 private:
  bool stillSetCannotPair(const btBroadphaseProxy& proxy) const;

  int stillGroups_ = 0;
  int stillMasks_ = 0;
  long long skippedQueries_ = 0;
};

}  // namespace bl::physics_detail
