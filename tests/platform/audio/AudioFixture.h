/*
 * Gives audio tests an engine whose mixer opens no device, so sound is produced only when a test
 * asks for it. Game calls such as play() go to the source, an engine frame passes them to the
 * mixer, and render() then pulls samples on the calling thread.
 */
#pragma once
// An engine with a headless mixer, a listener and one source, and clips made to measure.

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace bl::test {

constexpr int kAudioRate = 44100;

// A sine of the given amplitude.
inline std::shared_ptr<const AudioClip> toneClip(double hz, double seconds, float amplitude = 0.5f) {
  // The length is rounded down to whole samples: 0.5 s gives 22050.
  std::vector<float> samples(static_cast<std::size_t>(seconds * kAudioRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] =
        amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kAudioRate));
  }
  return std::make_shared<const AudioClip>("tone", kAudioRate, std::move(samples));
}

class AudioFixture : public EngineFixture {
 protected:
  AudioMixer mixer{{.openDevice = false}};
  GameObject* ears = nullptr;
  AudioListener* listener = nullptr;
  GameObject* speaker = nullptr;
  AudioSource* source = nullptr;

  // The mixer is a member and is destroyed before the engine in the base class, so the engine must
  // let go of it first.
  ~AudioFixture() override {
    engine.removeSystem(mixer);
    engine.services().provide<AudioMixer>(nullptr);
  }

  void SetUp() override {
    // Registered before the scene loads, so the mixer is already there when the listener and the
    // source are created.
    engine.addSystem(mixer);
    engine.services().provide(&mixer);
    loadScene("Audio", [this](Scene& s) {
      ears = &s.createObject("Camera");
      listener = &ears->addComponent<AudioListener>();
      speaker = &s.createObject("Speaker");
      source = &speaker->addComponent<AudioSource>();
    });
  }

  // What the device would get next: interleaved stereo.
  std::vector<float> render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::kChannels);
    mixer.mix(out.data(), frames);
    return out;
  }
};

}  // namespace bl::test
