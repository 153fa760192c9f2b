#pragma once
// Building blocks of the synthesised clips: a sine table, seeded noise, one-pole filters, envelopes and a mono
// buffer to draw into. Used by ClipLibrary.cpp only.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace bl::synth {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// sin(2π·cycles) from a table with linear interpolation: several times cheaper than std::sin per sample.
class SineTable {
 public:
  SineTable() {
    for (std::size_t i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  float operator()(double cycles) const {
    const double wrapped = cycles - std::floor(cycles);
    const double at = wrapped * kSize;
    const std::size_t i = std::min(static_cast<std::size_t>(at), kSize - 1);
    const float frac = static_cast<float>(at - static_cast<double>(i));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }

 private:
  static constexpr std::size_t kSize = 4096;
  std::array<float, kSize + 1> table_{};
};

// White noise in [-1, 1] from a fixed seed, so that every run makes the same clips.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }
  // In [0, 1).
  float unit() { return 0.5f * (next() + 1.0f) * 0.9999999f; }

 private:
  std::uint32_t state_;
};

class OnePole {
 public:
  OnePole(float cutoffHz, int sampleRate) { setCutoff(cutoffHz, sampleRate); }
  void setCutoff(float cutoffHz, int sampleRate) {
    a_ = 1.0f - static_cast<float>(std::exp(-kTwoPi * cutoffHz / sampleRate));
  }
  float lowpass(float x) {
    z_ += a_ * (x - z_);
    return z_;
  }
  float highpass(float x) { return x - lowpass(x); }

 private:
  float a_ = 1.0f;
  float z_ = 0.0f;
};

// Rises linearly over attack seconds, then decays exponentially with time constant decay.
inline float attackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// A mono buffer. add() wraps around the end, so that a looping clip's sounds that run past its end continue at its
// start and the loop has no seam.
class Buffer {
 public:
  Buffer(double seconds, int sampleRate)
      : sampleRate_(sampleRate), samples_(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f) {}
  std::size_t size() const { return samples_.size(); }
  int rate() const { return sampleRate_; }
  double timeAt(std::size_t i) const { return static_cast<double>(i) / sampleRate_; }
  std::size_t indexAt(double seconds) const { return static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate_); }
  float& operator[](std::size_t i) { return samples_[i]; }
  void add(std::size_t i, float value) { samples_[i % samples_.size()] += value; }
  // Scales to the given peak.
  void normalise(float peak) {
    float max = 0.0f;
    for (float s : samples_) max = std::max(max, std::abs(s));
    if (max <= 0.0f) return;
    const float k = peak / max;
    for (float& s : samples_) s *= k;
  }
  std::vector<float> take() { return std::move(samples_); }

 private:
  int sampleRate_;
  std::vector<float> samples_;
};

// Low-passed noise with no seam at the loop point: the filter runs over the buffer twice and only the second pass
// is kept, so its state at the start is the one it had at the end.
inline void addLoopedNoise(Buffer& buffer, Noise& noise, float lowHz, float highHz, float level) {
  std::vector<float> white(buffer.size());
  for (float& w : white) w = noise.next();
  OnePole low(highHz, buffer.rate());
  OnePole high(lowHz, buffer.rate());
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      const float v = high.highpass(low.lowpass(white[i]));
      if (pass == 1) buffer[i] += v * level;
    }
  }
}

}  // namespace bl::synth
