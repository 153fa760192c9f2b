// The driving keys ramped into analogue input: steering in, centring and its speed-sensitive limit, the pedals, and
// Down's brake-then-reverse.

#include <gtest/gtest.h>

#include "platform/vehiclekit/KeyboardRamp.h"

namespace bl {
namespace {

// Feeds timed key presses to a keyboard ramp frame by frame and checks the analogue steering,
// throttle and brake that come out. Cases are sequences of steps run on one ramp, so a later step
// starts from the state the earlier ones left. No vehicle is simulated: the speed is supplied by
// the step and does not respond to the pedals. Only the input from the last frame of the sequence
// is compared.
constexpr float kFrame = 1.0f / 60.0f;

// Holds keys for a time at a speed; returns the last input.
VehicleInput hold(KeyboardRamp& ramp, DrivingKeys keys, float seconds, float speedKmh = 0.0f, float direction = 1.0f) {
  VehicleInput in;
  // Adding 0.5 rounds to the nearest whole frame, so 0.1 s gives 6 steps even if the division
  // lands just under 6. A duration that rounds to zero frames returns a default input and leaves
  // the ramp untouched.
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) in = ramp.step(keys, speedKmh, direction, kFrame);
  return in;
}

TEST(KeyboardRamp, SteeringRampsInCentresAndShrinksWithSpeed) {
  // Durations and expected values are worked out from the default settings, so the cases follow a
  // change to those defaults as long as the ramp starts with the same ones.
  const KeyboardRampSettings s;
  struct Step {
    float key;
    float seconds;
    float speedKmh;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // The limit falls linearly from 1 at rest to limitAtSpeed at 60 km/h, so the 30 km/h row
    // expects the midpoint. In the last row, centreSeconds brings full lock back to 0 and half of
    // steerInSeconds then reaches -0.5.
    float steer;
  } cases[] = {
      {"a tap", {{1.0f, 0.1f, 0.0f}}, 0.1f / s.steerInSeconds},
      {"held half the ramp", {{1.0f, s.steerInSeconds * 0.5f, 0.0f}}, 0.5f},
      {"held the whole ramp, at rest: full lock", {{1.0f, 1.0f, 0.0f}}, 1.0f},
      {"left held the whole ramp", {{-1.0f, 1.0f, 0.0f}}, -1.0f},
      {"at 30 km/h: part of it", {{1.0f, 1.0f, 30.0f}}, 1.0f + (s.limitAtSpeed - 1.0f) * 0.5f},
      {"at 60 km/h and above: the least", {{1.0f, 1.0f, 90.0f}}, s.limitAtSpeed},
      {"speeding up while held comes back towards the middle",
       {{1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 60.0f}},
       s.limitAtSpeed},
      {"let go half way through centring", {{1.0f, 1.0f, 0.0f}, {0.0f, s.centreSeconds * 0.5f, 0.0f}}, 0.5f},
      {"let go: back in the middle", {{1.0f, 1.0f, 0.0f}, {0.0f, s.centreSeconds, 0.0f}}, 0.0f},
      {"the other way crosses the middle at the centring rate",
       {{1.0f, 1.0f, 0.0f}, {-1.0f, s.centreSeconds + s.steerInSeconds * 0.5f, 0.0f}},
       -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ramp carries its position from step to step, so sharing one between cases would let the
    // previous row's steering leak in.
    KeyboardRamp ramp;
    VehicleInput in;
    for (const Step& step : c.steps) in = hold(ramp, {.steer = step.key}, step.seconds, step.speedKmh);
    EXPECT_NEAR(in.steer, c.steer, 0.05f);  // within a frame of the ramp
  }
}

TEST(KeyboardRamp, PedalsRampAndDownBrakesToAStopBeforeItReverses) {
  const KeyboardRampSettings s;
  struct Step {
    DrivingKeys keys;
    float seconds;
    // Signed: the row at -12 shows that Down goes on driving backwards once the vehicle is already
    // reversing, rather than braking it.
    float speedKmh;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // Negative means driving backwards. Two holds of 0.8 of reverseHoldSeconds add up to 1.6 of
    // it, yet the row with a release between them still expects only the brake, so the hold time
    // must restart and not accumulate.
    float throttle;
    float brake;
    // Rows that omit it drive forwards; -1 turns the Up key's throttle negative.
    float direction = 1.0f;
  } cases[] = {
      {"Up held half the ramp", {{{.throttle = 1}, s.throttleInSeconds * 0.5f, 0.0f}}, 0.5f, 0.0f},
      {"Up held", {{{.throttle = 1}, 2.0f, 20.0f}}, 1.0f, 0.0f},
      {"Up let go", {{{.throttle = 1}, 2.0f, 20.0f}, {{}, s.throttleOutSeconds, 20.0f}}, 0.0f, 0.0f},
      {"Down while rolling: the brake ramps in", {{{.brake = 1}, s.brakeInSeconds * 0.5f, 30.0f}}, 0.0f, 0.5f},
      {"Down held while rolling never reverses", {{{.brake = 1}, 5.0f, 30.0f}}, 0.0f, 1.0f},
      {"stopped, a short hold still only brakes",
       {{{.brake = 1}, 1.0f, 30.0f}, {{.brake = 1}, s.reverseHoldSeconds * 0.8f, 0.0f}},
       0.0f,
       1.0f},
      {"stopped, held on: reverse ramps in",
       {{{.brake = 1}, 1.0f, 30.0f}, {{.brake = 1}, s.reverseHoldSeconds + s.throttleInSeconds + 0.05f, 0.0f}},
       -1.0f,
       0.0f},
      {"reversing carries on as it picks up speed",
       {{{.brake = 1}, s.reverseHoldSeconds + 0.1f, 0.0f}, {{.brake = 1}, 2.0f, -12.0f}},
       -1.0f,
       0.0f},
      {"a released Down starts the hold again",
       {{{.brake = 1}, s.reverseHoldSeconds * 0.8f, 0.0f},
        {{}, 0.1f, 0.0f},
        {{.brake = 1}, s.reverseHoldSeconds * 0.8f, 0.0f}},
       0.0f,
       1.0f},
      {"the gear in reverse: Up drives backwards", {{{.throttle = 1}, 2.0f, 0.0f}}, -1.0f, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyboardRamp ramp;
    VehicleInput in;
    for (const Step& step : c.steps) in = hold(ramp, step.keys, step.seconds, step.speedKmh, c.direction);
    EXPECT_NEAR(in.throttle, c.throttle, 0.03f);
    EXPECT_NEAR(in.brake, c.brake, 0.03f);
  }
}

}  // namespace
}  // namespace bl
