#pragma once
// The state of a daily-reward day card.

namespace bl {

enum class DailyRewardState {
  UNCLAIMED_AVAILABLE = 0,    // the day that can be claimed now
  UNCLAIMED_UNAVAILABLE = 1,  // a later day
  CLAIMED = 2,                // already claimed in this cycle
};

}  // namespace bl
