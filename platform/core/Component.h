#pragma once
// Component: behaviour attached to a GameObject. Override the hooks you need; the defaults do nothing, and only
// components that override a per-frame hook (fixed update, update, late update) are visited every frame.
//
// Lifecycle, in this order (the Engine's frame order is in Engine.h):
//   onCreate      once, when the object is first active in the hierarchy. Every component of a newly loaded scene
//                 (or of a batch, see Engine::deferHooks) is created before any of them is enabled or started.
//   onEnable      each time the component becomes enabled on an active object.
//   onStart       once, before the component's first update, at the start of the next frame phase.
//   onFixedUpdate every physics step (0.02 s of game time).
//   onTrigger*/onCollisionEnter  after each physics step, for the components of both objects involved.
//   onUpdate      every frame.
//   (routines resume and delayed calls run here)
//   onLateUpdate  every frame, after routines.
//   onDisable     each time it stops being enabled and active, and before onDestroy.
//   onDestroy     once, at the end of the frame in which destroy was requested (only if it was created).
// Outside the frame, from Engine::pause and Engine::resume:
//   onApplicationPause(true)   the application pauses: the window loses focus or is minimised, the app goes to the
//                              background, the engine is paused (also at exit), or a frame stalls (the machine slept)
//   onApplicationPause(false)  it runs again; anything read from the device's clock should be read again
//   Both go to every component enabled on an active object, in the active scene and then the persistent one, once
//   per change: a second pause before a resume sends nothing.
// Activation changes take effect at once: setActive and setEnabled run onEnable / onDisable before they return.
// Deactivating an object stops the routines and delayed calls of all its components.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace bl {

class GameObject;
class Transform;
class Scene;
class Engine;
class Time;
class Collider;   // physics layer
class Collision;  // physics layer

enum class Hook : std::uint8_t { FixedUpdate = 1, Update = 2, LateUpdate = 4 };

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isStarted() const { return started_; }

  // Routines (see Routine.h). Starting on an inactive object logs and returns 0.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed calls of one of this component's operations, in scaled game time. Cancel by operation or all.
  template <class T>
  DelayedCallId invoke(void (T::*operation)(), float delaySeconds) {
    return scheduleCall(toMethod(operation), {}, delaySeconds, 0.0f);
  }
  template <class T>
  DelayedCallId invokeRepeating(void (T::*operation)(), float delaySeconds, float intervalSeconds) {
    return scheduleCall(toMethod(operation), {}, delaySeconds, intervalSeconds);
  }
  DelayedCallId invokeCall(std::function<void()> call, float delaySeconds) {
    return scheduleCall(nullptr, std::move(call), delaySeconds, 0.0f);
  }
  template <class T>
  void cancelInvoke(void (T::*operation)()) {
    cancelCalls(toMethod(operation));
  }
  void cancelInvoke();
  void cancelInvoke(DelayedCallId id);
  template <class T>
  bool isInvoking(void (T::*operation)()) const {
    return hasCalls(toMethod(operation));
  }
  bool isInvoking() const;

  // A fresh component configured like this one, for Engine::instantiate: its settings and wired fields, not its
  // run-time state (registrations, live particles, a playing sound). Handles it holds still point at their targets,
  // also inside the copied subtree. Null (the default) when the type cannot be copied.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

  // Hooks: called by the engine only.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onFixedUpdate() {}
  virtual void onTriggerEnter(const Collider& /*other*/) {}
  virtual void onTriggerStay(const Collider& /*other*/) {}
  virtual void onTriggerExit(const Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}

  using Method = void (Component::*)();

 private:
  friend class GameObject;
  friend class Engine;

  template <class T>
  static Method toMethod(void (T::*operation)()) {
    static_assert(std::is_base_of_v<Component, T>, "delayed calls run operations of components");
    return static_cast<Method>(operation);
  }
  DelayedCallId scheduleCall(Method method, std::function<void()> call, float delaySeconds, float intervalSeconds);
  void cancelCalls(Method method);
  bool hasCalls(Method method) const;

  GameObject* object_ = nullptr;
  std::uint8_t hooks_ = 0;  // Hook bits this type overrides
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // onEnable ran and onDisable has not
  bool startQueued_ = false;
  bool started_ = false;
  bool destroyRequested_ = false;
  bool tornDown_ = false;
};

// Which per-frame hooks T overrides: taking the address of an inherited member names the base's type.
template <class T>
constexpr std::uint8_t overriddenHooks() {
  std::uint8_t bits = 0;
  if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>)
    bits |= static_cast<std::uint8_t>(Hook::FixedUpdate);
  if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>)
    bits |= static_cast<std::uint8_t>(Hook::Update);
  if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>)
    bits |= static_cast<std::uint8_t>(Hook::LateUpdate);
  return bits;
}

}  // namespace bl
