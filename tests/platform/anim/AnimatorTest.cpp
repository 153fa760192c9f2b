/*
 * Runs small state machines on an Animator and checks which state each layer is in after a given
 * number of frames. slideIn() builds the controller that the fixture installs before each test;
 * some tests replace it with their own. Setting a parameter changes no state by itself: the
 * transition is taken when the next frame runs, which is why the tests call runFrames(1) between
 * setBool() and the check. Setting a controller, in contrast, reports at once through its Status
 * whether the description holds together.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

// A menu button whose animator waits for "start", slides in over one second, then rests in "End".
std::shared_ptr<const AnimatorController> slideIn() {
  auto clip = std::make_shared<AnimationClip>("In", 1.0f);
  // The empty path addresses the animator's own object, not a child.
  clip->position("", {{0.0f, {-100, 0, 0}}, {1.0f, {0, 0, 0}}});
  // Idle and End have no clip, so the button keeps the pose it has while in them. The way from
  // Idle to In needs "start"; the way from In to End has no condition and depends only on the exit
  // time.
  return std::make_shared<const AnimatorController>(AnimatorController{
      .parameters = {{.name = "start"}},
      .layers = {{.name = "Base",
                  .defaultState = "Idle",
                  .states = {{.name = "Idle"}, {.name = "In", .clip = clip}, {.name = "End"}},
                  .transitions = {{.from = "Idle", .to = "In", .conditions = {{.parameter = "start"}}},
                                  {.from = "In", .to = "End", .exitTime = 1.0f}}}}});
}

class AnimatorTest : public test::EngineFixture {
 protected:
  GameObject* button = nullptr;
  Animator* animator = nullptr;

  void SetUp() override {
    loadScene("Menu", [this](Scene& s) {
      button = &s.createObject("PlayButton");
      animator = &button->addComponent<Animator>();
    });
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without its
    // controller.
    ASSERT_TRUE(animator->setController(slideIn()).ok());
  }
  float x() const { return button->transform().localPosition().x; }
};

TEST_F(AnimatorTest, AnAnimatorReachesAStateOnAParameter) {
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // Time alone must not leave Idle, because its only transition has a condition.
  runFor(2.0);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->setBool("start", true);
  EXPECT_TRUE(animator->getBool("start"));
  runFrames(1);
  EXPECT_EQ(animator->currentStateName(), "In");
  EXPECT_EQ(x(), -100.0f);  // the new state's pose applies at once
  // Halfway through the slide x is -50. The tolerance of 2 allows for one frame, which moves the
  // button 100 / 60 = 1.67 units.
  runFor(0.5);
  EXPECT_NEAR(x(), -50.0f, 2.0f);
}

TEST_F(AnimatorTest, AnExitTimeTransitionWaitsForTheClipsEnd) {
  animator->setBool("start", true);
  // This frame only enters "In" at its first pose; the clip's time starts to run with the next
  // one.
  runFrames(1);
  // 59 of the clip's 60 frames: just short of the exit time.
  runFrames(59);
  EXPECT_TRUE(animator->isInState("In"));
  // Two frames cross the end and leave room for rounding in the summed frame times.
  runFrames(2);
  EXPECT_TRUE(animator->isInState("End"));
  EXPECT_EQ(x(), 0.0f);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndStartsFromItsDefaultStateWhenEnabled) {
  animator->setEnabled(false);
  animator->setBool("start", true);  // parameters can be set while disabled
  runFor(3.0);
  EXPECT_TRUE(animator->isInState("Idle"));
  animator->setEnabled(true);
  // The value set while disabled was kept, so the first enabled frame already takes the
  // transition.
  runFrames(1);
  EXPECT_TRUE(animator->isInState("In"));
  runFor(1.1);
  EXPECT_TRUE(animator->isInState("End"));

  // Reactivating the object starts over; "start" is still set, so the button slides in again.
  button->setActive(false);
  // Reactivation goes back to the default state at once, before a frame runs, but leaves the
  // parameters as they were.
  button->setActive(true);
  EXPECT_TRUE(animator->isInState("Idle"));
  runFrames(1);
  EXPECT_TRUE(animator->isInState("In"));
}

TEST_F(AnimatorTest, TransitionsTestEveryConditionAndAnyStateTransitionsDoNotReenter) {
  // The side menu: "IsInAnim" and "IsOutAnim" move it between In and Out from any state.
  auto menu = std::make_shared<const AnimatorController>(AnimatorController{
      .parameters = {{.name = "IsInAnim"}, {.name = "IsOutAnim"}},
      .layers = {{.name = "Base",
                  .defaultState = "Hidden",
                  .states = {{.name = "Hidden"}, {.name = "In"}, {.name = "Out"}},
                  .transitions = {{.to = "In", .conditions = {{"IsInAnim", true}, {"IsOutAnim", false}}},
                                  {.to = "Out", .conditions = {{"IsInAnim", false}, {"IsOutAnim", true}}}}}}});
  ASSERT_TRUE(animator->setController(menu).ok());
  // With both set neither transition applies, since each one requires the other parameter to be
  // false.
  animator->setBool("IsInAnim", true);
  animator->setBool("IsOutAnim", true);
  runFrames(2);
  EXPECT_TRUE(animator->isInState("Hidden"));
  animator->setBool("IsOutAnim", false);
  // The first frame enters "In". On the second its conditions still hold, and entering again would
  // reset the time, so the check for a time above 0 shows that it did not.
  runFrames(2);
  EXPECT_TRUE(animator->isInState("In"));
  EXPECT_GT(animator->normalizedTime(), 0.0f);
  animator->setBool("IsInAnim", false);
  animator->setBool("IsOutAnim", true);
  // "Out" is reached straight from "In", although no transition names "In" as its start.
  runFrames(1);
  EXPECT_TRUE(animator->isInState("Out"));
}

TEST_F(AnimatorTest, LayersKeepTheirOwnStates) {
  auto twoLayers = std::make_shared<const AnimatorController>(AnimatorController{
      .parameters = {{.name = "lights"}},
      .layers = {{.name = "Body", .defaultState = "Idle", .states = {{.name = "Idle"}}},
                 {.name = "Lamps",
                  .defaultState = "Off",
                  .states = {{.name = "Off"}, {.name = "On"}},
                  .transitions = {{.from = "Off", .to = "On", .conditions = {{.parameter = "lights"}}}}}}});
  ASSERT_TRUE(animator->setController(twoLayers).ok());
  animator->setBool("lights", true);
  runFrames(1);
  EXPECT_EQ(animator->layerCount(), 2u);
  // The parameters are shared by both layers, but only "Lamps" has a transition that reads
  // "lights".
  EXPECT_EQ(animator->currentStateName(0), "Idle");
  EXPECT_EQ(animator->currentStateName(1), "On");
  // An index past the last layer gives an empty name.
  EXPECT_EQ(animator->currentStateName(2), "");
}

TEST_F(AnimatorTest, EventsOfAStatesClipRelayToTheNextElement) {
  // The intro chain: when this button's slide ends, its event starts the next button's animation.
  GameObject& next = engine.createObject("RateButton");
  Animator& nextAnimator = next.addComponent<Animator>();
  ASSERT_TRUE(nextAnimator.setController(slideIn()).ok());
  int fired = 0;
  auto clip = std::make_shared<AnimationClip>("In", 0.5f);
  // The callback holds references to locals of this test, so it may run only while the test does.
  // It fires at the clip's very end, and once, because the clip does not loop.
  clip->event(0.5f, [&](GameObject& animated) {
    ++fired;
    EXPECT_EQ(animated.name(), "PlayButton");
    nextAnimator.setBool("start", true);
  });
  ASSERT_TRUE(animator
                  ->setController(std::make_shared<const AnimatorController>(AnimatorController{
                      .parameters = {{.name = "start", .defaultValue = true}},
                      .layers = {{.name = "Base", .defaultState = "In", .states = {{.name = "In", .clip = clip}}}}}))
                  .ok());
  // The event comes at about 0.5 s, so the next button is then halfway through its one-second
  // slide and still in "In".
  runFor(1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(nextAnimator.isInState("In"));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
  animator->setBool("strat", true);
  // Setting an unknown name must not create the parameter, so it still reads false.
  EXPECT_FALSE(animator->getBool("strat"));
  animator->play("Nowhere");
  runFrames(1);
  EXPECT_TRUE(animator->isInState("Idle"));
  // play() enters a known state directly, with no transition and no frame in between.
  animator->play("End");
  EXPECT_TRUE(animator->isInState("End"));
}

TEST_F(AnimatorTest, ABrokenControllerIsRefusedWithTheLayerAndTheName) {
  struct Case {
    AnimatorController controller;
    const char* message;
  };
  // Each controller has one broken reference: the default state, the target of a transition, and
  // the parameter of a condition. The last differs from the declared name only in its capital
  // letter, so names are compared with case.
  const Case cases[] = {
      {{.layers = {{.name = "Base", .defaultState = "Idle", .states = {{.name = "Idel"}}}}},
       "layer 0 \"Base\": no default state named \"Idle\""},
      {{.layers = {{.name = "Base",
                    .defaultState = "Idle",
                    .states = {{.name = "Idle"}},
                    .transitions = {{.from = "Idle", .to = "End"}}}}},
       "no state \"End\""},
      {{.parameters = {{.name = "start"}},
        .layers = {{.name = "Base",
                    .defaultState = "Idle",
                    .states = {{.name = "Idle"}},
                    .transitions = {{.to = "Idle", .conditions = {{.parameter = "Start"}}}}}}},
       "no parameter \"Start\""},
  };
  for (const Case& c : cases) {
    const Status status = animator->setController(std::make_shared<const AnimatorController>(c.controller));
    // Stops here on success, because error() is read next.
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find(c.message), std::string::npos) << status.error();
    EXPECT_NE(status.error().find("PlayButton"), std::string::npos) << status.error();
  }
  EXPECT_TRUE(animator->isInState("Idle"));  // the working controller stays
}

}  // namespace
}  // namespace bl
