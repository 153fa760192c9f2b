#pragma once
// Building blocks of the synthesised clips: a sine table read through phase accumulators, seeded noise, one-pole
// filters, envelopes stepped per sample (no exp or sin per sample: synthesis runs at start-up, on a budget) and a
// mono buffer to draw into. Used by ClipLibrary.cpp only.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace bl::synth {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A phase in cycles as a 32-bit fraction: it wraps by itself, and reads the sine table without a floor or a
// division.
using PhaseBits = std::uint32_t;

// sin(2π·phase) from a table with linear interpolation.
class SineTable {
 public:
  SineTable() {
    for (std::size_t i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  float at(PhaseBits phase) const {
    const std::uint32_t i = phase >> kFractionBits;
    const float frac = static_cast<float>(phase & kFractionMask) * (1.0f / static_cast<float>(kFractionMask + 1));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }
  // Any phase in cycles.
  float operator()(double cycles) const { return at(toBits(cycles - std::floor(cycles))); }
  static PhaseBits toBits(double cycles01) { return static_cast<PhaseBits>(cycles01 * 4294967296.0); }

 private:
  static constexpr std::size_t kSize = 4096;  // 12 bits of index, 20 of fraction
  static constexpr int kFractionBits = 20;
  static constexpr std::uint32_t kFractionMask = (1u << kFractionBits) - 1u;
  std::array<float, kSize + 1> table_{};
};

// A phase advanced by a frequency each sample.
class Phase {
 public:
  Phase() = default;
  Phase(double hz, int sampleRate, double startCycles = 0.0)
      : value_(SineTable::toBits(startCycles - std::floor(startCycles))) {
    setFrequency(hz, sampleRate);
  }
  void setFrequency(double hz, int sampleRate) {
    const double cycles = hz / sampleRate;
    // Through a signed 64-bit value, so that negative and above-Nyquist steps wrap as phases do.
    step_ = static_cast<PhaseBits>(static_cast<std::int64_t>(cycles * 4294967296.0 + 0.5));
  }
  // The current phase, then one sample on.
  PhaseBits next() {
    const PhaseBits v = value_;
    value_ += step_;
    return v;
  }

 private:
  PhaseBits value_ = 0;
  PhaseBits step_ = 0;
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
class AttackDecay {
 public:
  AttackDecay(double attack, double decay, int sampleRate)
      : attack_(std::max(1.0, attack * sampleRate)),
        factor_(static_cast<float>(std::exp(-1.0 / (decay * sampleRate)))) {}
  // Seconds until it has fallen below -40 dB, where the rest is masked by everything else in a clip.
  static double audibleFor(double attack, double decay) { return attack + 4.6 * decay; }
  float next() {
    if (n_ < attack_) return static_cast<float>(++n_ / attack_);
    level_ *= factor_;
    return level_;
  }

 private:
  double attack_;
  float factor_;
  double n_ = 0.0;
  float level_ = 1.0f;
};

// Attack, hold until length seconds, then an exponential release.
class Gate {
 public:
  Gate(double attack, double length, double release, int sampleRate)
      : attack_(std::max(1.0, attack * sampleRate)),
        hold_(length * sampleRate),
        factor_(static_cast<float>(std::exp(-1.0 / (release * sampleRate)))) {}
  float next() {
    const double n = n_++;
    if (n < attack_) return static_cast<float>((n + 1.0) / attack_);
    if (n < hold_) return 1.0f;
    level_ *= factor_;
    return level_;
  }

 private:
  double attack_;
  double hold_;
  float factor_;
  double n_ = 0.0;
  float level_ = 1.0f;
};

// A mono buffer. add() wraps around the end, so that a looping clip's sounds that run past its end continue at its
// start and the loop has no seam.
class Buffer {
 public:
  Buffer(double seconds, int sampleRate)
      : sampleRate_(sampleRate), samples_(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f) {}
  std::size_t size() const { return samples_.size(); }
  int rate() const { return sampleRate_; }
  double timeAt(std::size_t i) const { return static_cast<double>(i) / sampleRate_; }
  std::size_t indexAt(double seconds) const {
    return static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate_) % samples_.size();
  }
  std::size_t samplesIn(double seconds) const { return static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate_); }
  float& operator[](std::size_t i) { return samples_[i]; }
  // Adds count values of next() from index `first`, wrapping around the end.
  template <class Next>
  void addFrom(std::size_t first, std::size_t count, Next&& next) {
    std::size_t i = first % samples_.size();
    for (std::size_t j = 0; j < count; ++j) {
      samples_[i] += next();
      if (++i == samples_.size()) i = 0;
    }
  }
  // Scales to the given peak.
  void normalise(float peak) {
    float max = 0.0f;
    for (float s : samples_) max = std::max(max, std::abs(s));
    if (max <= 0.0f) return;
    const float k = peak / max;
    for (float& s : samples_) s *= k;
  }
  void fadeOut(double seconds) {
    const std::size_t n = std::min(samples_.size(), samplesIn(seconds));
    for (std::size_t i = 0; i < n; ++i)
      samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
  }
  std::vector<float> take() { return std::move(samples_); }

 private:
  int sampleRate_;
  std::vector<float> samples_;
};

// Band-limited noise with no seam at the loop point: the filters run over the buffer twice and only the second pass
// is kept, so their state at the start is the one they had at the end.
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
