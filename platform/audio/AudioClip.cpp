#include "platform/audio/AudioClip.h"

#include "platform/core/Assert.h"

namespace bl {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
  BL_ASSERT(sampleRate > 0, "a clip needs a positive sample rate");
}

}  // namespace bl
