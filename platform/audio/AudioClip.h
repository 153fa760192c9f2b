#pragma once
// AudioClip: mono PCM samples at a sample rate, made from floats in [-1, 1] and kept as 16-bit integers (half the
// memory; sample * kSampleScale is the float again, within half a step). Immutable once made; shared between the
// sources that play it and the mixer (std::shared_ptr<const AudioClip>). Any thread may read it.
// A clip may be given its length and a synthesis in place of its samples: they are made, once, by the first read of
// samples(), so that a run that never mixes sound (headless) never pays for them. Its length is known from the start.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace bl {

class AudioClip {
 public:
  using Sample = std::int16_t;
  static constexpr float kSampleScale = 1.0f / 32767.0f;
  using Synthesis = std::function<std::vector<float>()>;

  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  // Made at the first read of samples(), which asserts that the synthesis gave frameCount samples.
  AudioClip(std::string name, int sampleRate, std::size_t frameCount, Synthesis synthesis);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<Sample>& samples() const;
  // Floats outside [-1, 1] are clipped.
  static std::vector<Sample> quantised(const std::vector<float>& samples);
  std::size_t frameCount() const { return frames_; }
  double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }

 private:
  std::string name_;
  int sampleRate_;
  std::size_t frames_;
  mutable Synthesis synthesis_;  // run once, then dropped
  mutable std::once_flag made_;
  mutable std::vector<Sample> samples_;
};

}  // namespace bl
