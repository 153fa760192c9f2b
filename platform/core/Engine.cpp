// Engine: the frame loop and the lifecycle of components.
// Sections: construction and frame | lifecycle | destroy | routines | delayed calls | searches

#include "platform/core/Engine.h"

#include <algorithm>
#include <deque>

#include "platform/core/Log.h"

namespace bl {

// ---- construction and frame

Engine::Engine(EngineSettings settings) : random_(settings.seed), scenes_(*this) {}

// Unloading in the destructor's body happens before any member is destroyed, so hooks that run
// meanwhile still find the engine's lists and queues.
Engine::~Engine() { scenes_.unloadAll(); }

// Systems are held by pointer and called in the order they were added. The engine does not own
// them, so one must be removed before it dies if the engine will still tick, pause or unload a
// scene.
void Engine::addSystem(EngineSystem& system) { systems_.push_back(&system); }

void Engine::removeSystem(EngineSystem& system) { std::erase(systems_, &system); }

void Engine::setFixedStepRemainderSeconds(double seconds) {
  // The loop leaves it a hair below zero at times (it steps within 1e-9 of a whole step).
  BL_ASSERT(seconds > -1e-6 && seconds < Time::kFixedDeltaSeconds, "a remainder is less than one fixed step");
  // The next frame adds to this: a remainder of 0.015 and a frame of 0.01 make 0.025, which gives
  // one step of 0.02 and leaves 0.005.
  fixedAccumulator_ = seconds;
}

void Engine::tick(float realDeltaSeconds) {
  time_.beginFrame(realDeltaSeconds);
  for (EngineSystem* system : systems_) system->onFrameBegin(*this);
  scenes_.processPending();
  // Before the fixed steps, so that components of a scene loaded just above are started in time
  // for this frame's physics; runHook passes over those not yet started.
  runStarts();

  fixedAccumulator_ += time_.deltaTime();
  const double step = Time::kFixedDeltaSeconds;
  // With 0.005 left over and a frame of 0.04, 0.045 gives two steps and leaves 0.005 again. The
  // tolerance lets a sum that rounding left just under 0.02 step now instead of a frame later.
  while (fixedAccumulator_ >= step - 1e-9) {
    fixedAccumulator_ -= step;
    time_.setInFixedStep(true);
    runHook<Hook::FixedUpdate>(fixedUpdateList_);
    for (EngineSystem* system : systems_) system->onFixedStep(*this, Time::kFixedDeltaSeconds);
    time_.setInFixedStep(false);
  }

  // A second time for components enabled during the fixed steps, so that their onStart still comes
  // before their first onUpdate in this frame.
  runStarts();
  runHook<Hook::Update>(updateList_);
  runRoutines();
  runDelayedCalls();
  runHook<Hook::LateUpdate>(lateUpdateList_);
  for (EngineSystem* system : systems_) system->onFrameRender(*this);
  // Destruction waits until this frame's hook loops are over, because it removes entries from the
  // lists they walk by index and frees the components they point to.
  flushDestroys();
  for (EngineSystem* system : systems_) system->onFrameEnd(*this);
}

void Engine::pause() {
  // Systems hear every pause call, even a repeated one; only the components are limited to one
  // message per change.
  for (EngineSystem* system : systems_) system->onPause(*this);
  if (paused_) return;
  paused_ = true;
  sendApplicationPause(true);
}

void Engine::resume() {
  if (!paused_) return;
  paused_ = false;
  sendApplicationPause(false);
}

void Engine::sendApplicationPause(bool paused) {
  // Listed first: a hook may add or activate components, which hear of the next change.
  std::vector<Handle<Component>> live;
  for (Scene* scene : {&scenes_.activeScene(), &scenes_.persistentScene()}) {
    scene->forEachObject([&live](GameObject& object) {
      for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (object.component(i).live_) live.emplace_back(object.component(i));
      }
    });
  }
  // One switched off or destroyed by an earlier hook is skipped.
  for (const Handle<Component>& handle : live) {
    Component* c = handle.get();
    if (c != nullptr && c->live_ && !c->destroyRequested_) c->onApplicationPause(paused);
  }
}

