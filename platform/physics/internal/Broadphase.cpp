#include "platform/physics/internal/Broadphase.h"

#include <utility>

namespace bl::physics_detail {

namespace {

// Adds the pairs of one proxy's leaf against a tree as Bullet's own queries do: lower id first, each overlap found
// counted towards the step's clean-up.
struct LeafQuery : btDbvt::ICollide {
  explicit LeafQuery(btDbvtBroadphase& owner) : broadphase(owner) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    auto* first = static_cast<btDbvtProxy*>(a->data);
    auto* second = static_cast<btDbvtProxy*>(b->data);
    if (first->m_uniqueId > second->m_uniqueId) std::swap(first, second);
    broadphase.m_paircache->addOverlappingPair(first, second);
    ++broadphase.m_newpairs;
  }
  btDbvtBroadphase& broadphase;
};

}  // namespace

bool Broadphase::stillSetCannotPair(const btBroadphaseProxy& proxy) const {
  const bool refused =
      (stillGroups_ & proxy.m_collisionFilterMask) == 0 || (stillMasks_ & proxy.m_collisionFilterGroup) == 0;
  // Every pair added also counts as found, so once the count has reached the pairs held it stays there all step.
  return refused && m_newpairs >= m_paircache->getNumOverlappingPairs();
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  if (!stillSetCannotPair(*proxy)) {
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  // Bullet moves the leaf and queries nothing while collisions are deferred; whether it would have queried shows
  // in the clean-up flag it raises.
  const bool cleanupBefore = m_needcleanup;
  m_needcleanup = false;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  m_deferedcollide = false;
  const bool queried = m_needcleanup;
  m_needcleanup = cleanupBefore || queried;
  if (!queried) return;
  ++skippedQueries_;
  LeafQuery query(*this);
  m_sets[0].collideTTpersistentStack(m_sets[0].m_root, static_cast<btDbvtProxy*>(proxy)->leaf, query);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // The proxies that join the still set in this call: those of the stage Bullet is about to advance to.
  for (const btDbvtProxy* p = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; p != nullptr; p = p->links[1]) {
    stillGroups_ |= p->m_collisionFilterGroup;
    stillMasks_ |= p->m_collisionFilterMask;
  }
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

}  // namespace bl::physics_detail
