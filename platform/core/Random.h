#pragma once
// The seedable random source. One per Engine, seeded from the command line's --seed: the same seed gives the same
// game. Every draw of the game comes from it: directly (range, value), or from a generator of its own seeded with
// derivedSeed, where a stream's draws must not shift the others' (a particle system, a world's placement).

#include <cstdint>
#include <random>

namespace bl {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : seed_(seed), sequenceSeed_(seed), engine_(seed) {}
  // Starts the sequence again from `seed`.
  void seed(std::uint32_t seed) {
    seed_ = seed;
    sequenceSeed_ = seed;
    engine_.seed(seed);
  }
  std::uint32_t seed() const { return seed_; }

  // Starts the sequence of direct draws again from `sequenceSeed`, keeping the seed that derivedSeed uses: a level
  // starts its draws from a number a replay can give again, while its world is placed as before.
  void restartSequence(std::uint32_t sequenceSeed) {
    sequenceSeed_ = sequenceSeed;
    engine_.seed(sequenceSeed);
  }
  // What the sequence last started from (the seed, or restartSequence's number).
  std::uint32_t sequenceSeed() const { return sequenceSeed_; }
  // A full 32-bit draw, for seeding a sequence of its own.
  std::uint32_t nextSeed() { return static_cast<std::uint32_t>(engine_()); }

  // A seed for the generator of one stream, from this source's seed and `stream` only: it does not advance the
  // sequence and does not depend on what was drawn before. Different seeds or streams give unrelated values.
  std::uint32_t derivedSeed(std::uint32_t stream) const;

  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::uint32_t seed_;
  std::uint32_t sequenceSeed_;
  std::mt19937 engine_;
};

}  // namespace bl
