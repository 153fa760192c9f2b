/*
 * Halts a traffic vehicle while the player is in its zone. Entry and exit switch the wheel
 * spinners directly, then each starts its own delayed routine that changes the parent's path
 * follower.
 */
#include "world/Simple_TrafficSystem.h"

#include "platform/core/GameObject.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/Collider.h"
#include "vehicle/WheelSpinners.h"

namespace bl {

namespace {

// Returns null when the zone has no parent or the parent has no follower; the routines then change
// nothing.
PathFollower* parentFollower(const Component& zone) {
  Transform* parent = zone.transform().parent();
  return parent != nullptr ? parent->gameObject().getComponent<PathFollower>() : nullptr;
}

}  // namespace

bool Simple_TrafficSystem::isPlayer(const Collider& other) {
  return other.gameObject().compareTag("Bus") || other.gameObject().compareTag("Player");
}

void Simple_TrafficSystem::setTyres(bool stopped) {
  for (const Handle<moveTyre>& tyre : handler) {
    if (moveTyre* t = tyre.get()) t->tyres = stopped;
  }
}

void Simple_TrafficSystem::onTriggerEnter(const Collider& other) {
  if (!isPlayer(other)) return;
  setTyres(true);
  // Counted before the routine starts and taken off at its end, so busy() covers the whole delay.
  // Entering at 0 s and leaving at 0.3 s makes it 2, then 1 at 0.5 s and 0 at 2.3 s.
  ++pending_;
  startRoutine(stopAfterDelay());
}

void Simple_TrafficSystem::onTriggerExit(const Collider& other) {
  if (!isPlayer(other)) return;
  setTyres(false);
  ++pending_;
  startRoutine(resumeAfterDelay());
}

Routine Simple_TrafficSystem::stopAfterDelay() {
  co_await seconds(kStopDelaySeconds);
  // The follower is looked up after the wait, so no pointer is held across it.
  if (PathFollower* follower = parentFollower(*this)) follower->setWaiting(true);
  --pending_;
}

Routine Simple_TrafficSystem::resumeAfterDelay() {
  co_await seconds(kResumeDelaySeconds);
  if (PathFollower* follower = parentFollower(*this)) follower->setWaiting(false);
  --pending_;
}

}  // namespace bl
