#include "platform/core/Random.h"

namespace bl {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

std::uint32_t Random::derivedSeed(std::uint32_t stream) const {
  // splitmix64's finaliser over both numbers: a one-bit change in either changes about half the result's bits.
  std::uint64_t z = (static_cast<std::uint64_t>(seed_) << 32 | stream) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Our own mapping, not std::uniform_real_distribution, so that sequences match across standard libraries.
  const double unit = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
  return minInclusive + static_cast<float>(unit) * (maxInclusive - minInclusive);
}

}  // namespace bl
