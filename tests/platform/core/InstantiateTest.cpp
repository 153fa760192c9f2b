/*
 * Checks what engine.instantiate() copies from an object tree, where it places the copy and in
 * which order the copy's hooks run. Each test first calls buildTemplate(), which loads an inactive
 * three-level tree and empties the log, so later log entries come from the copying. The Counter
 * component carries the evidence: its value and handle show what was cloned, its log shows hook
 * order, and its update count shows whether an object is awake.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

using ::testing::ElementsAre;

// A copyable component with a value, a handle field and its hooks written to a shared log.
class Counter : public Component {
 public:
  // The log is held by reference and shared with clones, so it has to outlive each Counter that
  // may still run a hook.
  Counter(std::vector<std::string>& log, int value) : value(value), log_(log) {}
  int value;
  int updates = 0;
  Handle<GameObject> target;

  // Carries over the value and the handle but not the update count, so a clone starts again from 0
  // and its count tells the frames it lived through itself.
  std::unique_ptr<Component> clone() const override {
    auto copy = std::make_unique<Counter>(log_, value);
    copy->target = target;
    return copy;
  }
  // Reads the owner's name, so a clone must already be attached to its new object when its hooks
  // run.
  void onCreate() override { log_.push_back(gameObject().name() + ":create"); }
  void onEnable() override { log_.push_back(gameObject().name() + ":enable"); }
  void onUpdate() override { ++updates; }

 private:
  std::vector<std::string>& log_;
};

class InstantiateTest : public test::EngineFixture {
 protected:
  std::vector<std::string> log;
  GameObject* original = nullptr;
  GameObject* child = nullptr;
  GameObject* other = nullptr;

  // An inactive template "fx" with a child "spark" (its own pose, inactive grandchild "ember") and a target outside.
  void buildTemplate() {
    // The raw pointers set here belong to the scene and stay usable until the object they name is
    // destroyed.
    loadScene("S", [&](Scene& s) {
      other = &s.createObject("other");
      original = &s.createObject("fx");
      original->setTag("effect");
      original->transform().setLocalScale(glm::vec3(2.0f));
      original->addComponent<Counter>(log, 7).target = other;
      child = &s.createObject("spark", &original->transform());
      child->transform().setLocalPosition({0.0f, 1.0f, 0.0f});
      child->addComponent<Counter>(log, 3);
      GameObject& ember = s.createObject("ember", &child->transform());
      // Inactive in its own right, so it stays asleep even when the objects above it are active.
      ember.setActive(false);
      ember.addComponent<Counter>(log, 1);
      // Done while the scene is still being built, so the template does not wake up and its
      // Counters stay at 0 updates.
      original->setActive(false);
    });
    log.clear();
  }
};

TEST_F(InstantiateTest, CopyHasTheTreeComponentsAndPoseAndCreatesAllBeforeEnabling) {
  buildTemplate();
  const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  GameObject& copy = engine.instantiate(*original, {.position = {10.0f, 0.0f, 5.0f}, .rotation = turn});

  EXPECT_THAT(log, ElementsAre("fx:create", "spark:create", "fx:enable", "spark:enable"))
      << "the inactive grandchild waits, like the original's";
  EXPECT_NE(&copy, original);
  EXPECT_EQ(copy.name(), "fx");
  EXPECT_EQ(copy.tag(), "effect");
  EXPECT_TRUE(copy.activeInHierarchy()) << "copies of an inactive template are active";
  EXPECT_FALSE(original->activeSelf());
  EXPECT_EQ(copy.transform().parent(), nullptr);
  EXPECT_NEAR(glm::distance(copy.transform().position(), glm::vec3(10.0f, 0.0f, 5.0f)), 0.0f, 1e-5f);
  // The placement gives position and rotation but no scale, so the template's own scale of 2 has
  // to survive.
  EXPECT_NEAR(glm::distance(copy.transform().lossyScale(), glm::vec3(2.0f)), 0.0f, 1e-5f);

  ASSERT_EQ(copy.transform().childCount(), 1u);
  GameObject& spark = copy.transform().child(0).gameObject();
  EXPECT_EQ(spark.name(), "spark");
  // The local position (0, 1, 0) doubles to (0, 2, 0) under the scale of 2, does not move under a
  // turn about the y axis, and lands on (10, 2, 5) once the copy's position is added.
  EXPECT_NEAR(glm::distance(spark.transform().position(), glm::vec3(10.0f, 2.0f, 5.0f)), 0.0f, 1e-5f)
      << "local pose under the scaled, turned copy";
  ASSERT_EQ(spark.transform().childCount(), 1u);
  GameObject& ember = spark.transform().child(0).gameObject();
  EXPECT_FALSE(ember.activeSelf());

  ASSERT_NE(copy.getComponent<Counter>(), nullptr);
  EXPECT_EQ(copy.getComponent<Counter>()->value, 7);
  // The target lies outside the copied tree, so the copy must point at the very same object and
  // not at a duplicate.
  EXPECT_EQ(copy.getComponent<Counter>()->target.get(), other) << "handles keep pointing at their targets";
  EXPECT_EQ(spark.getComponent<Counter>()->value, 3);
  EXPECT_EQ(ember.getComponent<Counter>()->value, 1);
}

TEST_F(InstantiateTest, CopiesAreIndependentAndHandlesToTheOriginalStayValid) {
  buildTemplate();
  // Taken before copying, to show that making copies neither replaces nor moves the original or
  // its component.
  Handle<GameObject> originalHandle = original;
  Handle<Counter> originalCounter = original->getComponent<Counter>();
  GameObject& first = engine.instantiate(*original, {.parent = &other->transform()});
  GameObject& second = engine.instantiate(*original);

  EXPECT_EQ(originalHandle.get(), original);
  EXPECT_EQ(originalCounter.get(), original->getComponent<Counter>());
  EXPECT_EQ(first.transform().parent(), &other->transform());
  EXPECT_NE(&first, &second);
  EXPECT_NE(first.getComponent<Counter>(), originalCounter.get());

  // Changes a field, a name and a child's active flag on the first copy; the original and the
  // second copy are then checked for leaks through shared state.
  first.getComponent<Counter>()->value = 100;
  first.setName("changed");
  first.transform().child(0).gameObject().setActive(false);
  EXPECT_EQ(originalCounter->value, 7);
  EXPECT_EQ(second.getComponent<Counter>()->value, 7);
  EXPECT_EQ(original->name(), "fx");
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(second.transform().child(0).gameObject().activeSelf());

  runFrames(3);
  // The count matches the frames exactly: an object copied between frames is already updated in
  // the next one.
  EXPECT_EQ(first.getComponent<Counter>()->updates, 3);
  EXPECT_EQ(originalCounter->updates, 0) << "the inactive original is not woken";
}

TEST_F(InstantiateTest, DestroyingTheOriginalLeavesCopiesAlone) {
  buildTemplate();
  // Unlike the tests above, this one copies an original that is awake.
  original->setActive(true);
  Handle<GameObject> copy = engine.instantiate(*original, {.position = {1.0f, 2.0f, 3.0f}});
  Handle<GameObject> copyChild = &copy->transform().child(0).gameObject();
  Handle<Counter> copyCounter = copy->getComponent<Counter>();
  Handle<GameObject> originalHandle = original;

  // The original goes at the end of the next frame, so the second frame runs without it. The copy
  // must be updated in both, hence the count of 2 below.
  engine.destroy(*original);
  runFrames(2);

  EXPECT_FALSE(originalHandle.valid());
  ASSERT_TRUE(copy.valid());
  ASSERT_TRUE(copyChild.valid());
  ASSERT_TRUE(copyCounter.valid());
  EXPECT_EQ(copyCounter->updates, 2);
  EXPECT_EQ(copyChild->transform().parent(), &copy->transform());

  // A copy of a copy is as good as one of the original.
  GameObject& again = engine.instantiate(*copy);
  EXPECT_EQ(again.getComponent<Counter>()->value, 7);
}

}  // namespace
}  // namespace bl
