// The vehicle-switch level suits every vehicle: the autopilot drives the car to the switch bay, waits for the switch
// and wins the level in the chosen vehicle, whichever of the nine it is.

#include <gtest/gtest.h>

#include "missions/SwitchToTruck.h"
#include "tests/content/autopilot/AutopilotFixture.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl::test {
namespace {

class SwitchLevelTest : public AutopilotFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SwitchLevelTest, WinsWithTheTruckAfterTheSwitch) {
  const int vehicle = GetParam();
  const nlohmann::json summary = play({.chapter = 0, .level = 9, .vehicle = vehicle});
  EXPECT_EQ(summary["outcome"], "completed") << summary.dump();
  EXPECT_EQ(summary["vehicle"], vehicle);
  const SwitchToTruck* bay = engine.findObjectOfType<SwitchToTruck>(true);
  ASSERT_NE(bay, nullptr);
  EXPECT_TRUE(bay->switched());
  EXPECT_EQ(FinalSelectedBus::substitute(), nullptr) << "the car was left in the bay";
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, SwitchLevelTest, ::testing::Range(1, 10),
                         [](const auto& info) { return "vehicle" + std::to_string(info.param); });

}  // namespace
}  // namespace bl::test