void Engine::requestQuit(int exitCode) {
  quitRequested_ = true;
  exitCode_ = exitCode;
}

// The lists hold raw pointers to components whether enabled or not, so each entry is tested when
// its turn comes. One that an earlier hook in the same loop disabled or destroyed is therefore
// skipped.
template <Hook hook>
void Engine::runHook(std::vector<Component*>& list) {
  // Components added during the loop are appended and wait for their start; indexes stay valid.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->live_ || !c->started_ || c->destroyRequested_) continue;
    if constexpr (hook == Hook::FixedUpdate) c->onFixedUpdate();
    if constexpr (hook == Hook::Update) c->onUpdate();
    if constexpr (hook == Hook::LateUpdate) c->onLateUpdate();
  }
}

// ---- lifecycle

void Engine::componentAdded(Component& c) {
  // Registered even while inactive: enabling and disabling never touch these lists, which keep the
  // order in which components were added. flushDestroys takes the entries out.
  if (c.hooks_ & static_cast<std::uint8_t>(Hook::FixedUpdate)) fixedUpdateList_.push_back(&c);
  if (c.hooks_ & static_cast<std::uint8_t>(Hook::Update)) updateList_.push_back(&c);
  if (c.hooks_ & static_cast<std::uint8_t>(Hook::LateUpdate)) lateUpdateList_.push_back(&c);
  if (hooksDeferred()) {
    c.gameObject().scene().deferred_.push_back(&c);
    return;
  }
  // Nothing is lost by returning here: activateSubtree creates the component when its object
  // becomes active.
  if (!c.gameObject().activeInHierarchy()) return;
  createAndEnable({&c});
}

// Creates all, then enables all, so an onEnable can rely on the others in the list having been
// created. Both passes test the state afresh because hooks change it: if A's onCreate deactivates
// B's object, B is skipped and is created at a later activation. Components created earlier pass
// through the first loop untouched, so the list may mix old and new.
void Engine::createAndEnable(const std::vector<Component*>& components) {
  for (Component* c : components) {
    if (c->created_ || c->destroyRequested_ || !c->gameObject().activeInHierarchy()) continue;
    c->created_ = true;
    c->onCreate();
  }
  for (Component* c : components) {
    if (c->created_ && c->enabled_ && c->gameObject().activeInHierarchy()) enableComponent(*c);
  }
}

void Engine::enableComponent(Component& c) {
  if (c.live_ || c.destroyRequested_) return;
  // Reached when a hook enables a component whose turn in createAndEnable has not come yet. It is
  // created here on the spot, and the later pass skips it because created_ is set.
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
    // onCreate may have disabled the component, deactivated its object, or already enabled it
    // through a nested call; in each case going on would run onEnable wrongly or twice.
    if (!c.enabled_ || !c.gameObject().activeInHierarchy() || c.live_) return;
  }
  // Set before onEnable, so that an onEnable which switches its own component off gets a matching
  // onDisable.
  c.live_ = true;
  // A component switched off and on again before its start is still queued, and must not be queued
  // twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
  c.onEnable();
}

// Clearing live_ first keeps onDisable to one call for each onEnable, even if the hook disables
// the component again. Routines and delayed calls are not touched here: disabling a component
// alone leaves them running, while deactivating its object ends them.
void Engine::disableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.onDisable();
}

namespace {
// A child switched off by itself is skipped with everything below it, since it stays inactive
// whatever its ancestors do. The root is taken without that test, because on deactivation its own
// flag may already be off. Parents come before children.
void collectSubtreeComponents(GameObject& object, std::vector<Component*>& out) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) out.push_back(&object.component(i));
  for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
    GameObject& child = object.transform().child(i).gameObject();
    if (child.activeSelf()) collectSubtreeComponents(child, out);
  }
}
}  // namespace

