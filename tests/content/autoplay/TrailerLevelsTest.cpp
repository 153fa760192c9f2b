// The trailer levels suit every vehicle: the autopilot backs each of the nine onto the trailer, hitches it and
// delivers it to the destination with the trailer still on the coupling.

#include <gtest/gtest.h>

#include "missions/JointScript.h"
#include "missions/TowedTrailer.h"
#include "missions/TrailerCoupling.h"
#include "tests/content/autopilot/AutopilotFixture.h"

namespace bl::test {
namespace {

class TrailerLevelsTest : public AutopilotFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TrailerLevelsTest, HitchesAndDelivers) {
  const auto [chapter, vehicle] = GetParam();
  const int number = chapter == 0 ? 6 : 9;
  const nlohmann::json summary = play({.chapter = chapter, .level = number, .vehicle = vehicle});
  EXPECT_EQ(summary["outcome"], "completed") << summary.dump();
  EXPECT_EQ(summary["vehicle"], vehicle);
  EXPECT_EQ(summary["xp_after"].get<int>() - summary["xp_before"].get<int>(), 300);
  const JointScript* joint = engine.findObjectOfType<JointScript>(true);
  ASSERT_NE(joint, nullptr);
  EXPECT_TRUE(joint->hitched());
  const TrailerCoupling* coupling = engine.findObjectOfType<TrailerCoupling>();
  ASSERT_NE(coupling, nullptr);
  EXPECT_TRUE(coupling->wentOn());
  const TowedTrailer* towed = engine.findObjectOfType<TowedTrailer>();
  ASSERT_NE(towed, nullptr) << "the trailer arrived with the vehicle";
  ASSERT_TRUE(towed->tractor.valid());
  EXPECT_EQ(towed->tractor.get(), joint->Front.get());
}

INSTANTIATE_TEST_SUITE_P(BothTrailerLevels, TrailerLevelsTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Range(1, 10)), [](const auto& info) {
                           return "chapter" + std::to_string(std::get<0>(info.param)) + "_vehicle" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace bl::test
