#pragma once
// Stars: what a completed level earns (1 to 3) and the best of it per chapter and level, under
// keys::levelStarsKey(chapter, level). A completion earns 1; 2 when at least a third of the level's time limit is
// left; 3 when, besides, no crash took health and no in-level offer (time, fuel, health, cargo) was taken. The
// stored best is never lowered. A save from before stars has no key: it reads as "no stars" (nullopt), not as 0.
// Main thread only.

#include <optional>

namespace bl {

class Store;

namespace stars {

inline constexpr int kMost = 3;

// How a completed level went.
struct Run {
  float secondsLeft = 0.0f;
  float timeLimitSeconds = 0.0f;
  bool healthLost = false;
  bool offerTaken = false;
};

// 1 to 3. A level without a time limit (0) counts as having its whole time left.
int earned(const Run& run);

// The stored best of a level; nullopt when it was never stored. A stored value outside 1-3 (a damaged save) reads
// clamped into it.
std::optional<int> best(const Store& store, int chapter, int level);

// Stores `stars` as the level's best unless the best is higher already; returns the best after.
int record(Store& store, int chapter, int level, int stars);

// The sum of the stored bests of levels 1 to `levels` of a chapter.
int chapterTotal(const Store& store, int chapter, int levels);

}  // namespace stars
}  // namespace bl