namespace {
// One of the engine's scratch lists for (de)activating a subtree, one per nesting level (an onEnable may activate
// another subtree), kept between calls so that toggling an object costs no allocation once they have grown; a deque
// keeps the outer levels' lists in place as it grows.
class SubtreeScratch {
 public:
  SubtreeScratch(std::deque<std::vector<Component*>>& lists, std::size_t& depth) : depth_(depth) {
    if (lists.size() <= depth_) lists.emplace_back();
    list_ = &lists[depth_++];
    list_->clear();
  }
  ~SubtreeScratch() {
    list_->clear();
    --depth_;
  }
  SubtreeScratch(const SubtreeScratch&) = delete;
  SubtreeScratch& operator=(const SubtreeScratch&) = delete;
  std::vector<Component*>& list() { return *list_; }

 private:
  // The engine's own counter, not a copy, so that a nested scratch sees this level as taken and
  // uses the next list.
  std::size_t& depth_;
  std::vector<Component*>* list_;
};
}  // namespace

// The object's active flag must be changed before this call, since createAndEnable asks
// activeInHierarchy for each component and would skip them all otherwise.
void Engine::activateSubtree(GameObject& root) {
  SubtreeScratch scratch(subtreeScratch_, subtreeDepth_);
  collectSubtreeComponents(root, scratch.list());
  createAndEnable(scratch.list());
}

// Routines and delayed calls are ended for good, before the component's onDisable; activating the
// object again does not bring them back.
void Engine::deactivateSubtree(GameObject& root) {
  SubtreeScratch scratch(subtreeScratch_, subtreeDepth_);
  collectSubtreeComponents(root, scratch.list());
  for (Component* c : scratch.list()) {
    stopRoutines(*c);
    cancelCalls(*c, nullptr, true);
    disableComponent(*c);
  }
}

void Engine::runStarts() {
  // By index and with the size read each time, because an onStart may enable further components;
  // these are appended and started in the same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared even if the component is not started now: one that was disabled while waiting can
    // then be queued again when it is next enabled.
    c->startQueued_ = false;
    if (c->live_ && !c->started_ && !c->destroyRequested_) {
      c->started_ = true;
      c->onStart();
    }
  }
  startQueue_.clear();
}

void Engine::activateDeferred(Scene& scene) {
  std::vector<Component*> pending;
  // Taken out first, because an onCreate may instantiate something, and that batch fills deferred_
  // again while this list is being walked.
  pending.swap(scene.deferred_);
  createAndEnable(pending);
}

Engine::DeferredHooks::~DeferredHooks() {
  // Only the end of the outermost batch runs hooks. An instantiate inside a caller's batch takes
  // the depth from 1 to 2 and back, and its components wait for the caller's batch to end.
  if (--engine_->deferDepth_ > 0) return;
  engine_->activateDeferred(engine_->scenes_.activeScene());
  engine_->activateDeferred(engine_->scenes_.persistentScene());
}

// ---- destroy

namespace {
// Unlike collectSubtreeComponents, this includes inactive children: they are destroyed with their
// parent too.
void collectSubtreeObjects(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
    collectSubtreeObjects(object.transform().child(i).gameObject(), out);
  }
}
}  // namespace

void Engine::destroy(GameObject& object) {
  if (object.destroyRequested_) return;
  // Marked at once so that nothing in the subtree gets another hook this frame.
  std::vector<GameObject*> subtree;
  collectSubtreeObjects(object, subtree);
  for (GameObject* o : subtree) {
    o->destroyRequested_ = true;
    for (std::size_t i = 0; i < o->componentCount(); ++i) o->component(i).destroyRequested_ = true;
  }
  // Only the root is queued; flushDestroys collects the subtree again. A child destroyed earlier
  // on its own has its own entry ahead of this one and has left the subtree by then.
  objectDestroyQueue_.emplace_back(object);
}

