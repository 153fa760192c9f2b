/*
 * Works out which reward day can be claimed from the stored last claim and the current time, and
 * records new claims. CheckRewards derives availableReward and lastReward from the Store, and runs
 * at start, on resume and after a claim attempt. It needs now and debugTime to be set first, which
 * onStart takes care of.
 */
#include "menus/DailyRewards.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

void DailyRewards::onStart() {
  InitializeDate();
  if (isErrorConnect) {
    onInitialize.raise(true, errorMessage);
    return;
  }
  const int debugHours = menus_detail::store(engine()).getInt(keys::kDebugTime, keys::kDebugTimeDefault);
  // Checked before the conversion to ticks, which a larger number of hours could overflow.
  if (debugHours < -kMaxDebugHours || debugHours > kMaxDebugHours) {
    log::warn("daily rewards: \"DebugTime\" {} hours lies beyond the calendar; 0 is used", debugHours);
    debugTime = Ticks::zero();
  } else {
    debugTime = std::chrono::hours(debugHours);
  }
  CheckRewards();
  onInitialize.raise(false, "");
}

void DailyRewards::CheckRewards() {
  Store& store = menus_detail::store(engine());
  const std::string text = store.getString(keys::kLastRewardTime, keys::kLastRewardTimeDefault);
  lastReward = store.getInt(keys::kLastReward, keys::kLastRewardDefault);
  // The value is compared with the cycle length and increased by one below, so it must lie between
  // 0 and rewards.size().
  if (lastReward < 0 || static_cast<std::size_t>(lastReward) > rewards.size()) {
    log::warn("daily rewards: \"LastReward\" {} is not a day of the {}-day cycle; 0 is used", lastReward,
              rewards.size());
    lastReward = 0;
  }
  if (text.empty()) {
    availableReward = 1;
    return;
  }
  const std::optional<LocalDateTime> parsed = parseRoundTripText(text);
  if (!parsed) {
    log::warn("daily rewards: \"LastRewardTime\" \"{}\" is not a date and time; taken as never claimed", text);
    availableReward = 1;
    lastReward = 0;
    return;
  }
  lastRewardTime = *parsed;
  // Only the distance in time counts, in whole periods: 20 hours give 0, 30 hours give 1 and 50
  // hours give 2, whether now lies after or before the last claim.
  Ticks elapsed = (now + debugTime) - lastRewardTime;
  if (elapsed < Ticks::zero()) elapsed = -elapsed;
  const long long days = elapsed / kPeriod;
  if (days == 0) {
    availableReward = 0;
  } else if (days == 1) {
    // In a 7-day cycle, a last claim of day 3 offers day 4, while day 7 offers day 1 and clears
    // lastReward for the new cycle.
    if (static_cast<std::size_t>(lastReward) == rewards.size()) {
      availableReward = 1;
      lastReward = 0;
    } else {
      availableReward = lastReward + 1;
    }
  } else {
    availableReward = 1;
    lastReward = 0;
  }
}

void DailyRewards::ClaimPrize() {
  // Taken once, so the moment tested is also the moment stored.
  const LocalDateTime claimed = now + debugTime;
  if (availableReward >= 1 && !isStorable(claimed)) {
    log::error("daily rewards: the clock reads {}, outside the years {} to {} a claim can be stored in; not claimed",
               toRoundTripText(claimed), kFirstStoredYear, kLastStoredYear);
  } else if (availableReward >= 1) {
    // Listeners run before the Store is written and before CheckRewards changes availableReward.
    onClaimPrize.raise(availableReward);
    Store& store = menus_detail::store(engine());
    store.setInt(keys::kLastReward, availableReward);
    store.setString(keys::kLastRewardTime, toRoundTripText(claimed));
    // Stored in whole hours, cut towards zero: 90 minutes become 1.
    store.setInt(keys::kDebugTime, static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(debugTime).count()));
  } else {
    log::error("daily rewards: the reward of this period has been claimed already");
  }
  // Rereads the claim just stored, whose elapsed time is under one period, so availableReward
  // drops to 0.
  CheckRewards();
}

Reward DailyRewards::GetReward(int day) const {
  if (day < 1 || static_cast<std::size_t>(day) > rewards.size()) {
    log::warn("daily rewards: day {} is not in the {}-day list", day, rewards.size());
    return {};
  }
  return rewards[static_cast<std::size_t>(day - 1)];
}

// Claimed at 10:00 and now 16:00 with no debugTime: -6 + 24 leaves 18 hours; a debugTime of 2
// hours leaves 16.
Ticks DailyRewards::GetTimeDifference() const { return (lastRewardTime - now) - debugTime + kPeriod; }

// availableReward and lastReward keep their values until CheckRewards runs again.
void DailyRewards::Reset() {
  // The store keeps keys for good; their defaults read the same as absent ones.
  Store& store = menus_detail::store(engine());
  store.setInt(keys::kLastReward, keys::kLastRewardDefault);
  store.setString(keys::kLastRewardTime, keys::kLastRewardTimeDefault);
  store.setInt(keys::kDebugTime, keys::kDebugTimeDefault);
  debugTime = Ticks::zero();
  lastRewardTime = LocalDateTime::earliest();
}

}  // namespace bl
