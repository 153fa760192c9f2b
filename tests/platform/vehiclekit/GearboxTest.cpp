// Gear selection: direction changes (brake first, then reverse or forward), one gear at a time with hysteresis,
// and which changes cut the drive.

#include <gtest/gtest.h>

#include "platform/vehiclekit/internal/Drivetrain.h"

namespace bl {
namespace {

// Checks gear selection as a table of single calls, with no vehicle or physics involved. A row
// gives a signed speed, the current gear, a signed throttle and a tuning, and states the resulting
// gear, whether the change cuts the drive, and how the throttle is split between drive and brake.
// The rows run from standstill through changes of direction to the shift points, and end with the
// car's wider bands.
TEST(Gearbox, SelectsTheGearFromSpeedGearAndThrottle) {
  const VehicleTuning bus = VehicleTuning::cityBus();  // 25 m/s top, 6 gears: bands of 25/6 m/s
  const VehicleTuning car = VehicleTuning::car();      // 44.4 m/s top, 5 gears: bands of 8.9 m/s
  VehicleTuning lenient = bus;
  // At 2 m/s, rolling back at 1 m/s already counts as stopped, so throttle selects first at once
  // instead of braking.
  lenient.stoppedSpeedMps = 2.0f;
  // About 4.17 m/s. The rows place the upshift from first between 0.94 and 0.96 of a band (3.92
  // and 4.0 m/s) and the downshift from second between 0.79 and 0.85 (3.29 and 3.54 m/s). The gap
  // between them stops the gearbox hunting between two gears at a steady speed.
  const float band = 25.0f / 6.0f;
  struct Case {
    const char* what;
    const VehicleTuning* tuning;
    float speedMps;
    // -1 is reverse, 0 neutral and 1 upwards the forward gears.
    int gear;
    float throttle;
    int expectedGear;
    // True in the rows that move between forward gears, even for a drop from third to first at
    // rest; false where reverse or neutral is left or reverse is engaged.
    bool shifted;
    // Keeps the throttle's sign, so reverse drives with a negative value. When the throttle
    // opposes the motion this is 0 and its magnitude goes to brake: -0.8 while rolling forward
    // gives drive 0 and brake 0.8.
    float drive;
    float brake;
  } cases[] = {
      {"at rest, released: first", &bus, 0.0f, 1, 0.0f, 1, false, 0.0f, 0.0f},
      {"at rest in reverse, released: back to first, no cut", &bus, 0.0f, -1, 0.0f, 1, false, 0.0f, 0.0f},
      {"at rest in neutral, released: first", &bus, 0.0f, 0, 0.0f, 1, false, 0.0f, 0.0f},
      {"throttle inside the dead zone counts as released", &bus, 0.0f, -1, 0.04f, 1, false, 0.0f, 0.0f},
      {"at rest, throttle: first, drives", &bus, 0.0f, 1, 0.7f, 1, false, 0.7f, 0.0f},
      {"at rest, negative throttle: reverse", &bus, 0.0f, 1, -0.5f, -1, false, -0.5f, 0.0f},
      {"creeping forward, negative throttle: reverse", &bus, 0.4f, 1, -1.0f, -1, false, -1.0f, 0.0f},
      {"rolling forward, negative throttle: brakes, keeps first", &bus, 2.0f, 1, -0.8f, 1, false, 0.0f, 0.8f},
      {"rolling backward in reverse, throttle: brakes, stays in reverse", &bus, -2.0f, -1, 1.0f, -1, false, 0.0f, 1.0f},
      {"rolling backward in reverse, released: stays in reverse", &bus, -2.0f, -1, 0.0f, -1, false, 0.0f, 0.0f},
      {"creeping backward in reverse, throttle: first, no cut", &bus, -0.4f, -1, 1.0f, 1, false, 1.0f, 0.0f},
      {"a wider stopped speed drives forward sooner", &lenient, -1.0f, -1, 1.0f, 1, false, 1.0f, 0.0f},
      {"neutral, throttle: first", &bus, 0.0f, 0, 1.0f, 1, false, 1.0f, 0.0f},
      {"just under the upshift point: first", &bus, band * 0.94f, 1, 1.0f, 1, false, 1.0f, 0.0f},
      {"past the upshift point: second, cut", &bus, band * 0.96f, 1, 1.0f, 2, true, 1.0f, 0.0f},
      {"far past: still one gear at a time", &bus, 20.0f, 1, 1.0f, 2, true, 1.0f, 0.0f},
      {"coasting fast in first: up as well", &bus, 10.0f, 1, 0.0f, 2, true, 0.0f, 0.0f},
      {"braking to reverse at speed: the gearbox still shifts up", &bus, 5.0f, 1, -1.0f, 2, true, 0.0f, 1.0f},
      {"between the shift points: second kept", &bus, band * 0.85f, 2, 1.0f, 2, false, 1.0f, 0.0f},
      {"under the downshift point: first, cut", &bus, band * 0.79f, 2, 1.0f, 1, true, 1.0f, 0.0f},
      {"slowing in fourth: one down", &bus, 1.0f, 4, 1.0f, 3, true, 1.0f, 0.0f},
      {"top gear at top speed: stays", &bus, 30.0f, 6, 1.0f, 6, false, 1.0f, 0.0f},
      {"a gear above the count comes down to the top one", &bus, 24.0f, 9, 1.0f, 6, true, 1.0f, 0.0f},
      {"stopped in third with the throttle released: first again", &bus, 0.0f, 3, 0.0f, 1, true, 0.0f, 0.0f},
      {"car: its wider bands keep first at the bus's upshift", &car, band, 1, 1.0f, 1, false, 1.0f, 0.0f},
      {"car: past its own upshift point", &car, 8.6f, 1, 1.0f, 2, true, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Names the failing row in the output, since the expectations below are shared by the whole
    // table.
    SCOPED_TRACE(c.what);
    const vehicle::GearChoice choice = vehicle::selectGear(c.speedMps, c.gear, c.throttle, *c.tuning);
    EXPECT_EQ(choice.gear, c.expectedGear);
    EXPECT_EQ(choice.shifted, c.shifted);
    EXPECT_FLOAT_EQ(choice.drive, c.drive);
    EXPECT_FLOAT_EQ(choice.brake, c.brake);
  }
}

}  // namespace
}  // namespace bl
