// The tween core without an engine: a float stepped by hand.

#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/TweenSystem.h"

namespace bl {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Members are initialised in order of declaration and tweens is built from random, so random has
  // to stay above it.
  Random random{1};
  TweenSystem tweens{random};
  float value = 0.0f;
  int completions = 0;

  // Tweens value from whatever it holds when the tween starts, without a target object. It is
  // linear and counts completions, so tests can predict each value; a later setEase on the
  // returned handle replaces the linear ease.
  Tween tweenValueTo(float end, float seconds) {
    Tween t = tweens.to<float>(
        nullptr, [this] { return value; }, [this](const float& v) { value = v; }, end, seconds);
    t.setEase(Ease::Linear).onComplete([this] { ++completions; });
    return t;
  }
  void step(double seconds, double dt = 0.05) {
    // Advances in steps of dt, with the same delta for both clocks. The 1e-9 keeps rounding in the
    // running sum from adding a step: half a second at 0.05 must be ten updates, not eleven.
    for (double done = 0.0; done < seconds - 1e-9; done += dt)
      tweens.update(static_cast<float>(dt), static_cast<float>(dt));
  }
};

TEST_F(TweenTest, PlaysFromTheCurrentValueToTheEndAndCompletesOnce) {
  value = 2.0f;
  Tween t = tweenValueTo(12.0f, 1.0f);
  EXPECT_EQ(value, 2.0f);  // nothing moves before the first update
  step(0.5);
  EXPECT_NEAR(value, 7.0f, 1e-4f);
  EXPECT_TRUE(t.isActive());
  step(0.5);
  EXPECT_EQ(value, 12.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.isActive());
  // Stepping on after the end checks that a finished tween neither completes again nor stays in
  // the system.
  step(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ALongFrameLandsExactlyOnTheEnd) {
  tweenValueTo(10.0f, 1.0f);
  // One update five times as long as the tween must be cut off at the end value, not carried on to
  // 50.
  tweens.update(5.0f, 5.0f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayHasPassed) {
  tweenValueTo(10.0f, 1.0f).setDelay(0.5f);
  step(0.25);
  EXPECT_EQ(value, 0.0f);
  value = 4.0f;  // something else moves the value during the delay
  step(0.25);
  EXPECT_EQ(value, 4.0f);
  step(0.5);
  // Half way from 4 to 10 is 7. Had the start been read at creation, when the value was 0, this
  // would be 5.
  EXPECT_NEAR(value, 7.0f, 1e-4f);
  step(0.5);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FromToStartsFromTheGivenValue) {
  // A value far from the range shows that it is not read: half way from 1 to 3 is 2.
  value = 100.0f;
  tweens
      .fromTo<float>(
          nullptr, [this](const float& v) { value = v; }, 1.0f, 3.0f, 1.0f)
      .setEase(Ease::Linear);
  step(0.5);
  EXPECT_NEAR(value, 2.0f, 1e-4f);
}

TEST_F(TweenTest, TheEaseShapesTheProgress) {
  tweenValueTo(1.0f, 1.0f).setEase(Ease::InQuad);
  step(0.5);
  EXPECT_NEAR(value, 0.25f, 1e-4f);
}

TEST_F(TweenTest, TheDefaultLoopTypeIsRestart) {
  tweenValueTo(10.0f, 1.0f).setLoops(2);
  step(1.25);
  // A quarter into the second pass gives 2.5; Yoyo would give 7.5 and Incremental 12.5.
  EXPECT_NEAR(value, 2.5f, 1e-4f);
}

TEST_F(TweenTest, LoopsOfEachTypeAndCount) {
  // A one-second linear tween from 0 to 10, sampled at set times.
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<double, float>> samples;  // (seconds since creation, value)
    double completesAt;                             // < 0: never
    float finalValue;
  };
  // A yoyo runs backwards on every second pass: at 1.25 s it is at 10 - 2.5 = 7.5, and an even
  // count ends on the start value. Incremental adds the finished passes: at 2.25 s that is 20 +
  // 2.5 = 22.5. The endless rows have no end, so their final value is not compared.
  const Case cases[] = {
      {"zero plays once", 0, LoopType::Restart, {{0.5, 5.0f}}, 1.0, 10.0f},
      {"one plays once", 1, LoopType::Restart, {{0.5, 5.0f}}, 1.0, 10.0f},
      {"restart", 3, LoopType::Restart, {{0.5, 5.0f}, {1.25, 2.5f}, {2.75, 7.5f}}, 3.0, 10.0f},
      {"yoyo goes back", 2, LoopType::Yoyo, {{0.5, 5.0f}, {1.25, 7.5f}, {1.75, 2.5f}}, 2.0, 0.0f},
      {"yoyo odd count ends at the end", 3, LoopType::Yoyo, {{2.25, 2.5f}}, 3.0, 10.0f},
      {"incremental continues", 3, LoopType::Incremental, {{0.5, 5.0f}, {1.5, 15.0f}, {2.25, 22.5f}}, 3.0, 30.0f},
      {"endless yoyo", -1, LoopType::Yoyo, {{10.25, 2.5f}, {11.25, 7.5f}, {100.5, 5.0f}}, -1.0, 0.0f},
      {"endless incremental", -1, LoopType::Incremental, {{4.5, 45.0f}}, -1.0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    completions = 0;
    // The endless rows leave a live tween behind, which would go on writing value during the next
    // case.
    tweens.killAll();
    Tween t = tweenValueTo(10.0f, 1.0f).setLoops(c.loops, c.type);
    double now = 0.0;
    for (const auto& [at, expected] : c.samples) {
      // Each sample is reached in a single update that may span many passes, such as 89.25 s
      // between the last two samples of the endless yoyo, so whole loops must be carried over
      // correctly.
      tweens.update(static_cast<float>(at - now), 0.0f);
      now = at;
      EXPECT_NEAR(value, expected, 1e-3f) << "at " << at;
      EXPECT_EQ(completions, 0) << "at " << at;
    }
    if (c.completesAt < 0.0) {
      tweens.update(500.0f, 0.0f);
      EXPECT_TRUE(t.isActive());
      EXPECT_EQ(completions, 0);
    } else {
      // Stops a hundredth of a second early, so that completion is shown to come at the stated
      // time and not before.
      tweens.update(static_cast<float>(c.completesAt - now - 0.01), 0.0f);
      EXPECT_EQ(completions, 0);
      tweens.update(0.01f, 0.0f);
      EXPECT_EQ(completions, 1);
      EXPECT_FLOAT_EQ(value, c.finalValue);
    }
  }
}

TEST_F(TweenTest, ScaledAndUnscaledTweensTakeTheirOwnDelta) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  tweens
      .to<float>(
          nullptr, [&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 1.0f)
      .setEase(Ease::Linear);
  tweens
      .to<float>(
          nullptr, [&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.0f, 1.0f)
      .setEase(Ease::Linear)
      .setUpdate(UpdateMode::Unscaled);
  // The first argument is the scaled delta and the second the unscaled one; different values show
  // which one each tween took.
  tweens.update(0.1f, 0.5f);
  EXPECT_NEAR(scaled, 0.1f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
  Tween stopped = tweenValueTo(10.0f, 1.0f);
  step(0.5);
  stopped.kill();
  step(1.0);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(stopped.isActive());
  stopped.kill();  // a dead reference is harmless
  stopped.setEase(Ease::OutBack).setDelay(3.0f);

  // This tween starts from the 5 that the stopped one left behind. The count was still 0, so the 1
  // below comes from kill(true).
  Tween finished = tweenValueTo(20.0f, 1.0f);
  step(0.5);
  finished.kill(true);
  EXPECT_EQ(value, 20.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ACompletionCallbackMayStartTheNextTween) {
  float second = 0.0f;
  // The new tween is added while the system is in the middle of its update, so the update must
  // cope with tweens being created under it.
  tweenValueTo(1.0f, 0.5f).onComplete([&] {
    tweens
        .to<float>(
            nullptr, [&] { return second; }, [&](const float& v) { second = v; }, 1.0f, 0.5f)
        .setEase(Ease::Linear);
  });
  step(0.5);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(second, 0.0f);  // it starts at the next update
  step(0.25);
  EXPECT_NEAR(second, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RelativeTweensAddUpWhenTheyOverlap) {
  tweens
      .by<float>(
          nullptr, [this](const float& d) { value += d; }, -30.0f, 1.0f)
      .setEase(Ease::OutExpo);
  step(0.5);
  tweens
      .by<float>(
          nullptr, [this](const float& d) { value += d; }, -10.0f, 1.0f)
      .setEase(Ease::OutExpo);
  step(2.0);
  EXPECT_NEAR(value, -40.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeLoopsRestartGoBackOrContinue) {
  struct Case {
    LoopType type;
    float expected;
  };
  // Two passes of 5 add up by loop type. Restart takes the first 5 back before it plays again,
  // Yoyo returns to 0 on its second pass, and Incremental goes on to 10.
  for (const Case& c :
       {Case{LoopType::Restart, 5.0f}, Case{LoopType::Yoyo, 0.0f}, Case{LoopType::Incremental, 10.0f}}) {
    value = 0.0f;
    tweens
        .by<float>(
            nullptr, [this](const float& d) { value += d; }, 5.0f, 1.0f)
        .setEase(Ease::Linear)
        .setLoops(2, c.type);
    step(2.0);
    EXPECT_NEAR(value, c.expected, 1e-4f) << static_cast<int>(c.type);
  }
}

TEST_F(TweenTest, ColoursTweenEveryChannel) {
  glm::vec4 colour{1.0f, 0.0f, 0.0f, 1.0f};
  tweens
      .to<glm::vec4>(
          nullptr, [&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(0.0f, 1.0f, 0.0f, 0.0f),
          1.0f)
      .setEase(Ease::Linear);
  step(0.5);
  EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
  EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace bl
