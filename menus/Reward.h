#pragma once
// Reward: one day's reward as the daily-reward window shows it (what a day grants is fixed by the window, see
// DailyRewardsInterface.h). Scene data.

#include <memory>
#include <string>

namespace bl {

class Sprite;

struct Reward {
  std::string unit;  // the name shown: a currency or a vehicle
  int reward = 0;    // the amount shown; 0 or less: no amount
  std::shared_ptr<const Sprite> sprite;
};

}  // namespace bl
