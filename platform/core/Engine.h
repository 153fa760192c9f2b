#pragma once
// Engine: runs frames over the active scene and the persistent scene.
//
// Frame order (tick):
//   1. time advances (scaled by the time scale; a frame longer than Time::kMaxDeltaSeconds is clamped)
//   2. systems: onFrameBegin (input)
//   3. pending scene loads are applied
//   4. onStart for components enabled since the last frame
//   5. fixed steps of 0.02 s of game time, as many as the accumulated time holds: onFixedUpdate of components,
//      then systems' onFixedStep (physics steps and dispatches its events)
//   6. onStart again (components created during fixed steps)
//   7. onUpdate
//   8. routines resume, then delayed calls run (scaled game time)
//   9. onLateUpdate
//  10. systems: onFrameRender (camera, render, audio)
//  11. deferred destroys are carried out (disable and destroy hooks), then objects are freed
//  12. systems: onFrameEnd (the store commits)
// Between frames, the application's loop calls pause() and resume(): systems' onPause, then components'
// onApplicationPause(true); resume() sends onApplicationPause(false).
// Hooks never run while a destroy is carried out on the same object; destroy requests made during 11 are carried out
// in the same phase. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

namespace bl {

class Engine;

// A subsystem stepped by the engine. Not owned by the engine; it must outlive it.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void onFrameBegin(Engine& /*engine*/) {}
  virtual void onFixedStep(Engine& /*engine*/, float /*stepSeconds*/) {}
  virtual void onFrameRender(Engine& /*engine*/) {}
  virtual void onFrameEnd(Engine& /*engine*/) {}
  // The application pauses or loses focus.
  virtual void onPause(Engine& /*engine*/) {}
  // Before a scene's objects are torn down (unload or exit).
  virtual void onSceneUnloading(Engine& /*engine*/, Scene& /*scene*/) {}
};

// Where Engine::instantiate puts a copy.
struct InstantiateSettings {
  glm::vec3 position{0.0f};  // world space
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Transform* parent = nullptr;  // null: a root of the active scene
  // The copy's own active flag; templates usually wait inactive in the scene, so copies are active by default.
  bool active = true;
};

struct EngineSettings {
  std::uint32_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  Services& services() { return services_; }
  const Services& services() const { return services_; }

  // Systems are stepped in the order added.
  void addSystem(EngineSystem& system);
  void removeSystem(EngineSystem& system);

