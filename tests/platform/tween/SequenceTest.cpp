/*
 * The tests build sequences from the fixture's tweens, run engine frames and compare the order of
 * completions, the positions and the total duration. Members are appended one after the other,
 * joined to the last one or separated by intervals, and the sequence then drives them on one
 * timeline. Other cases cover how a sequence ends: by playing out, by having nothing to play, or
 * by losing the target of a member.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "tests/platform/tween/TweenFixture.h"

namespace bl {
namespace {

using test::kFrameSeconds;
using test::TweenFixture;

class SequenceTest : public TweenFixture {
 protected:
  std::vector<std::string> log;
  // Each completion adds the name to log, so the log shows the order in which members finished.
  // The ease is linear so that positions part way through can be worked out by hand. The name is
  // captured by value because the callback outlives this call.
  Tween logged(Tween tween, std::string name) {
    return tween.setEase(Ease::Linear).onComplete([this, name] { log.push_back(name); });
  }
  // Frames until the given second of the timeline, counted from the first update.
  static int framesUntil(double seconds) { return static_cast<int>(seconds / kFrameSeconds - 1e-3) + 1; }
};

TEST_F(SequenceTest, ThreeTweensWithDelaysEndAtTheSummedTime) {
  // (delay 0.5 + 1) + (delay 0.25 + 2) + (delay 1 + 0.5) = 5.25 seconds.
  Sequence s = tweens.sequence();
  s.append(logged(tweens.moveLocal(a->transform(), {1, 0, 0}, 1.0f), "first").setDelay(0.5f));
  // End values are absolute, so the x of 1 is repeated to hold what the first tween reached while
  // y moves.
  s.append(logged(tweens.moveLocal(a->transform(), {1, 2, 0}, 2.0f), "second").setDelay(0.25f));
  s.append(logged(tweens.moveLocal(a->transform(), {1, 2, 3}, 0.5f), "third").setDelay(1.0f));
  bool done = false;
  s.onComplete([&] { done = true; });
  EXPECT_DOUBLE_EQ(s.durationSeconds(), 5.25);

  int frames = 0;
  // Takes a frame number counted from the start and runs only the difference, so the calls must
  // come in rising order.
  auto runToFrame = [&](int frame) {
    runFrames(frame - frames);
    frames = frame;
  };
  runToFrame(framesUntil(1.75) - 1);  // the second tween waits out its delay after the first
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 0, 0));
  // The second tween starts moving at 1.5 + 0.25 = 1.75 s and lasts 2 s, so at 2.75 s y is half
  // way from 0 to 2.
  runToFrame(framesUntil(2.75));
  EXPECT_NEAR(a->transform().localPosition().y, 1.0f, 0.02f);  // half way, from where the first one ended

  // Checking one frame before the end and then the end itself pins completion to a single frame.
  runToFrame(framesUntil(5.25) - 1);
  EXPECT_FALSE(done);
  runToFrame(framesUntil(5.25));
  EXPECT_TRUE(done);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, JoinRunsAlongsideTheLastAppendAndIntervalsWait) {
  Sequence s = tweens.sequence();
  s.append(logged(tweens.moveLocal(a->transform(), {4, 0, 0}, 1.0f), "move"));
  s.join(logged(tweens.scaleLocal(a->transform(), glm::vec3(3.0f), 0.5f), "scale"));
  s.appendInterval(0.5f);
  s.append(logged(tweens.moveLocal(b->transform(), {0, 9, 0}, 1.0f), "b"));
  // The joined scale starts with the move and is shorter, so it adds nothing: 1 + 0.5 + 1 = 2.5.
  EXPECT_DOUBLE_EQ(s.durationSeconds(), 2.5);

  // Just past the end of the scale at 0.5 s, while the move has covered a little over half of its
  // 4 units.
  runFor(0.52);
  EXPECT_EQ(log, std::vector<std::string>{"scale"});
  EXPECT_GT(a->transform().localPosition().x, 2.0f);
  runFor(0.9);  // 1.42 s: in the interval
  EXPECT_EQ(log, (std::vector<std::string>{"scale", "move"}));
  EXPECT_EQ(b->transform().localPosition(), glm::vec3(0.0f));
  runFor(1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"scale", "move", "b"}));
}

TEST_F(SequenceTest, WaypointsWithGrowingDelaysTakeTwelveSeconds) {
  // Three waypoints, a second per move and per turn, each pair delayed by one second per earlier waypoint.
  const glm::vec3 points[] = {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
  const float yaws[] = {90.0f, 180.0f, 270.0f};
  Sequence s = tweens.sequence();
  for (int i = 0; i < 3; ++i) {
    s.append(tweens.move(a->transform(), points[i], 1.0f).setDelay(static_cast<float>(i)));
    s.append(
        tweens.rotate(a->transform(), quatFromEulerDegrees({0, yaws[i], 0}), 1.0f).setDelay(static_cast<float>(i)));
  }
  // Each pair takes twice its delay plus one second: 2 + 4 + 6 = 12.
  EXPECT_DOUBLE_EQ(s.durationSeconds(), 12.0);
  runFor(12.02);
  EXPECT_FALSE(s.isActive());
  EXPECT_NEAR(glm::distance(a->transform().position(), points[2]), 0.0f, 1e-4f);
  // Yaw 0 faces +Z, so a yaw of 270 degrees faces -X.
  EXPECT_NEAR(a->transform().forward().x, -1.0f, 1e-4f);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesAtOnce) {
  bool done = false;
  tweens.sequence().onComplete([&] { done = true; });
  runFrames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(SequenceTest, KillingAMembersTargetKillsTheSequenceWithoutCompletion) {
  bool done = false;
  Sequence s = tweens.sequence();
  s.append(tweens.moveLocal(b->transform(), {1, 0, 0}, 0.5f));
  s.append(tweens.moveLocal(a->transform(), {1, 0, 0}, 0.5f));
  s.onComplete([&] { done = true; });
  runFor(0.25);
  // At 0.25 s the tween of b is playing and that of a still waits its turn, yet the waiting one is
  // found and counted.
  EXPECT_EQ(tweens.killTweensOf(*a), 1);
  runFor(1.0);
  EXPECT_FALSE(done);
  EXPECT_FALSE(s.isActive());
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(0.0f));
  // The tween of b was half done and stops with the sequence, although its own target was not the
  // one killed.
  EXPECT_LT(b->transform().localPosition().x, 1.0f);
}

TEST_F(SequenceTest, AMemberWhoseTargetIsDestroyedDropsOutAndTheRestPlays) {
  bool done = false;
  Sequence s = tweens.sequence();
  s.append(tweens.moveLocal(a->transform(), {1, 0, 0}, 0.5f));
  s.append(tweens.moveLocal(b->transform(), {0, 1, 0}, 0.5f));
  s.onComplete([&] { done = true; });
  // Destroying the target differs from killing its tweens: here the sequence goes on and still
  // completes.
  engine.destroy(*a);
  runFor(1.05);
  EXPECT_TRUE(done);
  EXPECT_EQ(b->transform().localPosition(), glm::vec3(0, 1, 0));
}

TEST_F(SequenceTest, UnscaledSequencesPlayWhileTheGameIsFrozen) {
  engine.time().setTimeScale(0.0f);
  Sequence s = tweens.sequence();
  s.append(tweens.moveLocal(a->transform(), {1, 0, 0}, 0.5f));
  // The mode is set on the sequence alone, and its member follows that clock although it was
  // created with the default one.
  s.setUpdate(UpdateMode::Unscaled);
  runFor(0.55);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 0, 0));
}

}  // namespace
}  // namespace bl
