/*
 * Rates a finished run and keeps the best rating per level. Both record and chapterTotal read
 * through best, so they see a stored value already clamped to 1-3 and can tell an absent key from
 * a low score.
 */
#include "state/Stars.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl::stars {

int earned(const Run& run) {
  // Multiplying avoids a division and includes the exact third: with a limit of 90, 30 seconds
  // left passes and 29 does not.
  const bool timeLeft = run.timeLimitSeconds <= 0.0f || run.secondsLeft * 3.0f >= run.timeLimitSeconds;
  if (!timeLeft) return 1;
  return run.healthLost || run.offerTaken ? 2 : kMost;
}

std::optional<int> best(const Store& store, int chapter, int level) {
  const std::string key = keys::levelStarsKey(chapter, level);
  if (!store.hasKey(key)) return std::nullopt;
  const int stored = store.getInt(key, keys::kLevelStarsDefault);
  if (stored < 1 || stored > kMost) {
    log::warn("stars: \"{}\" holds {}; read as {}", key, stored, std::clamp(stored, 1, kMost));
  }
  return std::clamp(stored, 1, kMost);
}

int record(Store& store, int chapter, int level, int stars) {
  const int earnedNow = std::clamp(stars, 1, kMost);
  const std::optional<int> before = best(store, chapter, level);
  // An equal result returns here too, without a write.
  if (before && *before >= earnedNow) return *before;
  store.setInt(keys::levelStarsKey(chapter, level), earnedNow);
  return earnedNow;
}

int chapterTotal(const Store& store, int chapter, int levels) {
  int total = 0;
  for (int level = 1; level <= levels; ++level) total += best(store, chapter, level).value_or(0);
  return total;
}

}  // namespace bl::stars
