/*
 * Pauses the vehicle's path follower when a tagged collider enters and leaves the resuming to a
 * coroutine; isInTrigger is the flag the trigger callbacks write and the coroutine and the wheel
 * spin read.
 */
#include "world/TrafficAI.h"

#include "platform/core/GameObject.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/Collider.h"

namespace bl {

void TrafficAI::onCreate() { TyreJeep = !wheels.empty() && wheels[0] && wheels[0]->compareTag("tyre"); }

void TrafficAI::onEnable() {
  isInTrigger = false;
  // Routines stopped by a deactivation never reach their own decrement, so the count starts again
  // here.
  waits_ = 0;
}

void TrafficAI::onTriggerEnter(const Collider& other) {
  if (!other.gameObject().compareTag("Bus")) return;
  isInTrigger = true;
  if (auto* follower = gameObject().getComponent<PathFollower>()) follower->pause();
  ++waits_;
  startRoutine(waitUntilClear());
}

void TrafficAI::onTriggerExit(const Collider& other) {
  if (other.gameObject().compareTag("Bus")) isInTrigger = false;
}

void TrafficAI::onFixedUpdate() {
  if (!TyreJeep || isInTrigger) return;
  for (std::size_t i = 0; i < wheels.size() && i < 4; ++i) {
    if (GameObject* wheel = wheels[i].get()) {
      Transform& t = wheel->transform();
      t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(kWheelDegreesPerStep), glm::vec3(1, 0, 0)));
    }
  }
}

Routine TrafficAI::waitUntilClear() {
  co_await until([this] { return !isInTrigger; });
  co_await seconds(kResumeDelaySeconds);
  // The zone may have filled again during the delay, so it is tested a second time.
  co_await until([this] { return !isInTrigger; });
  if (auto* follower = gameObject().getComponent<PathFollower>()) follower->resume();
  --waits_;
}

}  // namespace bl
