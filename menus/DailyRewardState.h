#pragma once
// The state of a daily-reward day card.

namespace bl {

enum class DailyRewardState {
  UNCLAIMED_AVAILABLE = 0,    // NOLINT(readability-identifier-naming): the day that can be claimed now
  UNCLAIMED_UNAVAILABLE = 1,  // NOLINT(readability-identifier-naming): a later day
  CLAIMED = 2,                // NOLINT(readability-identifier-naming): already claimed in this cycle
};

}  // namespace bl