  // One frame of realDeltaSeconds (unscaled).
  void tick(float realDeltaSeconds);
  // The application pauses or loses focus: systems' onPause (the store commits), then, unless already paused,
  // every live component's onApplicationPause(true). Call between frames.
  void pause();
  // The application runs again after pause(): every live component's onApplicationPause(false). Nothing when not
  // paused. Call between frames.
  void resume();
  bool paused() const { return paused_; }
  // Asks the application's loop to end after this frame.
  void requestQuit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }

  Scene& activeScene() const { return scenes_.activeScene(); }
  // A new root object in the active scene.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // A deep copy of original: its name, tag, scale, components (Component::clone) and children with their local
  // poses and active flags, placed at the settings' world pose under their parent. Every component of the copy is
  // created before any is enabled. The original is untouched and may be inactive; the copy lives on when it is
  // destroyed. Asserts when a component cannot be copied.
  GameObject& instantiate(const GameObject& original, const InstantiateSettings& settings = {});
  // Deferred to the end of the frame; the subtree goes too. Safe at any time, also while events are dispatched.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Moves a root object (and its subtree) to the persistent scene, which survives loads.
  void dontDestroyOnLoad(GameObject& object);

  // Searches the active scene, then the persistent one. Inactive objects are skipped unless asked for.
  GameObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    for (Scene* scene : {&scenes_.activeScene(), &scenes_.persistentScene()}) {
      scene->forEachObject([&](GameObject& object) {
        if (found == nullptr && (includeInactive || object.activeInHierarchy())) found = object.getComponent<T>();
      });
      if (found != nullptr) break;
    }
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (Scene* scene : {&scenes_.activeScene(), &scenes_.persistentScene()}) {
      scene->forEachObject([&](GameObject& object) {
        if (includeInactive || object.activeInHierarchy()) object.getComponents(found);
      });
    }
    return found;
  }

  // While the returned guard lives, new components get no hooks; when it ends, every component added meanwhile is
  // created, then every enabled one is enabled. Scene builders run inside one; use it to wire an object's fields
  // before its hooks run.
  class [[nodiscard]] DeferredHooks {
   public:
    explicit DeferredHooks(Engine& engine) : engine_(&engine) { ++engine_->deferDepth_; }
    DeferredHooks(const DeferredHooks&) = delete;
    DeferredHooks& operator=(const DeferredHooks&) = delete;
    ~DeferredHooks();

   private:
    Engine* engine_;
  };
  DeferredHooks deferHooks() { return DeferredHooks(*this); }
  bool hooksDeferred() const { return deferDepth_ > 0; }

  // Game time accumulated towards the next fixed step, in seconds (0 to one step). The physics world interpolates
  // rendered poses with it.
  double fixedStepRemainderSeconds() const { return fixedAccumulator_; }
  // Puts the accumulated time back where a recorded run had it (a replay's first frame meets its fixed steps where
  // the recording did). Between frames; asserts outside (-1e-6, one step).
  void setFixedStepRemainderSeconds(double seconds);

  // Counts for tests and benchmarks.
  std::size_t runningRoutineCount() const;
  std::size_t pendingDelayedCallCount() const;

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend class SceneManager;

  struct RoutineEntry {
    Component* owner;
    Routine::CoroutineHandle handle;
    RoutineId id;
    std::uint64_t suspendedFrame;
    bool running;
    bool finished;
  };
  struct DelayedCall {
    Component* owner;
    Component::Method method;
    std::function<void()> call;
    double due;
    float interval;  // 0: once
    DelayedCallId id;
    bool cancelled;
  };

  // Lifecycle.
  void componentAdded(Component& component);
  void activateSubtree(GameObject& root);
  void deactivateSubtree(GameObject& root);
  void createAndEnable(const std::vector<Component*>& components);
  void enableComponent(Component& component);
  void disableComponent(Component& component);
  void runStarts();
  template <Hook hook>
  void runHook(std::vector<Component*>& list);
  void flushDestroys();
  void tearDownScene(Scene& scene);
  void activateDeferred(Scene& scene);
  void sendApplicationPause(bool paused);
  void copyInto(const GameObject& original, GameObject& copy);

  // Routines and delayed calls.
  RoutineId startRoutine(Component& owner, Routine routine);
  void resumeRoutine(std::size_t index);
  void stopRoutine(Component& owner, RoutineId id);
  void stopRoutines(Component& owner);
  void runRoutines();
  DelayedCallId scheduleCall(Component& owner, Component::Method method, std::function<void()> call, float delay,
                             float interval);
  void cancelCalls(Component& owner, Component::Method method, bool all);
  void cancelCall(Component& owner, DelayedCallId id);
  bool hasCalls(const Component& owner, Component::Method method, bool any) const;
  void runDelayedCalls();

  Time time_;
  Random random_;
  Services services_;
  SceneManager scenes_;
  std::vector<EngineSystem*> systems_;
  int deferDepth_ = 0;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;
  bool paused_ = false;
  int exitCode_ = 0;

  std::vector<Component*> fixedUpdateList_;
  std::vector<Component*> updateList_;
  std::vector<Component*> lateUpdateList_;
  std::vector<Component*> startQueue_;
  std::deque<std::vector<Component*>> subtreeScratch_;  // (de)activation lists, one per nesting level
  std::size_t subtreeDepth_ = 0;
  std::vector<Handle<GameObject>> objectDestroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<RoutineEntry> routines_;
  std::vector<DelayedCall> delayedCalls_;
  RoutineId nextRoutineId_ = 1;
  DelayedCallId nextCallId_ = 1;
  bool flushing_ = false;
};

}  // namespace bl
