#pragma once
// Measurements on rendered sound: the strongest frequency (a Goertzel scan), level and seams.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace bl::test {

// Power of frequency hz in samples[first + k * stride], k < count.
inline double powerAt(const float* samples, std::size_t count, std::size_t stride, int rate, double hz) {
  const double w = 2.0 * std::numbers::pi * hz / rate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0;
  double s2 = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const double s0 = samples[k * stride] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The strongest frequency between lo and hi, to within step Hz.
inline double dominantHz(const float* samples, std::size_t count, std::size_t stride, int rate, double lo, double hi,
                         double step) {
  double best = lo;
  double bestPower = -1.0;
  for (double hz = lo; hz <= hi; hz += step) {
    const double p = powerAt(samples, count, stride, rate, hz);
    if (p > bestPower) {
      bestPower = p;
      best = hz;
    }
  }
  return best;
}

inline double dominantHz(const std::vector<float>& mono, int rate, double lo, double hi, double step) {
  return dominantHz(mono.data(), mono.size(), 1, rate, lo, hi, step);
}

inline double rms(const float* samples, std::size_t count, std::size_t stride = 1) {
  double sum = 0.0;
  for (std::size_t k = 0; k < count; ++k) sum += static_cast<double>(samples[k * stride]) * samples[k * stride];
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

}  // namespace bl::test
