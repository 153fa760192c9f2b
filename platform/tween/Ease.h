#pragma once
// Easing curves: map a play's progress t in [0, 1] to the fraction of the change applied. Every curve gives 0 at
// t = 0 and 1 at t = 1; elastic and back curves overshoot in between. Flash curves blink between the start and the
// end value (five half-flashes) and land on the end value.

#include <cstdint>

namespace bl {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// The ease of a tween that sets none.
constexpr Ease kDefaultEase = Ease::OutQuad;

// t outside [0, 1] is clamped.
float evaluateEase(Ease ease, float t);

}  // namespace bl