// The object lives on. Per-frame hooks stop at once through the flag, while onDisable and
// onDestroy wait for flushDestroys.
void Engine::destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  componentDestroyQueue_.emplace_back(component);
}

void Engine::flushDestroys() {
  // A hook run below may lead back here. The nested call returns, and what it queued is taken by a
  // later round of the outer loop.
  if (flushing_) return;
  flushing_ = true;
  std::vector<GameObject*> deadObjects;
  std::vector<Component*> deadComponents;
  std::vector<Scene*> touchedScenes;

  // Everything going is disabled before anything is destroyed, as a load creates all before enabling any.
  auto stop = [&](Component& c) {
    // A component destroyed on its own stays in its object until the end of the flush, so the
    // object's own destruction may meet it a second time.
    if (c.tornDown_) return;
    stopRoutines(c);
    cancelCalls(c, nullptr, true);
    disableComponent(c);
  };
  auto finish = [&](Component& c) {
    if (c.tornDown_) return;
    c.tornDown_ = true;
    // A component whose object was never active has had no onCreate, so it gets no onDestroy
    // either.
    if (c.created_) c.onDestroy();
  };

  // Hooks may destroy more while this runs. The queues are swapped out before being walked, so new
  // requests land in the empty ones and are handled in another round of the same flush.
  while (!objectDestroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Handle<GameObject>> objects;
    objects.swap(objectDestroyQueue_);
    for (const Handle<GameObject>& handle : objects) {
      GameObject* root = handle.get();
      if (root == nullptr || root->dead_) continue;
      std::vector<GameObject*> subtree;
      collectSubtreeObjects(*root, subtree);
      for (GameObject* o : subtree) {
        // Marked again because objects may have been attached to the subtree since destroy()
        // marked it.
        o->destroyRequested_ = true;
        for (std::size_t i = 0; i < o->componentCount(); ++i) o->component(i).destroyRequested_ = true;
      }
      for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) stop(o->component(i));
      }
      for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) finish(o->component(i));
      }
      // A living parent would otherwise keep a pointer to a freed transform. A parent that is
      // already dead goes away itself, so its list does not matter.
      if (Transform* parent = root->transform().parent(); parent != nullptr && !parent->gameObject().dead_) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &root->transform()));
        root->transform().parent_ = nullptr;
      }
      for (GameObject* o : subtree) {
        // Only marked for now. The memory stays until eraseDeadObjects at the end, so the pointers
        // gathered here and the owner lookups below remain valid.
        o->dead_ = true;
        for (std::size_t i = 0; i < o->componentCount(); ++i) deadComponents.push_back(&o->component(i));
      }
      deadObjects.insert(deadObjects.end(), subtree.begin(), subtree.end());
      touchedScenes.push_back(&root->scene());
    }

    std::vector<Handle<Component>> components;
    components.swap(componentDestroyQueue_);
    for (const Handle<Component>& handle : components) {
      Component* c = handle.get();
      if (c == nullptr || c->tornDown_) continue;
      stop(*c);
      finish(*c);
      deadComponents.push_back(c);
    }
  }

  if (!deadComponents.empty()) {
    // Sorted once, so that each entry of the lists below is checked by binary search rather than
    // by a walk through all the dead.
    std::sort(deadComponents.begin(), deadComponents.end());
    auto dead = [&](Component* c) { return std::binary_search(deadComponents.begin(), deadComponents.end(), c); };
    std::erase_if(fixedUpdateList_, dead);
    std::erase_if(updateList_, dead);
    std::erase_if(lateUpdateList_, dead);
    std::erase_if(startQueue_, dead);
    // If a batch is open, a scene's deferred list may still name a dead component, and
    // createAndEnable would read it after it was freed.
    touchedScenes.push_back(&scenes_.activeScene());
    touchedScenes.push_back(&scenes_.persistentScene());
    for (Component* c : deadComponents) touchedScenes.push_back(&c->scene());
    std::sort(touchedScenes.begin(), touchedScenes.end());
    touchedScenes.erase(std::unique(touchedScenes.begin(), touchedScenes.end()), touchedScenes.end());
    for (Scene* scene : touchedScenes) std::erase_if(scene->deferred_, dead);
    // Components destroyed on their own leave their living object now.
    for (Component* c : deadComponents) {
      GameObject& owner = c->gameObject();
      // A dead object's components are freed together with it by eraseDeadObjects. The others are
      // freed by the erase that follows, after every list above has let go of them.
      if (owner.dead_) continue;
      std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
    }
  }
  // Not redundant: when only objects without components died, the block above was skipped and the
  // list may still hold duplicates.
  std::sort(touchedScenes.begin(), touchedScenes.end());
  touchedScenes.erase(std::unique(touchedScenes.begin(), touchedScenes.end()), touchedScenes.end());
  for (Scene* scene : touchedScenes) scene->eraseDeadObjects();
  flushing_ = false;
}

