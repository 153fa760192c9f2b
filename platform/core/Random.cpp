#include "platform/core/Random.h"

namespace bl {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Our own mapping, not std::uniform_real_distribution, so that sequences match across standard libraries.
  const double unit = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
  return minInclusive + static_cast<float>(unit) * (maxInclusive - minInclusive);
}

}  // namespace bl
