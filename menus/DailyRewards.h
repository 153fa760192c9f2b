#pragma once
// DailyRewards: when the next daily reward can be claimed, and the claims. A claim is possible once every 24 hours
// counted from the last claim; a claim within the next 24 hours walks on to the next day, after the last day the
// cycle starts again at day 1, and 48 hours or more without a claim start over at day 1.
//
// Persisted: "LastRewardTime" (the round-trip text of the claim's moment, LocalDateTime.h; empty: never claimed),
// "LastReward" (the day claimed), "DebugTime" (whole hours of debugTime at the claim).
// Damaged saves: a "LastRewardTime" that is not a round-trip text counts as never claimed (day 1), and a
// "LastReward" outside 0 to the number of days counts as 0, and a "DebugTime" beyond kMaxDebugHours as 0, each with a
// log line. A claim whose moment lies outside the stored years (LocalDateTime.h) is refused: nothing is granted or
// stored.
// Services: Store (required), WallClock (optional). Main thread only.

#include <vector>

#include "menus/DailyRewardsCore.h"
#include "menus/Reward.h"
#include "platform/core/Signal.h"

namespace bl {

class DailyRewards : public DailyRewardsCore {
 public:
  static constexpr Ticks kPeriod = std::chrono::hours(24);
  // A stored "DebugTime" beyond this many hours either way (past any calendar year, and past what ticks can count
  // when added to the clock) is taken as 0.
  static constexpr int kMaxDebugHours = 10000 * 366 * 24;

  std::vector<Reward> rewards;  // day d uses entry d - 1; the length is the days of a cycle
  LocalDateTime lastRewardTime;
  int availableReward = 0;   // the day that can be claimed now; 0: none
  int lastReward = 0;        // the last day claimed in this cycle; 0: none
  bool keepOpen = true;      // the window stays open when the reward message is closed
  Signal<int> onClaimPrize;  // the day, before anything is persisted
  Ticks debugTime{0};        // added to the clock, for trying out reward days

  void onStart() override;

  void CheckRewards();
  // Claims availableReward (nothing when it is 0, or when now + debugTime is outside the stored years), then checks
  // again.
  void ClaimPrize();
  // Entry day - 1; an empty reward (logged) for a day outside the list.
  Reward GetReward(int day) const;
  // Time left until the next claim becomes possible; zero or less once it is.
  Ticks GetTimeDifference() const;
  // Forgets every claim: the keys hold their defaults again, debugTime is 0, lastRewardTime the earliest moment.
  void Reset();

 protected:
  void onResume() override { CheckRewards(); }
};

}  // namespace bl