void Engine::tearDownScene(Scene& scene) {
  // An empty scene owes nobody anything; this also lets a fixture unload early and drop its systems first.
  if (scene.objectCount() == 0) return;
  // Systems are told while the scene's objects are all still there, before any onDisable or
  // onDestroy runs.
  for (EngineSystem* system : systems_) system->onSceneUnloading(*this, scene);
  // destroy() only marks and queues, so the number of roots does not change during this loop.
  for (std::size_t i = 0; i < scene.rootCount(); ++i) destroy(scene.root(i));
  flushDestroys();
  scene.eraseDeadObjects();
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  Scene& persistent = scenes_.persistentScene();
  if (&object.scene() == &persistent) return;
  // A child would stay tied to a parent in the old scene and be destroyed with it when that scene
  // unloads.
  BL_ASSERT(object.transform().parent() == nullptr, "only root objects survive loads");
  object.scene().moveSubtreeTo(object, persistent);
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
  return activeScene().createObject(std::move(name), parent);
}

GameObject& Engine::instantiate(const GameObject& original, const InstantiateSettings& settings) {
  BL_ASSERT(!original.isDestroyRequested(), "instantiate a destroyed object");
  Scene& scene = settings.parent != nullptr ? settings.parent->gameObject().scene() : activeScene();
  // Holds back onCreate until the whole subtree is copied and placed. The hooks run when this goes
  // out of scope, or at the end of the caller's own batch if one is open.
  DeferredHooks batch(*this);
  GameObject& copy = scene.createObject(original.name(), settings.parent);
  copy.setActive(settings.active);
  copy.transform().setLocalScale(original.transform().localScale());
  copy.transform().setPositionAndRotation(settings.position, settings.rotation);
  copyInto(original, copy);
  return copy;
}

void Engine::copyInto(const GameObject& original, GameObject& copy) {
  copy.setTag(original.tag());
  for (const auto& component : original.components_) {
    std::unique_ptr<Component> clone = component->clone();
    // A clone() left at its default stops the program here, rather than yielding a copy that
    // silently lacks a component.
    BL_ASSERT(clone != nullptr, "a component of this object cannot be copied");
    // The object must be set before componentAdded, which reaches the scene through it. The hook
    // bits are copied because the concrete type, from which overriddenHooks derives them, is not
    // known here.
    clone->object_ = &copy;
    clone->hooks_ = component->hooks_;
    clone->enabled_ = component->enabled_;
    Component& added = *clone;
    copy.components_.push_back(std::move(clone));
    componentAdded(added);
  }
  const Transform& from = original.transform();
  for (std::size_t i = 0; i < from.childCount(); ++i) {
    const GameObject& child = from.child(i).gameObject();
    if (child.isDestroyRequested()) continue;
    GameObject& childCopy = copy.scene().createObject(child.name(), &copy.transform());
    childCopy.setActive(child.activeSelf());
    // Children keep their local placement, so the copy has the original's shape around its new
    // root.
    childCopy.transform().setLocalPosition(child.transform().localPosition());
    childCopy.transform().setLocalRotation(child.transform().localRotation());
    childCopy.transform().setLocalScale(child.transform().localScale());
    copyInto(child, childCopy);
  }
}

