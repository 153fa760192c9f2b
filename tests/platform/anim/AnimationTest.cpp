/*
 * Plays clips on a small object hierarchy and checks the pose, the clip time and the fired events
 * after a known amount of simulated time. The fixture's scene has an Animation on the passenger,
 * and its clips address the children by path from there. Tests take the shared two-second walk
 * clip or add their own, call play(), advance the engine with runFor() or runFrames() and then
 * read the transforms. Frames last 1/60 s, so expected poses follow from the key values by linear
 * interpolation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

// A passenger with a body and a hat; the clip walks the body 4 units forward in 2 seconds.
class AnimationTest : public test::EngineFixture {
 protected:
  // The scene owns these objects; the fixture only keeps pointers to them for the tests.
  GameObject* passenger = nullptr;
  GameObject* body = nullptr;
  GameObject* hat = nullptr;
  Animation* animation = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    loadScene("Anim", [this](Scene& s) {
      passenger = &s.createObject("Passenger");
      body = &s.createObject("Body", &passenger->transform());
      hat = &s.createObject("Hat", &body->transform());
      animation = &passenger->addComponent<Animation>();
    });
    AnimationClip walk("Take 001", 2.0f);
    // Two keys give a constant 2 units per second, so z is twice the clip time: 1 s gives 2, and
    // 1.5 s gives 3.
    walk.position("Body", {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, 4}}});
    animation->addClip(std::move(walk));
  }
  glm::vec3 bodyAt() const { return body->transform().localPosition(); }
  // state() returns null for an unknown name, so this works only while a clip named "Take 001" is
  // present.
  AnimationState& walk() { return *animation->state("Take 001"); }
};

TEST_F(AnimationTest, AClipPlaysToItsLengthAndStopsOnItsLastPose) {
  EXPECT_FLOAT_EQ(walk().length(), 2.0f);
  EXPECT_TRUE(animation->play("Take 001"));
  runFor(1.0);
  EXPECT_NEAR(bodyAt().z, 2.0f, 1e-3f);
  EXPECT_TRUE(animation->isPlaying("Take 001"));
  // Together 2.05 s have run; the extra 0.05 s puts the last frame surely past the clip's end.
  runFor(1.05);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(bodyAt(), glm::vec3(0, 0, 4));
  // A clip that ends by itself keeps its end time, unlike stop(), which sets the time back to 0.
  EXPECT_FLOAT_EQ(walk().time(), 2.0f);
}

TEST_F(AnimationTest, AClipPlayedBackwardsEndsAtTimeZero) {
  walk().setSpeed(-1.0f);
  // A backward play needs the time at the clip's end, otherwise it would have nothing left to run
  // through.
  walk().setTime(walk().length());
  ASSERT_TRUE(animation->play("Take 001"));
  EXPECT_EQ(bodyAt(), glm::vec3(0, 0, 4));  // the start of a backward play is the clip's end
  // From 2.0 s back to 1.5 s, where the walk is at z = 3.
  runFor(0.5);
  EXPECT_NEAR(bodyAt().z, 3.0f, 1e-3f);
  runFor(1.6);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(walk().time(), 0.0f);
  EXPECT_EQ(bodyAt(), glm::vec3(0, 0, 0));
}

TEST_F(AnimationTest, PlayRestartsAPlayingClipAndStopKeepsThePose) {
  animation->play("Take 001");
  runFor(1.5);
  animation->play("Take 001");
  // No frame has run since play(), so the restart itself must have applied the first pose.
  EXPECT_EQ(bodyAt(), glm::vec3(0, 0, 0));
  // Half a second after the restart z is 1. Without the restart the clip would have reached its
  // end at 4.
  runFor(0.5);
  animation->stop();
  const glm::vec3 stoppedAt = bodyAt();
  EXPECT_NEAR(stoppedAt.z, 1.0f, 1e-3f);
  runFor(1.0);
  EXPECT_EQ(bodyAt(), stoppedAt);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(walk().time(), 0.0f);
}

TEST_F(AnimationTest, ASpeedOfTwoHalvesThePlayingTime) {
  walk().setSpeed(2.0f);
  animation->play();  // the default clip
  // Two seconds at double speed take one second, plus a margin of about one frame.
  runFor(1.02);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(bodyAt(), glm::vec3(0, 0, 4));
}

TEST_F(AnimationTest, UnknownClipsAreRefusedAndNothingPlays) {
  EXPECT_FALSE(animation->play("death"));
  EXPECT_EQ(animation->state("death"), nullptr);
  EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, LoopingClipsWrapAndKeepPlaying) {
  AnimationClip loop("walk", 1.0f, WrapMode::Loop);
  loop.position("Body", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 1}}});
  animation->addClip(std::move(loop));
  animation->play("walk");
  // The position uses the wrapped time, 2.25 - 2 = 0.25, while normalizedTime() keeps counting
  // whole cycles and gives 2.25.
  runFrames(135);  // 2.25 s
  EXPECT_TRUE(animation->isPlaying("walk"));
  EXPECT_NEAR(bodyAt().z, 0.25f, 1e-3f);
  EXPECT_NEAR(animation->state("walk")->normalizedTime(), 2.25f, 1e-3f);
}

TEST_F(AnimationTest, TracksRotateScaleAndActivateChildrenByPath) {
  AnimationClip clip("OpenRod", 2.0f);
  clip.rotationEuler("Body", {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, 90}}})
      .scale("Body/Hat", {{0.0f, glm::vec3(1.0f)}, {2.0f, glm::vec3(3.0f)}})
      .activation("Body/Hat", {{0.0f, true}, {0.5f, false}, {1.5f, true}})
      .position("Body/Missing", {{0.0f, {1, 1, 1}}});
  animation->addClip(std::move(clip));
  animation->play("OpenRod");  // the missing path is logged; the other tracks play
  // At 0.5 s the rotation is a quarter of the way, 90 * 0.25 = 22.5, and the activation key has
  // just switched the hat off.
  runFrames(30);
  EXPECT_FALSE(hat->activeSelf());
  EXPECT_NEAR(body->transform().localEulerAngles().z, 22.5f, 1e-2f);
  // At 1.5 s the hat is on again and its scale is 1 + 2 * 0.75 = 2.5. The scale track went on
  // while the hat was inactive.
  runFrames(60);
  EXPECT_TRUE(hat->activeSelf());
  EXPECT_NEAR(hat->transform().localScale().x, 2.5f, 1e-3f);
  // That makes 121 frames, one more than the clip's two seconds.
  runFrames(31);
  EXPECT_NEAR(body->transform().localEulerAngles().z, 90.0f, 1e-2f);
}

TEST_F(AnimationTest, EventsFireOnceWhenReachedInEitherDirection) {
  AnimationClip clip("events", 1.0f);
  // An event at time 0 has no earlier time to be crossed from, yet it must fire when the clip
  // starts.
  clip.event(0.0f, [this](GameObject&) { events.push_back("start"); })
      .event(0.5f, [this](GameObject& o) { events.push_back("middle:" + o.name()); })
      .event(1.0f, [this](GameObject&) { events.push_back("end"); });
  animation->addClip(std::move(clip));
  animation->play("events");
  runFor(1.5);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "middle:Passenger", "end"}));

  events.clear();
  // Played backwards the clip begins at its end, so the event at 1.0 comes first and the one at 0
  // last.
  animation->state("events")->setSpeed(-1.0f);
  animation->play("events");
  runFor(1.5);
  EXPECT_EQ(events, (std::vector<std::string>{"end", "middle:Passenger", "start"}));
}

TEST_F(AnimationTest, LoopEventsFireEveryCycleAndAnEventThatStopsEndsPlayback) {
  AnimationClip clip("blink", 0.5f, WrapMode::Loop);
  clip.event(0.25f, [this](GameObject&) {
    events.push_back("blink");
    if (events.size() == 3) animation->stop();
  });
  animation->addClip(std::move(clip));
  animation->play("blink");
  // The event is due at 0.25 s and 0.75 s, so two have fired after one second. The third, at 1.25
  // s, stops the clip from inside its own callback.
  runFor(1.0);
  EXPECT_EQ(events.size(), 2u);
  runFor(2.0);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, AnEventMayReplaceThePlayingClip) {
  // The replaced clip (and the event being run) would be freed under the loop without the component holding it.
  auto first = std::make_shared<AnimationClip>("swap", 1.0f);
  // The event adds a clip under the name of the one being played and starts it. Playback of the
  // old clip must end there, so its event at 0.6 s never runs.
  first->event(0.5f, [this](GameObject&) {
    AnimationClip replacement("swap", 1.0f);
    replacement.position("Body", {{0.0f, {0, 7, 0}}});
    animation->addClip(std::move(replacement));
    animation->play("swap");
  });
  first->event(0.6f, [this](GameObject&) { events.push_back("stale"); });
  // Moving the pointer gives up the test's own reference, so the test does not keep the old clip
  // alive by accident.
  animation->addClip(std::shared_ptr<const AnimationClip>(std::move(first)));
  animation->play("swap");
  runFor(1.5);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(bodyAt(), glm::vec3(0, 7, 0));
}

TEST_F(AnimationTest, ADeactivatedObjectPausesItsAnimation) {
  animation->play("Take 001");
  runFor(0.5);
  passenger->setActive(false);
  // This second must not count: z stays at the 1 it had after half a second, and the next half
  // second brings it to 2.
  runFor(1.0);
  passenger->setActive(true);
  EXPECT_NEAR(bodyAt().z, 1.0f, 1e-3f);
  runFor(0.5);
  EXPECT_NEAR(bodyAt().z, 2.0f, 1e-2f);
}

}  // namespace
}  // namespace bl
