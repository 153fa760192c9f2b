// The troop levels are won by every vehicle that may play them (the buses, 1 to 3): the autopilot drives into the
// stop, the soldiers board and the bus is released to finish the route in time.

#include <gtest/gtest.h>

#include "missions/ArmySettingInTruck.h"
#include "tests/content/autopilot/AutopilotFixture.h"

namespace bl::test {
namespace {

class TroopLevelsTest : public AutopilotFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TroopLevelsTest, BoardsAndDelivers) {
  const auto [chapter, vehicle] = GetParam();
  const nlohmann::json summary = play({.chapter = chapter, .level = 7, .vehicle = vehicle});
  EXPECT_EQ(summary["outcome"], "completed") << summary.dump();
  EXPECT_EQ(summary["vehicle"], vehicle);
  const ArmySettingInTruck* troop = engine.findObjectOfType<ArmySettingInTruck>(true);
  ASSERT_NE(troop, nullptr);
  EXPECT_TRUE(troop->departed()) << "the soldiers boarded and the bus was released";
}

INSTANTIATE_TEST_SUITE_P(BothTroopLevels, TroopLevelsTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Range(1, 4)), [](const auto& info) {
                           return "chapter" + std::to_string(std::get<0>(info.param)) + "_vehicle" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace bl::test
