/*
 * These tests pin down evaluateEase by sampling it directly, with no tween system involved.
 * Properties shared by many curves, the end points, clamping and symmetry, are checked by looping
 * over lists of eases. Single points and value ranges then tell the individual shapes apart. Since
 * the loops reuse the same assertions, a trace with the numeric value of the ease says which curve
 * failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/tween/Ease.h"

namespace bl {
namespace {

// The list is written by hand, so a new ease gets the end point and clamping checks only once it
// is added here.
const std::vector<Ease> kAllEases = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,  Ease::Flash,   Ease::InFlash,  Ease::OutFlash,   Ease::InOutFlash,
};

TEST(EaseTest, EveryCurveStartsAtZeroAndLandsOnOneAndClampsItsInput) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    // The start has a looser tolerance than the end: a plain 2^(10(t-1)) gives about 0.00098 at t
    // = 0, which still passes.
    EXPECT_NEAR(evaluateEase(ease, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(evaluateEase(ease, 1.0f), 1.0f, 1e-5f);
    EXPECT_EQ(evaluateEase(ease, -0.5f), evaluateEase(ease, 0.0f));
    EXPECT_EQ(evaluateEase(ease, 1.5f), evaluateEase(ease, 1.0f));
  }
}

TEST(EaseTest, InOutCurvesAreSymmetricAboutTheMiddle) {
  for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                    Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic}) {
    SCOPED_TRACE(static_cast<int>(ease));
    // Mirrored samples must add up to one: for InOutQuad, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    for (float t : {0.1f, 0.25f, 0.4f}) EXPECT_NEAR(evaluateEase(ease, t) + evaluateEase(ease, 1.0f - t), 1.0f, 1e-4f);
    EXPECT_NEAR(evaluateEase(ease, 0.5f), 0.5f, 1e-4f);
  }
}

TEST(EaseTest, KnownValuesOfTheShapes) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      // Flash curves blink: back on the start value between flashes.
      {Ease::Flash, 0.2f, 1.0f},
      {Ease::Flash, 0.4f, 0.0f},
      {Ease::Flash, 0.6f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-4f);
  }
}

TEST(EaseTest, BackAndElasticOvershootWhileBounceStaysInside) {
  // Samples 201 evenly spaced points, both ends included, and returns the lowest and highest
  // value. The swapped starting limits are replaced at the first sample as long as values lie
  // between 0 and 1.
  auto range = [](Ease ease) {
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i <= 200; ++i) {
      const float v = evaluateEase(ease, static_cast<float>(i) / 200.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_GT(range(Ease::OutBack).second, 1.05f);
  EXPECT_LT(range(Ease::InBack).first, -0.05f);
  EXPECT_GT(range(Ease::OutElastic).second, 1.1f);
  EXPECT_GE(range(Ease::OutBounce).first, 0.0f);
  EXPECT_LE(range(Ease::OutBounce).second, 1.0f + 1e-6f);
}

}  // namespace
}  // namespace bl
