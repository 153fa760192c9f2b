#pragma once
// The in-level rewarded-video offers; GameplayScript::RewardType holds the one taken last.

namespace bl {

enum class WatchVideoType {
  TimeReward = 0,        // 80 s more on the clock, the level resumes
  GasReward = 1,         // fuel gauge at 0.7
  HealthReward = 2,      // full health, 20 s more, the level resumes
  DoubleCashReward = 3,  // a second cash count-up of 300
  CargoFallReward = 4,   // back at the revive point with a fresh load, 20 s more
};

}  // namespace bl
