/*
 * Holds a clip's samples as 16-bit integers, converted either in the constructor or on the first
 * call of samples().
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"

namespace bl {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(samples.size()), samples_(quantised(samples)) {
  BL_ASSERT(sampleRate > 0, "a clip needs a positive sample rate");
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frameCount, Synthesis synthesis)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(frameCount), synthesis_(std::move(synthesis)) {
  BL_ASSERT(sampleRate > 0, "a clip needs a positive sample rate");
  BL_ASSERT(synthesis_ != nullptr, "a clip made later needs its synthesis");
}

std::vector<AudioClip::Sample> AudioClip::quantised(const std::vector<float>& samples) {
  std::vector<Sample> out(samples.size());
  // Clamping first keeps the product within the 16-bit range: 0.5 becomes 16384, and 3.0 becomes
  // 32767, as 1.0 does.
  std::transform(samples.begin(), samples.end(), out.begin(),
                 [](float s) { return static_cast<Sample>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
  return out;
}

const std::vector<AudioClip::Sample>& AudioClip::samples() const {
  // Threads that arrive during the synthesis wait here for it to finish, so none sees a
  // half-filled vector.
  std::call_once(made_, [this] {
    if (!synthesis_) return;
    samples_ = quantised(synthesis_());
    // Frees whatever the function had captured.
    synthesis_ = nullptr;
    BL_ASSERT(samples_.size() == frames_, "a clip's synthesis gave another length than it was given");
  });
  return samples_;
}

}  // namespace bl
