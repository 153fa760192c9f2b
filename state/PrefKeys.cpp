/*
 * Builds the numbered keys from a prefix, a decimal number and an optional suffix. Saved values
 * are found by these exact strings, so a changed format loses them.
 */
#include "state/PrefKeys.h"

namespace bl::keys {

namespace {
std::string composite(std::string_view prefix, int number, std::string_view suffix = {}) {
  std::string key(prefix);
  key += std::to_string(number);
  key += suffix;
  return key;
}
}  // namespace

std::string unlockLevelsKey(int chapter) { return composite(kUnlockLevelsPrefix, chapter); }

std::string busKey(int vehicle) { return composite(kBusPrefix, vehicle); }

std::string sceneStarsKey(int level) { return composite(kSceneStarsPrefix, level, kSceneStarsSuffix); }

std::string levelStarsKey(int chapter, int level) {
  // composite takes one number, so the level travels in the suffix.
  return composite(kLevelStarsPrefix, chapter, "_" + std::to_string(level));
}

}  // namespace bl::keys
