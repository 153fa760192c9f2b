// Level 2 of each chapter suits every vehicle: the autopilot wins it with each of the nine, and plays its passenger
// scenes on the way as a player must (it boards the passenger, drops her off and sets the police car going).

#include <gtest/gtest.h>

#include "missions/DropPassenger.h"
#include "missions/PassengerPicking.h"
#include "tests/content/autopilot/AutopilotFixture.h"

namespace bl::test {
namespace {

class EveryVehicleTest : public AutopilotFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryVehicleTest, WinsLevelTwo) {
  const auto [chapter, vehicle] = GetParam();
  const nlohmann::json summary = play({.chapter = chapter, .level = 2, .vehicle = vehicle});
  EXPECT_EQ(summary["outcome"], "completed") << summary.dump();
  EXPECT_EQ(summary["vehicle"], vehicle);
  EXPECT_EQ(summary["xp_after"].get<int>() - summary["xp_before"].get<int>(), 300);
  EXPECT_EQ(engine.findObjectOfType<PassengerPicking>(), nullptr) << "the pick-up bay is done and gone";
  const DropPassenger* dropOff = engine.findObjectOfType<DropPassenger>();
  ASSERT_NE(dropOff, nullptr) << "the drop-off bay came on";
  EXPECT_TRUE(dropOff->sceneFinished());
  ASSERT_TRUE(dropOff->PoliceCar.valid());
  EXPECT_TRUE(dropOff->PoliceCar->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(BothChapters, EveryVehicleTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Range(1, 10)), [](const auto& info) {
                           return "chapter" + std::to_string(std::get<0>(info.param)) + "_vehicle" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace bl::test
