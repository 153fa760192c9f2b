/*
 * Turns a curve choice and a progress into the fraction of a change to apply, with pure functions
 * that share no state. evaluateEase clamps the progress and defines in curves as lambdas; the
 * switch returns one as it is, turns it round with outOf, or joins two half-size copies with
 * inOut. Bounce is written the other way, out form first, and the flash curves scale a squared
 * sine.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// inOut halves its curve, so the constant is larger to keep the overshoot near 10%: the in curve
// dips to about -0.2 with it, and half of that is the -0.1 that kBack gives.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kFlashHalfCycles = 5.0f;  // odd, so that the last half-flash ends on the end value

// Four parabolas, each shifted to its own lowest point, that meet at 1. The first reaches 1 at t =
// 1 / 2.75; the second dips to 0.75 at 1.5 / 2.75 and is back at 1 at 2 / 2.75.
float outBounce(float t) {
  constexpr float kGain = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1.0f / kSpan) return kGain * t * t;
  if (t < 2.0f / kSpan) {
    t -= 1.5f / kSpan;
    return kGain * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kGain * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kGain * t * t + 0.984375f;
}

// Squared sine over five half-cycles: peaks of 1 at t = 0.2, 0.6 and 1, zeros at 0, 0.4 and 0.8.
float flash(float t) {
  const float s = std::sin(kFlashHalfCycles * kPi * t * 0.5f);
  return s * s;
}

// In-out from an in curve: the first half eases in, the second mirrors it.
template <class In>
float inOut(float t, In in) {
  return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float powIn(float t, int power) {
  float r = 1.0f;
  for (int i = 0; i < power; ++i) r *= t;
  return r;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const auto outOf = [t](auto in) { return 1.0f - in(1.0f - t); };
  const auto pw = [](int power) { return [power](float x) { return powIn(x, power); }; };
  const auto sine = [](float x) { return 1.0f - std::cos(x * kPi * 0.5f); };
  // Without the test, x = 0 would give 2^-10, about 0.001, and the curve would not begin at 0.
  const auto expo = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (x - 1.0f)); };
  const auto circ = [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); };
  const auto elastic = [](float x) {
    if (x <= 0.0f || x >= 1.0f) return x;
    return -std::pow(2.0f, 10.0f * (x - 1.0f)) * std::sin((x - 1.075f) * (2.0f * kPi) / 0.3f);
  };
  const auto back = [](float x) { return x * x * ((kBack + 1.0f) * x - kBack); };
  const auto backInOut = [](float x) { return x * x * ((kBackInOut + 1.0f) * x - kBackInOut); };
  const auto bounceIn = [](float x) { return 1.0f - outBounce(1.0f - x); };

  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return outOf(sine);
    case Ease::InOutSine: return inOut(t, sine);
    case Ease::InQuad: return pw(2)(t);
    case Ease::OutQuad: return outOf(pw(2));
    case Ease::InOutQuad: return inOut(t, pw(2));
    case Ease::InCubic: return pw(3)(t);
    case Ease::OutCubic: return outOf(pw(3));
    case Ease::InOutCubic: return inOut(t, pw(3));
    case Ease::InQuart: return pw(4)(t);
    case Ease::OutQuart: return outOf(pw(4));
    case Ease::InOutQuart: return inOut(t, pw(4));
    case Ease::InQuint: return pw(5)(t);
    case Ease::OutQuint: return outOf(pw(5));
    case Ease::InOutQuint: return inOut(t, pw(5));
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return outOf(expo);
    case Ease::InOutExpo: return inOut(t, expo);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return outOf(circ);
    case Ease::InOutCirc: return inOut(t, circ);
    case Ease::InElastic: return elastic(t);
    case Ease::OutElastic: return outOf(elastic);
    case Ease::InOutElastic: return inOut(t, elastic);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return outOf(back);
    case Ease::InOutBack: return inOut(t, backInOut);
    case Ease::InBounce: return bounceIn(t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return inOut(t, bounceIn);
    case Ease::Flash: return flash(t);
    case Ease::InFlash: return t * flash(t);
    // The troughs rise with t: at t = 0.4 flash is 0 and the result is 0.4.
    case Ease::OutFlash: return 1.0f - (1.0f - t) * (1.0f - flash(t));
    case Ease::InOutFlash:
      return t < 0.5f ? 0.5f * (2.0f * t) * flash(2.0f * t)
                      : 0.5f + 0.5f * (1.0f - (2.0f - 2.0f * t) * (1.0f - flash(2.0f * t - 1.0f)));
  }
  return t;
}

}  // namespace bl
