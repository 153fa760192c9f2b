// The SDL back end: the disk driver as a device whose output can be read back, and the dummy fallback.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/audio/ClipLibrary.h"
#include "tests/platform/audio/AudioAnalysis.h"
#include "tests/platform/audio/AudioFixture.h"
#include "tests/support/TempDir.h"

namespace bl {
namespace {

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedEnv() { unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};

class AudioDeviceTest : public test::EngineFixture {
 protected:
  test::TempDir dir;
};

TEST_F(AudioDeviceTest, TheDiskDriverRecordsTheSynthesisedBeepAtItsFrequency) {
  const std::filesystem::path file = dir.path() / "out.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
  ClipLibrary clips;
  AudioMixer mixer({.openDevice = true, .bufferFrames = 512});
  engine.addSystem(mixer);
  engine.services().provide(&mixer);
  ASSERT_TRUE(mixer.open().ok());
  EXPECT_EQ(mixer.driverName(), "disk");
  ASSERT_EQ(mixer.sampleRate(), test::kAudioRate);

  AudioSource* beep = nullptr;
  loadScene("Device", [&](Scene& s) {
    s.createObject("Camera").addComponent<AudioListener>();
    beep = &s.createObject("Beep").addComponent<AudioSource>();
  });
  beep->setClip(clips.clip(ClipLibrary::kWarningBeep));
  beep->play();
  engine.tick(1.0f / 60.0f);  // hands the source to the audio thread
  // Frames at their real pace until the device has written half a second more than it had (a loaded machine may
  // write slower than real time).
  std::error_code error;
  const auto bytesPerSecond = static_cast<std::uintmax_t>(test::kAudioRate * AudioMixer::kChannels * sizeof(float));
  const std::uintmax_t enough = std::filesystem::file_size(file, error) + bytesPerSecond / 2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::file_size(file, error) < enough && std::chrono::steady_clock::now() < deadline) {
    engine.tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  engine.scenes().unloadAll();
  mixer.close();
  engine.removeSystem(mixer);
  engine.services().provide<AudioMixer>(nullptr);

  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good());
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> stereo(bytes.size() / sizeof(float));
  std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
  ASSERT_GT(stereo.size(), 2u * 11025u);

  // The beep is the stretch that is not silent.
  std::size_t first = stereo.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < stereo.size(); i += 2) {
    if (std::abs(stereo[i]) > 0.01f) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, last);
  const std::size_t frames = (last - first) / 2;
  EXPECT_NEAR(static_cast<double>(frames) / test::kAudioRate, 0.27, 0.03);  // a quarter second and its release
  const double hz = test::dominantHz(stereo.data() + first, frames, 2, test::kAudioRate, 200.0, 4000.0, 1.0);
  EXPECT_NEAR(hz, ClipLibrary::kWarningBeepHz, 2.0);
}

TEST_F(AudioDeviceTest, WithoutAWorkingDriverTheDummyOneTakesOver) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  AudioMixer mixer({.openDevice = true});
  ASSERT_TRUE(mixer.open().ok());
  EXPECT_TRUE(mixer.deviceOpen());
  EXPECT_EQ(mixer.driverName(), "dummy");
  mixer.close();
  EXPECT_FALSE(mixer.deviceOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  mixer.close();
}

// Opened in the background, the device is the same one open() gives: the first frame after it opened starts it, a
// close while it is still opening waits for it and leaves SDL audio stopped.
TEST_F(AudioDeviceTest, ABackgroundOpenEndsAsTheSameDeviceAndCloseWaitsForIt) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  {
    AudioMixer mixer({.openDevice = true});
    engine.addSystem(mixer);
    mixer.openInBackground();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mixer.deviceOpen() && std::chrono::steady_clock::now() < deadline) {
      engine.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(mixer.deviceOpen()) << "a frame starts the device once it has opened";
    EXPECT_EQ(mixer.driverName(), "dummy");
    EXPECT_EQ(mixer.sampleRate(), 44100);
    EXPECT_TRUE(mixer.finishOpening().ok());
    mixer.close();
    engine.removeSystem(mixer);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
  }
  {
    AudioMixer mixer({.openDevice = true});
    mixer.openInBackground();
    mixer.close();
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr) << "nothing left running";
  }
  AudioMixer silent({.openDevice = false});
  silent.openInBackground();
  EXPECT_TRUE(silent.finishOpening().ok());
  EXPECT_FALSE(silent.deviceOpen());
}

}  // namespace
}  // namespace bl
