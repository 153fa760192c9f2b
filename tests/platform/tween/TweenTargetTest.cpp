// Tweens inside the engine: time scale, bound targets, transform binders, relative moves and shakes.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "tests/platform/tween/TweenFixture.h"

namespace bl {
namespace {

using test::TweenFixture;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TweenTargetTest : public TweenFixture {};

TEST_F(TweenTargetTest, AtTimeScaleZeroAnUnscaledTweenCompletesWhileAScaledOneDoesNotMove) {
  engine.time().setTimeScale(0.0f);
  a->transform().setLocalPosition({1, 0, 0});
  bool unscaledDone = false;
  bool scaledDone = false;
  tweens.moveLocal(a->transform(), {5, 0, 0}, 1.0f).setUpdate(UpdateMode::Unscaled).onComplete([&] {
    unscaledDone = true;
  });
  tweens.scaleLocal(b->transform(), glm::vec3(3.0f), 1.0f).onComplete([&] { scaledDone = true; });

  // The extra 0.05 s is a margin of a few frames, so the check does not hang on rounding in the
  // last frame.
  runFor(1.05);
  EXPECT_TRUE(unscaledDone);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(5, 0, 0));
  EXPECT_FALSE(scaledDone);
  EXPECT_EQ(b->transform().localScale(), glm::vec3(1.0f));

