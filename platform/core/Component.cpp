/*
 * Forwards a component's conveniences to its object, and through the object to the engine. The
 * component keeps only its own flags; its routines and delayed calls live in the engine, which
 * finds them by the owner passed along. object_ must be set before any of this is used, so a
 * constructor is too early.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace bl {

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->engine(); }
const Time& Component::time() const { return engine().time(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& e = engine();
  // The flag is already stored, which is enough for a component added in an open batch:
  // createAndEnable reads it when the batch ends, so one switched off by then gets onCreate but no
  // onEnable.
  if (e.hooksDeferred() || destroyRequested_) return;
  if (enabled) {
    if (object_->activeInHierarchy()) e.enableComponent(*this);
  } else {
    e.disableComponent(*this);
  }
}

RoutineId Component::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { engine().stopRoutine(*this, id); }
void Component::stopAllRoutines() { engine().stopRoutines(*this); }

DelayedCallId Component::scheduleCall(Method method, std::function<void()> call, float delaySeconds,
                                      float intervalSeconds) {
  return engine().scheduleCall(*this, method, std::move(call), delaySeconds, intervalSeconds);
}
void Component::cancelCalls(Method method) { engine().cancelCalls(*this, method, false); }
void Component::cancelInvoke() { engine().cancelCalls(*this, nullptr, true); }
void Component::cancelInvoke(DelayedCallId id) { engine().cancelCall(*this, id); }
bool Component::hasCalls(Method method) const { return engine().hasCalls(*this, method, false); }
bool Component::isInvoking() const { return engine().hasCalls(*this, nullptr, true); }

}  // namespace bl
