/*
 * Pins down when component hooks run: on loading a scene, adding a component, switching objects or
 * components on and off, pausing and destroying. Most tests hand Recorder components the fixture's
 * log, cause one change, and compare the entries in exact order. Some hooks run at once inside the
 * call, while start, update, late and fixed wait for runFrames(), so where a test clears the log
 * decides what it proves. The last test covers lookups by name, path, tag and type.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/store/CountingAllocator.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

using test::Recorder;
using ::testing::ElementsAre;

class LifecycleTest : public test::EngineFixture {
 protected:
  // Shared by the recorders of a test, so entries from different objects fall into one sequence
  // and their relative order can be checked.
  std::vector<std::string> log;

  // Gives the position of the first match. An entry that is missing gives log.size(), not an
  // error.
  std::size_t indexOf(const std::string& entry) const {
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
  }
};

TEST_F(LifecycleTest, NewSceneCreatesEveryComponentBeforeAnyStarts) {
  // Hooks are held back while this callback builds the scene. Then the whole tree is created
  // before the first enable, so an enable hook can count on its neighbours having been created.
  loadScene("S", [&](Scene& s) {
    GameObject& a = s.createObject("a");
    a.addComponent<Recorder>(log, "a");
    GameObject& b = s.createObject("b", &a.transform());
    b.addComponent<Recorder>(log, "b");
  });
  EXPECT_THAT(log, ElementsAre("a:create", "b:create", "a:enable", "b:enable"));
  log.clear();
  runFrames(2);
  // One fixed step falls in the second frame (0.033 s >= 0.02 s); start precedes everything.
  EXPECT_THAT(log, ElementsAre("a:start", "b:start", "a:update", "b:update", "a:late", "b:late", "a:fixed", "b:fixed",
                               "a:update", "b:update", "a:late", "b:late"));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsBeforeItsFirstUpdate) {
  loadScene("S", [](Scene&) {});
  GameObject& o = engine.createObject("o");
  // With no scene being built, create and enable run inside addComponent() itself.
  o.addComponent<Recorder>(log, "o");
  EXPECT_THAT(log, ElementsAre("o:create", "o:enable"));
  runFrames(1);
  // Create and enable fill places 0 and 1. The first frame is shorter than a fixed step, so no
  // fixed entry comes between start and update.
  EXPECT_EQ(indexOf("o:start"), 2u);
  EXPECT_EQ(indexOf("o:update"), 3u);
}

TEST_F(LifecycleTest, DeferredHooksLetTheCallerWireFieldsFirst) {
  loadScene("S", [](Scene&) {});
  {
    // The hooks run when this object leaves its scope, so it needs a name: an unnamed temporary
    // would end on this line and hold nothing back.
    auto deferred = engine.deferHooks();
    engine.createObject("o").addComponent<Recorder>(log, "o");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_THAT(log, ElementsAre("o:create", "o:enable"));
}

TEST_F(LifecycleTest, ActivationPropagatesToChildrenAndRunsHooksAtOnce) {
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  loadScene("S", [&](Scene& s) {
    parent = &s.createObject("parent");
    child = &s.createObject("child", &parent->transform());
    child->addComponent<Recorder>(log, "child");
    parent->setActive(false);
  });
  EXPECT_TRUE(log.empty()) << "components under an inactive parent are not created";
  // activeSelf() is the object's own flag and ignores its parents; activeInHierarchy() also needs
  // the parents to be active.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  // The first activation brings the postponed create as well. Create happens once, so the later
  // activation through setParent() logs enable alone.
  parent->setActive(true);
  EXPECT_THAT(log, ElementsAre("child:create", "child:enable"));
  log.clear();
  parent->setActive(false);
  EXPECT_THAT(log, ElementsAre("child:disable"));
  EXPECT_FALSE(child->activeInHierarchy());
  log.clear();
  runFrames(3);
  EXPECT_TRUE(log.empty()) << "inactive components get no frame hooks";

  // Re-parenting under an active root activates the child.
  child->transform().setParent(nullptr);
  EXPECT_THAT(log, ElementsAre("child:enable"));
}

// Shows another object while it is enabled and hides it again: an activation nested in an activation.
class ShowsWhileEnabled : public Component {
 public:
  Handle<GameObject> shown;
  int enables = 0;
  void onEnable() override {
    ++enables;
    // The handle may be empty, as it is for the plain children in the test below. When set, this
    // call starts a second activation while the outer one is still going through its own list, so
    // the two must not share scratch space carelessly.
    if (shown) shown->setActive(true);
  }
  void onDisable() override {
    if (shown) shown->setActive(false);
  }
};

TEST_F(LifecycleTest, TogglingASubtreeAllocatesNothingOnceWarm) {
  loadScene("S", [](Scene&) {});
  GameObject& other = engine.createObject("other");
  auto& otherChild = engine.createObject("other child", &other.transform()).addComponent<ShowsWhileEnabled>();
  other.setActive(false);
  GameObject& root = engine.createObject("root");
  auto& top = root.addComponent<ShowsWhileEnabled>();
  // The component was already enabled by addComponent(), when the handle was still empty, so the
  // other object stays hidden until the root is next switched on.
  top.shown = other;
  for (int i = 0; i < 3; ++i) engine.createObject("child", &root.transform()).addComponent<ShowsWhileEnabled>();
  runFrames(1);
  root.setActive(false);
  root.setActive(true);  // warm: the scratch lists have grown
  // The warm cycle has already enabled the nested child, so the test compares a difference and not
  // the total.
  const int enablesBefore = otherChild.enables;
  // Created after the warm cycle, so the first growth of the lists is not held against the 50
  // cycles that follow.
  test::CountingAllocator counting;
  for (int i = 0; i < 50; ++i) {
    root.setActive(false);
    EXPECT_FALSE(other.activeSelf()) << "the nested deactivation ran";
    root.setActive(true);
    EXPECT_TRUE(otherChild.isActiveAndEnabled()) << "the nested activation ran";
  }
  EXPECT_EQ(counting.count(), 0u);
  EXPECT_EQ(otherChild.enables - enablesBefore, 50);
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
  Recorder* recorder = nullptr;
  loadScene("S", [&](Scene& s) {
    recorder = &s.createObject("o").addComponent<Recorder>(log, "o");
    // Disabling a component differs from deactivating its object: create still runs, and enable
    // and the frame hooks wait.
    recorder->setEnabled(false);
  });
  runFrames(2);
  EXPECT_THAT(log, ElementsAre("o:create"));
  recorder->setEnabled(true);
  // By this third frame 0.05 s have passed and one fixed step of 0.02 s has been used. The 0.03 s
  // left hold one more step, which is why a single fixed entry appears between start and update.
  runFrames(1);
  EXPECT_THAT(log, ElementsAre("o:create", "o:enable", "o:start", "o:fixed", "o:update", "o:late"));
}

TEST_F(LifecycleTest, PauseAndResumeReachLiveComponentsOncePerChange) {
  // Systems are told of each pause() call, even when the engine is already paused; this counter
  // shows the difference from components, which hear of changes.
  struct PauseCounter : EngineSystem {
    int pauses = 0;
    void onPause(Engine&) override { ++pauses; }
  } system;
  engine.addSystem(system);
  Recorder* leaving = nullptr;
  loadScene("S", [&](Scene& s) {
    GameObject& a = s.createObject("a");
    a.addComponent<Recorder>(log, "a");
    s.createObject("b", &a.transform()).addComponent<Recorder>(log, "b");
    // This one and the hidden one below must stay silent, the first because its component is
    // disabled, the second because its object is inactive.
    s.createObject("off").addComponent<Recorder>(log, "off").setEnabled(false);
    GameObject& hidden = s.createObject("hidden");
    hidden.addComponent<Recorder>(log, "hidden");
    hidden.setActive(false);
    leaving = &s.createObject("leaving").addComponent<Recorder>(log, "leaving");
  });
  GameObject& kept = engine.createObject("kept");
  kept.addComponent<Recorder>(log, "kept");
  // Takes the object out of the loaded scene's list, yet it must still hear the pause, after the
  // scene's objects.
  engine.dontDestroyOnLoad(kept);
  runFrames(1);
  engine.destroy(leaving->gameObject());  // requested, not yet carried out: it hears nothing more
  log.clear();

  engine.pause();
  engine.pause();  // focus lost, then minimised: the store commits twice, components hear it once
  EXPECT_TRUE(engine.paused());
  engine.resume();
  engine.resume();
  EXPECT_FALSE(engine.paused());
  EXPECT_EQ(system.pauses, 2);
  EXPECT_THAT(log, ElementsAre("a:pause", "b:pause", "kept:pause", "a:resume", "b:resume", "kept:resume"));
  // The system is a local variable while the engine belongs to the fixture, so it has to be
  // removed before it goes out of scope.
  engine.removeSystem(system);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNull) {
  class Destroyer : public Component {
   public:
    Handle<GameObject> victim;
    void onUpdate() override {
      if (victim) engine().destroy(*victim);
      // Read straight after the request in the same hook, so true means that destroy() did not
      // take effect at once.
      stillThere = victim.valid();
    }
    bool stillThere = false;
  };
  Handle<GameObject> victim;
  Handle<Recorder> victimRecorder;
  Handle<GameObject> grandchild;
  Destroyer* destroyer = nullptr;
  loadScene("S", [&](Scene& s) {
    destroyer = &s.createObject("destroyer").addComponent<Destroyer>();
    GameObject& v = s.createObject("victim");
    victimRecorder = &v.addComponent<Recorder>(log, "victim");
    grandchild = &s.createObject("grandchild", &v.transform());
    grandchild->addComponent<Recorder>(log, "grandchild");
    destroyer->victim = v;
    victim = v;
  });
  log.clear();
  // Starts come before the first update, so the victim and its grandchild are still started in the
  // frame that ends them. At the end of that frame the whole subtree is disabled before the first
  // destroy hook runs.
  runFrames(1);
  EXPECT_TRUE(destroyer->stillThere) << "a destroyed object lives until the end of the frame";
  EXPECT_FALSE(victim.valid());
  EXPECT_FALSE(victimRecorder.valid());
  EXPECT_FALSE(grandchild.valid()) << "children go with their parent";
  // The second argument includes inactive objects, so null here means gone and not merely hidden.
  EXPECT_EQ(engine.find("victim", true), nullptr);
  // The victim was after the destroyer, so it got no update in the frame it was destroyed.
  EXPECT_THAT(log, ElementsAre("victim:start", "grandchild:start", "victim:disable", "grandchild:disable",
                               "victim:destroy", "grandchild:destroy"));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Handle<Recorder> recorder;
  GameObject* object = nullptr;
  loadScene("S", [&](Scene& s) {
    object = &s.createObject("o");
    recorder = &object->addComponent<Recorder>(log, "o");
  });
  // Names the component and not its object, so the raw object pointer stays usable afterwards.
  engine.destroy(*recorder);
  runFrames(1);
  EXPECT_FALSE(recorder.valid());
  EXPECT_EQ(object->componentCount(), 0u);
  EXPECT_EQ(log.back(), "o:destroy");
}

TEST_F(LifecycleTest, FindsByNameTagAndType) {
  loadScene("S", [&](Scene& s) {
    GameObject& world = s.createObject("World");
    GameObject& lamp = s.createObject("Lamp", &world.transform());
    lamp.setTag("Light");
    lamp.addComponent<Recorder>(log, "lamp");
    GameObject& hidden = s.createObject("Hidden");
    hidden.setTag("Light");
    hidden.setActive(false);
  });
  EXPECT_NE(engine.find("Lamp"), nullptr);
  // A slash walks from parent to child; the plain name above finds the same nested object without
  // its path.
  EXPECT_NE(engine.find("World/Lamp"), nullptr);
  EXPECT_EQ(engine.find("Hidden"), nullptr);
  EXPECT_NE(engine.find("Hidden", true), nullptr);
  // Two objects carry this tag, but the hidden one is passed over, which leaves one.
  EXPECT_EQ(engine.findObjectsWithTag("Light").size(), 1u);
  EXPECT_EQ(engine.findWithTag("Light")->name(), "Lamp");
  ASSERT_NE(engine.findObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(&engine.findObjectOfType<Recorder>()->gameObject(), engine.find("Lamp"));
}

}  // namespace
}  // namespace bl