  // The frozen tween has used up none of its second, so it needs the whole duration from here.
  engine.time().setTimeScale(1.0f);
  runFor(1.05);
  EXPECT_TRUE(scaledDone);
  EXPECT_EQ(b->transform().localScale(), glm::vec3(3.0f));
}

TEST_F(TweenTargetTest, KillByTargetStopsEveryTweenOfItWithoutCompletion) {
  int aCompletions = 0;
  bool bDone = false;
  tweens.moveLocal(a->transform(), {10, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { ++aCompletions; });
  tweens.scaleLocal(a->transform(), glm::vec3(2.0f), 1.0f).onComplete([&] { ++aCompletions; });
  tweens.moveLocal(b->transform(), {10, 0, 0}, 1.0f).onComplete([&] { bDone = true; });
  runFor(0.5);
  const glm::vec3 stoppedAt = a->transform().localPosition();
  // Linear motion over half a second reaches about 5 of 10, so 4 proves that the tween was under
  // way before the kill.
  EXPECT_GT(stoppedAt.x, 4.0f);

  EXPECT_TRUE(tweens.isTweening(*a));
  // Both tweens of a count, the move and the scale. The transform and the object are each accepted
  // as the key for the same target.
  EXPECT_EQ(tweens.killTweensOf(a->transform()), 2);
  EXPECT_FALSE(tweens.isTweening(*a));
  runFor(1.0);
  EXPECT_EQ(aCompletions, 0);
  EXPECT_EQ(a->transform().localPosition(), stoppedAt);
  // The tween of b finishes in the same second, which shows that the kill did not reach past its
  // target.
  EXPECT_TRUE(bDone);
}

TEST_F(TweenTargetTest, KillByTargetWithCompleteJumpsToTheEnd) {
  bool done = false;
  tweens.moveLocal(a->transform(), {10, 0, 0}, 1.0f).onComplete([&] { done = true; });
  runFrames(3);
  // With the second argument true the tween is finished instead of dropped: the end value is
  // written and the callback runs, after only three frames of a one-second move.
  EXPECT_EQ(tweens.killTweensOf(*a, true), 1);
  EXPECT_TRUE(done);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(10, 0, 0));
}

TEST_F(TweenTargetTest, ATweenWhoseTargetIsDestroyedStopsQuietly) {
  bool done = false;
  Tween move = tweens.moveLocal(a->transform(), {10, 0, 0}, 1.0f).onComplete([&] { done = true; });
  // With endless loops this tween cannot finish by itself, so only the loss of its target can make
  // it inactive.
  Tween endless = tweens.scaleLocal(a->transform(), glm::vec3(2.0f), 0.5f).setLoops(-1, LoopType::Yoyo);
  runFor(0.25);
  engine.destroy(*a);
  runFor(1.0);  // under ASan a setter on the freed transform would fail here
  EXPECT_FALSE(move.isActive());
  EXPECT_FALSE(endless.isActive());
  EXPECT_FALSE(done);
  // Inactive handles are not enough: the system must also have let go of both entries.
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// Stands in for a gameplay component that receives a completion callback through a plain pointer.
class Owner : public Component {
 public:
  int completions = 0;
  void finished() { ++completions; }
};

TEST_F(TweenTargetTest, ATweenLinkedToAComponentEndsWithIt) {
  Owner& owner = b->addComponent<Owner>();
  Tween tween = tweens.moveLocal(a->transform(), {10, 0, 0}, 1.0f);
  // The tween moves a but is linked to a component on b. The callback holds a raw pointer to that
  // component, so the link has to end the tween before it could complete after the component is
  // gone.
  tween.setLink(owner).onComplete([o = &owner] { o->finished(); });
  runFor(0.25);
  engine.destroy(*b);
  runFor(1.0);
  EXPECT_FALSE(tween.isActive());
  // The target itself survives, left part way, as only the linked component was destroyed.
  EXPECT_LT(a->transform().localPosition().x, 10.0f);
}

TEST_F(TweenTargetTest, ATweenCreatedDuringAFrameStartsAtTheNext) {
  tweens.moveLocal(a->transform(), {6, 0, 0}, 1.0f).setEase(Ease::Linear);
  EXPECT_EQ(a->transform().localPosition().x, 0.0f);
  runFrames(30);
  // Exactly 30 frames must count: one fewer would leave x at 2.9 and one more would give 3.1.
  EXPECT_NEAR(a->transform().localPosition().x, 3.0f, 1e-4f);
}

TEST_F(TweenTargetTest, RotationTakesTheShortestWay) {
  a->transform().setLocalEulerAngles({0, 350, 0});
  // From 350 to 10 degrees the short way is 20 degrees through 0, so half way faces +Z. The long
  // way of 340 degrees would pass through 180 and face -Z.
  tweens.rotateLocal(a->transform(), quatFromEulerDegrees({0, 10, 0}), 1.0f).setEase(Ease::Linear);
  runFrames(30);
  const glm::vec3 forward = a->transform().forward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-3f);  // facing +Z, not -Z
  EXPECT_NEAR(forward.z, 1.0f, 1e-3f);
  // One frame more than the 60 of a full second, so the tween has surely ended.
  runFrames(31);
  EXPECT_NEAR(a->transform().localEulerAngles().y, 10.0f, 1e-2f);
}

TEST_F(TweenTargetTest, WorldRotationAndPositionFollowTheParent) {
  b->transform().setParent(&a->transform());
  a->transform().setLocalPosition({100, 0, 0});
  a->transform().setLocalEulerAngles({0, 90, 0});
  tweens.move(b->transform(), {100, 0, 5}, 0.5f);
  // Both targets are in world space under a parent that is turned by 90 degrees, so a world yaw of
  // 180 must end up as a local yaw of 90.
  tweens.rotate(b->transform(), quatFromEulerDegrees({0, 180, 0}), 0.5f);
  runFor(0.6);
  EXPECT_NEAR(glm::distance(b->transform().position(), glm::vec3(100, 0, 5)), 0.0f, 1e-4f);
  EXPECT_NEAR(b->transform().localEulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(TweenTargetTest, MoveByAlongTheObjectsOwnAxisWithNamedSettings) {
  // The garage row: turned a quarter to the right, it slides along its own x axis.
  a->transform().setLocalPosition({0, 1, 90});
  a->transform().setLocalEulerAngles({0, 90, 0});
  bool moving = true;
  // No space is given, and the expected travel shows that the default is the object's own. Turned
  // by 90 degrees, its x axis points along -Z, so -10 along it adds 10 to z: 90 becomes 100.
  tweens.moveBy(
      a->transform(),
      {.amount = {-10, 0, 0}, .durationSeconds = 1.0f, .ease = Ease::OutExpo, .onComplete = [&] { moving = false; }});
  runFrames(30);
  // OutExpo at half time has covered 97% of the way.
  EXPECT_NEAR(a->transform().localPosition().z, 90.0f + 9.6875f, 1e-2f);
  EXPECT_TRUE(moving);
  runFrames(31);
  EXPECT_FALSE(moving);
  EXPECT_NEAR(a->transform().localPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(a->transform().localPosition().z, 100.0f, 1e-4f);
}

TEST_F(TweenTargetTest, MoveBySpacesAreTheObjectsItsParentsOrTheWorlds) {
  // Parent and child both turned a quarter to the right: each space gives another local offset.
  b->transform().setLocalEulerAngles({0, 90, 0});
  a->transform().setParent(&b->transform(), false);
  a->transform().setLocalEulerAngles({0, 90, 0});
  struct Case {
    Space space;
    glm::vec3 localEnd;
  };
  // With Self, the object's own quarter turn takes -x to +z. With Parent, the amount is already a
  // local offset. With World, the parent's turn has to be undone, which takes -x to -z.
  for (const Case& c :
       {Case{Space::Self, {0, 0, 10}}, Case{Space::Parent, {-10, 0, 0}}, Case{Space::World, {0, 0, -10}}}) {
    a->transform().setLocalPosition({0, 0, 0});
    // The duration is left out, so the wait below relies on the default ending within 1.05 s.
    tweens.moveBy(a->transform(), {.amount = {-10, 0, 0}, .space = c.space});
    runFor(1.05);
    EXPECT_NEAR(glm::distance(a->transform().localPosition(), c.localEnd), 0.0f, 1e-4f) << static_cast<int>(c.space);
  }
}

TEST_F(TweenTargetTest, ShakeStaysWithinItsStrengthInThePlaneAndEndsAtTheOrigin) {
  a->transform().setLocalPosition({3, 4, 5});
  bool done = false;
  tweens.shakeLocalPosition(a->transform(), {.durationSeconds = 1.0f, .strength = {2, 2, 0}, .vibrato = 10})
      .onComplete([&] { done = true; });
  float furthest = 0.0f;
  // These 59 frames stay just short of the one-second duration, so every sample is taken while the
  // shake still runs.
  for (int i = 0; i < 59; ++i) {
    runFrames(1);
    const glm::vec3 offset = a->transform().localPosition() - glm::vec3(3, 4, 5);
    EXPECT_EQ(offset.z, 0.0f);
    // The strength limits the length of the offset, not each axis: 2 on both x and y would allow
    // about 2.83.
    EXPECT_LE(glm::length(offset), 2.0f + 1e-4f);
    furthest = std::max(furthest, glm::length(offset));
  }
  // Without this lower limit a shake that never moved would pass as well.
  EXPECT_GT(furthest, 0.5f);
  runFrames(2);
  EXPECT_TRUE(done);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(3, 4, 5));
}

TEST(ShakeTest, TheSameSeedShakesTheSameWay) {
  // Every call builds its own random source, system and position, so two runs share nothing but
  // the seed.
  auto path = [](std::uint32_t seed) {
    Random random(seed);
    TweenSystem system(random);
    glm::vec3 position{0.0f};
    system.shake(
        nullptr, [&] { return position; }, [&](const glm::vec3& p) { position = p; },
        {.durationSeconds = 0.5f, .strength = glm::vec3(1.0f), .vibrato = 20, .randomness = 45});
    std::vector<glm::vec3> positions;
    // Thirty steps of 1/60 s cover the whole half second, so the comparison includes every
    // position of the shake.
    for (int i = 0; i < 30; ++i) {
      system.update(1.0f / 60.0f, 1.0f / 60.0f);
      positions.push_back(position);
    }
    return positions;
  };
  EXPECT_EQ(path(7), path(7));
  EXPECT_NE(path(7), path(8));
}

}  // namespace
}  // namespace bl
