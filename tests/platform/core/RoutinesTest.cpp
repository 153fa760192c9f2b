/*
 * Checks coroutine routines and delayed calls: when they start, what clock they follow, and what
 * ends them. SetUp() loads a scene with one Waiter, whose routines leave their progress in plain
 * fields; tests start a routine, advance frames or seconds, then read those fields. Deactivating
 * the object ends its routines and its delayed calls for good.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace bl {
namespace {

class Waiter : public Component {
 public:
  // Negative means the wait has not finished; a finished wait stores the clock reading here.
  double finishedAtUnscaled = -1.0;
  int steps = 0;
  int calls = 0;

  Routine waitScaled(double s) {
    co_await seconds(s);
    // The scaled wait is also noted on the unscaled clock, so both kinds of wait can be measured
    // alike.
    finishedAtUnscaled = time().unscaledTime();
  }
  Routine waitReal(double s) {
    co_await realSeconds(s);
    finishedAtUnscaled = time().unscaledTime();
  }
  Routine countFrames() {
    // Never returns by itself, so it ends only when it is stopped from outside, as by deactivating
    // the object.
    while (true) {
      ++steps;
      co_await nextFrame();
    }
  }
  // The routine keeps a reference to the flag across frames, so the caller's variable has to live
  // until the wait is over.
  Routine waitUntil(const bool& flag) {
    co_await until([&flag] { return flag; });
    ++steps;
  }
  void tick() { ++calls; }
};

class RoutinesTest : public test::EngineFixture {
 protected:
  Waiter* waiter = nullptr;
  void SetUp() override {
    loadScene("S", [&](Scene& s) { waiter = &s.createObject("waiter").addComponent<Waiter>(); });
  }
};

TEST_F(RoutinesTest, ScaledWaitFollowsTimeScaleAndRealWaitDoesNot) {
  struct Case {
    bool scaled;
    double expectedUnscaledSeconds;
  };
  for (const Case c : {Case{true, 100.0}, Case{false, 1.0}}) {
    SCOPED_TRACE(c.scaled ? "scaled" : "real");
    waiter->finishedAtUnscaled = -1.0;
    // At a scale of 0.01 one scaled second takes 100 unscaled ones, while the real wait still
    // takes 1.
    engine.time().setTimeScale(0.01f);
    const double start = engine.time().unscaledTime();
    waiter->startRoutine(c.scaled ? waiter->waitScaled(1.0) : waiter->waitReal(1.0));
    // Looks at 98% and then at 102% of the expected time, so a wait that ends too early and one
    // that ends too late both fail.
    runFor(c.expectedUnscaledSeconds * 0.98);
    EXPECT_LT(waiter->finishedAtUnscaled, 0.0) << "finished too early";
    runFor(c.expectedUnscaledSeconds * 0.04);
    ASSERT_GE(waiter->finishedAtUnscaled, 0.0) << "not finished";
    EXPECT_NEAR(waiter->finishedAtUnscaled - start, c.expectedUnscaledSeconds, c.expectedUnscaledSeconds * 0.02);
  }
}

TEST_F(RoutinesTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
  waiter->startRoutine(waiter->countFrames());
  // The first step runs inside startRoutine(), before any frame; three frames then add one step
  // each.
  EXPECT_EQ(waiter->steps, 1);
  runFrames(3);
  EXPECT_EQ(waiter->steps, 4);
}

TEST_F(RoutinesTest, UntilResumesOnceThePredicateHolds) {
  bool flag = false;
  waiter->startRoutine(waiter->waitUntil(flag));
  runFrames(5);
  EXPECT_EQ(waiter->steps, 0);
  flag = true;
  runFrames(1);
  EXPECT_EQ(waiter->steps, 1);
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(RoutinesTest, RoutinesAndDelayedCallsStopWhenTheObjectIsDeactivated) {
  waiter->startRoutine(waiter->countFrames());
  waiter->invokeRepeating(&Waiter::tick, 0.0f, 0.1f);
  runFrames(1);
  const int steps = waiter->steps;
  const int calls = waiter->calls;
  EXPECT_GT(calls, 0);
  waiter->gameObject().setActive(false);
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
  EXPECT_FALSE(waiter->isInvoking());
  // Waking the object must not revive what was stopped, so both counts stay put for a full second.
  waiter->gameObject().setActive(true);
  runFor(1.0);
  EXPECT_EQ(waiter->steps, steps);
  EXPECT_EQ(waiter->calls, calls);
}

TEST_F(RoutinesTest, DelayedCallsRunOnceOrRepeatAndCanBeCancelled) {
  waiter->invoke(&Waiter::tick, 0.5f);
  EXPECT_TRUE(waiter->isInvoking(&Waiter::tick));
  runFor(0.45);
  EXPECT_EQ(waiter->calls, 0);
  // That makes 0.55 s in total, just past the delay of 0.5 s; the further second shows that the
  // call does not repeat.
  runFor(0.1);
  EXPECT_EQ(waiter->calls, 1);
  runFor(1.0);
  EXPECT_EQ(waiter->calls, 1);

  waiter->calls = 0;
  waiter->invokeRepeating(&Waiter::tick, 0.0f, 0.25f);
  runFor(1.0);  // at 0, 0.25, 0.5, 0.75 and 1.0 (the last frame lands on 1.0)
  // The call due at 1.0 s sits on the edge of the run, so rounding of the frame times decides
  // whether it is the fifth.
  EXPECT_GE(waiter->calls, 4);
  EXPECT_LE(waiter->calls, 5);
  waiter->cancelInvoke(&Waiter::tick);
  const int calls = waiter->calls;
  runFor(1.0);
  EXPECT_EQ(waiter->calls, calls);
}

TEST_F(RoutinesTest, StoppingARoutineFromInsideItselfIsSafe) {
  class SelfStopper : public Component {
   public:
    RoutineId id = 0;
    int after = 0;
    Routine run() {
      co_await nextFrame();
      gameObject().setActive(false);  // stops this very routine
      ++after;                        // the rest of this step still runs; the routine ends at its next wait
      co_await nextFrame();
      ++after;
    }
  };
  auto& stopper = engine.createObject("stopper").addComponent<SelfStopper>();
  stopper.startRoutine(stopper.run());
  // The first frame resumes the routine, which deactivates its own object and still counts to 1.
  // Had it lived past its second wait, the later frames would have made it 2.
  runFrames(3);
  EXPECT_EQ(stopper.after, 1);
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(RoutinesTest, NoRoutineStartsOnAnInactiveObject) {
  waiter->gameObject().setActive(false);
  // An id of 0 stands for no routine. Calling countFrames() does not run its body by itself, so
  // the step count stays at 0 when the start is refused.
  EXPECT_EQ(waiter->startRoutine(waiter->countFrames()), 0u);
  EXPECT_EQ(waiter->steps, 0);
}

}  // namespace
}  // namespace bl