// ---- routines

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
  if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested_) {
    log::warn("routine not started: \"{}\" is inactive", owner.gameObject().name());
    return 0;
  }
  const RoutineId id = nextRoutineId_++;
  routines_.push_back({&owner, routine.release(), id, time_.frameCount(), false, false});
  // Runs the routine up to its first wait before startRoutine returns, so the code before that
  // wait takes effect immediately, and a routine that never waits is already finished when the
  // caller gets its id.
  resumeRoutine(routines_.size() - 1);
  return id;
}

void Engine::resumeRoutine(std::size_t index) {
  Routine::CoroutineHandle handle = routines_[index].handle;
  // A coroutine may not be destroyed while it runs. If the routine stops itself or deactivates its
  // own object, the stop functions see this flag and only mark the entry; the frame is destroyed
  // below once control is back.
  routines_[index].running = true;
  handle.resume();
  // The resumed code may have started routines, so the vector may have grown; index it again.
  RoutineEntry& entry = routines_[index];
  entry.running = false;
  if (entry.finished || handle.done()) {
    handle.destroy();
    entry.finished = true;
    return;
  }
  RoutineWait& wait = handle.promise().wait;
  entry.suspendedFrame = time_.frameCount();
  // Time counts from the moment of suspension: a wait of 0.5 s begun at 10.2 is due at 10.7. The
  // unscaled kind does the same on the other clock.
  if (wait.kind == RoutineWait::Kind::Scaled) wait.deadline = time_.time() + wait.seconds;
  if (wait.kind == RoutineWait::Kind::Unscaled) wait.deadline = time_.unscaledTime() + wait.seconds;
}

void Engine::stopRoutine(Component& owner, RoutineId id) {
  for (RoutineEntry& entry : routines_) {
    if (entry.id != id || entry.owner != &owner || entry.finished) continue;
    entry.finished = true;
    if (!entry.running) entry.handle.destroy();  // a running one is destroyed when it suspends
  }
}

// Entries are marked, not erased, because this may be called from a routine that runRoutines is
// resuming by index.
void Engine::stopRoutines(Component& owner) {
  for (RoutineEntry& entry : routines_) {
    if (entry.owner != &owner || entry.finished) continue;
    entry.finished = true;
    if (!entry.running) entry.handle.destroy();
  }
}

void Engine::runRoutines() {
  // The count is fixed before the loop, so routines started by a resumed one are left for the next
  // frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& entry = routines_[i];
    // A routine that suspended in this frame, for example one started in onUpdate, has had its
    // turn; without the test a one-frame wait would end in the same frame.
    if (entry.finished || entry.suspendedFrame >= time_.frameCount()) continue;
    const RoutineWait& wait = entry.handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case RoutineWait::Kind::Frame: ready = true; break;
      case RoutineWait::Kind::Scaled: ready = time_.time() >= wait.deadline - 1e-9; break;
      case RoutineWait::Kind::Unscaled: ready = time_.unscaledTime() >= wait.deadline - 1e-9; break;
      // The condition is asked once per frame, and a wait without a condition ends at the next
      // check.
      case RoutineWait::Kind::Until: ready = !wait.predicate || wait.predicate(); break;
    }
    if (ready) resumeRoutine(i);
  }
  // The one place where entries leave the list. Their coroutine frames are destroyed by then,
  // either in resumeRoutine or by the stop functions.
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.finished; });
}

std::size_t Engine::runningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.finished; }));
}

// ---- delayed calls

