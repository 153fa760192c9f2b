#pragma once
// AudioClip: mono PCM samples (floats in [-1, 1]) at a sample rate. Immutable once made; shared between the sources
// that play it and the mixer (std::shared_ptr<const AudioClip>). Any thread may read it.

#include <cstddef>
#include <string>
#include <vector>

namespace bl {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frameCount() const { return samples_.size(); }
  double lengthSeconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

}  // namespace bl