DelayedCallId Engine::scheduleCall(Component& owner, Component::Method method, std::function<void()> call, float delay,
                                   float interval) {
  // Zero is allowed and marks a call that runs once.
  BL_ASSERT(interval >= 0.0f, "a repeating call needs a positive interval");
  if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested_) {
    log::warn("delayed call not scheduled: \"{}\" is inactive", owner.gameObject().name());
    return 0;
  }
  const DelayedCallId id = nextCallId_++;
  // A negative delay counts as zero. Such a call scheduled in onUpdate runs later in the same
  // frame, but one scheduled from another delayed call waits for the next frame because
  // runDelayedCalls fixes its count first.
  delayedCalls_.push_back({&owner, method, std::move(call), time_.time() + std::max(0.0f, delay), interval, id, false});
  return id;
}

void Engine::cancelCalls(Component& owner, Component::Method method, bool all) {
  for (DelayedCall& call : delayedCalls_) {
    // Calls made from a function object have no method and so never match by method; they are
    // cancelled by id or with all the owner's calls.
    if (call.owner == &owner && (all || (call.method != nullptr && call.method == method))) call.cancelled = true;
  }
}

void Engine::cancelCall(Component& owner, DelayedCallId id) {
  for (DelayedCall& call : delayedCalls_) {
    if (call.owner == &owner && call.id == id) call.cancelled = true;
  }
}

bool Engine::hasCalls(const Component& owner, Component::Method method, bool any) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& call) {
    return !call.cancelled && call.owner == &owner && (any || (call.method != nullptr && call.method == method));
  });
}

void Engine::runDelayedCalls() {
  const std::size_t count = delayedCalls_.size();
  const double now = time_.time() + 1e-9;
  for (std::size_t i = 0; i < count; ++i) {
    if (delayedCalls_[i].cancelled || delayedCalls_[i].due > now) continue;
    Component* owner = delayedCalls_[i].owner;
    const Component::Method method = delayedCalls_[i].method;
    if (delayedCalls_[i].interval > 0.0f) {
      // Counted from the due time and not from now, so late frames do not add up: due at 2.0 with
      // interval 0.5 and run at 2.03, the next is due at 2.5. After a long frame the missed calls
      // catch up one per frame.
      delayedCalls_[i].due += delayedCalls_[i].interval;
    } else {
      // Cancelled before it runs, so that isInvoking is already false inside the call and the
      // operation can schedule itself again.
      delayedCalls_[i].cancelled = true;
    }
    // The call may schedule more (the vector may grow), so nothing refers into it across the call.
    if (method != nullptr) {
      (owner->*method)();
    } else {
      // Run from a local, since the entry may move while the function executes. A repeating entry
      // needs its function again and is copied; a single one can give it away.
      std::function<void()> call =
          delayedCalls_[i].interval > 0.0f ? delayedCalls_[i].call : std::move(delayedCalls_[i].call);
      call();
    }
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.cancelled; });
}

std::size_t Engine::pendingDelayedCallCount() const {
  // Cancelled entries stay in the list until runDelayedCalls removes them, so the list's size
  // would count too many.
  return static_cast<std::size_t>(
      std::count_if(delayedCalls_.begin(), delayedCalls_.end(), [](const DelayedCall& c) { return !c.cancelled; }));
}

// ---- searches

GameObject* Engine::find(std::string_view nameOrPath, bool includeInactive) const {
  // The active scene goes first, so its object hides one of the same name in the persistent scene.
  if (GameObject* found = scenes_.activeScene().find(nameOrPath, includeInactive)) return found;
  return scenes_.persistentScene().find(nameOrPath, includeInactive);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  if (GameObject* found = scenes_.activeScene().findWithTag(tag)) return found;
  return scenes_.persistentScene().findWithTag(tag);
}

std::vector<GameObject*> Engine::findObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  scenes_.activeScene().findObjectsWithTag(tag, found);
  scenes_.persistentScene().findObjectsWithTag(tag, found);
  return found;
}

}  // namespace bl
