/*
 * Checks what the mixer produces by measuring rendered samples: level, strongest frequency and
 * exact silence. Two clocks run side by side here: runFrames() and runFor() advance engine time,
 * which decides isPlaying(), while render() advances the mixed sound. A change to a source is
 * therefore followed by one frame before the next render. The last tests mix on a second thread
 * while sources come and go, and run a source with no mixer at all.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "tests/platform/audio/AudioAnalysis.h"
#include "tests/platform/audio/AudioFixture.h"

namespace bl {
namespace {

using test::AudioFixture;
using test::kAudioRate;
using test::toneClip;

class AudioMixerTest : public AudioFixture {
 protected:
  // RMS of the left channel.
  static double level(const std::vector<float>& stereo) { return test::rms(stereo.data(), stereo.size() / 2, 2); }
  // Compares with exact zero, so even a faint remainder of a sound counts as not silent.
  static bool silent(const std::vector<float>& stereo) {
    return std::all_of(stereo.begin(), stereo.end(), [](float s) { return s == 0.0f; });
  }
};

TEST_F(AudioMixerTest, AHeadlessMixerOpensNoDeviceButStillMixes) {
  EXPECT_TRUE(mixer.open().ok());
  EXPECT_FALSE(mixer.deviceOpen());
  EXPECT_EQ(mixer.driverName(), "");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  source->setClip(toneClip(440.0, 1.0));
  source->play();
  // The frame hands the started source to the mixer; only then can a render contain it.
  runFrames(1);
  EXPECT_GT(level(render(1024)), 0.1);
}

TEST_F(AudioMixerTest, ASourceIsHeardAtItsClampedVolumeOnBothChannels) {
  struct Case {
    float set;
    float expected;
  };
  source->setClip(toneClip(440.0, 2.0, 0.5f));
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.354, which the volume scales: 0.25
  // gives 0.088. The last two cases lie outside the range and are clamped to 1 and 0.
  for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}}) {
    SCOPED_TRACE(c.set);
    source->setVolume(c.set);
    EXPECT_EQ(source->volume(), c.expected);
    source->play();
    runFrames(1);
    // 4410 frames are 0.1 s, or 44 full cycles of 440 Hz, so no partial cycle skews the RMS.
    const std::vector<float> out = render(4410);
    EXPECT_NEAR(level(out), 0.5 / std::sqrt(2.0) * c.expected, 0.01);
    // ASSERT stops at the first unequal pair instead of reporting thousands of them.
    for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);
  }
}

TEST_F(AudioMixerTest, PitchChangesTheFrequency) {
  source->setClip(toneClip(440.0, 2.0));
  for (const float pitch : {1.0f, 2.0f, 0.5f}) {
    source->setPitch(pitch);
    source->play();
    runFrames(1);
    // 0.2 s of sound, of which stride 2 picks the left channel. At pitch 2 the two-second clip
    // still lasts one second, so it does not run out here.
    const std::vector<float> out = render(8820);
    EXPECT_NEAR(test::dominantHz(out.data(), 8820, 2, kAudioRate, 100.0, 2000.0, 1.0), 440.0 * pitch, 2.0);
  }
  source->setPitch(100.0f);
  EXPECT_EQ(source->pitch(), AudioSource::kMaxPitch);
}

TEST_F(AudioMixerTest, PlayRestartsAPlayingSourceAndStopSilencesIt) {
  source->setClip(toneClip(440.0, 2.0));
  source->play();
  runFrames(1);
  const std::vector<float> first = render(1000);
  // Moves the sound on, so that a play() that merely continued would give samples other than the
  // first 1000.
  render(3000);
  source->play();
  runFrames(1);
  EXPECT_EQ(render(1000), first);  // from the start again
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  runFrames(1);
  EXPECT_TRUE(silent(render(1000)));
}

TEST_F(AudioMixerTest, AOneShotEndsByItselfWhileALoopGoesOn) {
  source->setClip(toneClip(440.0, 0.2));
  source->play();
  runFrames(1);
  const std::vector<float> out = render(13230);  // 0.3 s: the clip, then silence
  EXPECT_GT(test::rms(out.data(), 8000, 2), 0.1);
  // The clip is 0.2 s or 8820 frames long, and the buffer is interleaved, so the silence begins at
  // index 2 * 8820.
  EXPECT_TRUE(std::all_of(out.begin() + 2 * 8820, out.end(), [](float s) { return s == 0.0f; }));
  // 0.3 s have been rendered, but the engine has advanced little more than 0.1 s, so the source
  // still counts as playing. After another 0.15 s it is past its 0.2 s.
  runFor(0.1);
  EXPECT_TRUE(source->isPlaying());
  runFor(0.15);
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  source->play();
  runFrames(1);
  runFor(1.0);
  EXPECT_TRUE(source->isPlaying());
  // The position wraps with the loop and stays below the clip's length, although a full second has
  // passed.
  EXPECT_LT(source->playbackSeconds(), 0.2);
  const std::vector<float> looped = render(44100);
  // Measured near the end of the second, several repeats in, where a loop that stopped early would
  // be silent.
  EXPECT_GT(test::rms(looped.data() + 2 * 40000, 4000, 2), 0.1);
}

TEST_F(AudioMixerTest, DisablingOrDeactivatingStopsAndAnInactiveSourceDoesNotPlay) {
  source->setClip(toneClip(440.0, 2.0));
  source->play();
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  runFrames(1);
  EXPECT_TRUE(silent(render(1000)));
  // Playing a disabled source is ignored and is not kept for later.
  source->play();
  EXPECT_FALSE(source->isPlaying());

  source->setEnabled(true);
  source->play();
  speaker->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  runFrames(1);
  EXPECT_TRUE(silent(render(1000)));

  source->playOnEnable = true;
  speaker->setActive(true);
  // No frame has run yet: activation itself starts the source.
  EXPECT_TRUE(source->isPlaying());
  runFrames(1);
  EXPECT_FALSE(silent(render(1000)));
}

TEST_F(AudioMixerTest, WithoutAnEnabledListenerNothingIsHeard) {
  source->setClip(toneClip(440.0, 2.0));
  listener->setEnabled(false);
  source->play();
  runFrames(1);
  // Without a listener the source goes on playing unheard, so the sound returns below without
  // another play().
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(silent(render(1000)));
  listener->setEnabled(true);
  runFrames(1);
  EXPECT_FALSE(silent(render(1000)));
}

TEST_F(AudioMixerTest, SpatialSourcesFadeWithDistanceToTheListener) {
  source->setClip(toneClip(440.0, 5.0, 0.5f));
  source->spatial = true;
  source->minDistance = 1.0f;
  source->maxDistance = 50.0f;
  source->play();
  struct Case {
    float distance;
    double gain;
  };
  // The gain is 1 up to minDistance, falls linearly and is 0 from maxDistance on: at 25.5 it is
  // (50 - 25.5) / (50 - 1) = 0.5.
  for (const Case c : {Case{0.5f, 1.0}, Case{25.5f, 0.5}, Case{60.0f, 0.0}}) {
    SCOPED_TRACE(c.distance);
    speaker->transform().setPosition({0, 0, c.distance});
    runFrames(1);
    render(1024);  // the gain glides to its new value over one buffer
    EXPECT_NEAR(level(render(4410)), 0.5 / std::sqrt(2.0) * c.gain, 0.01);
  }
}

TEST_F(AudioMixerTest, MasterVolumeScalesAndTheSumIsClamped) {
  source->setClip(toneClip(440.0, 2.0, 1.0f));
  source->play();
  std::vector<AudioSource*> more;
  // With the fixture's source that makes four equal tones started together, whose sum would peak
  // near 4. Peaks of exactly 1 and -1 show the clamp.
  for (int i = 0; i < 3; ++i) {
    auto& s = engine.createObject("loud").addComponent<AudioSource>();
    s.setClip(toneClip(440.0, 2.0, 1.0f));
    s.play();
  }
  runFrames(1);
  const std::vector<float> loud = render(2000);
  EXPECT_EQ(*std::max_element(loud.begin(), loud.end()), 1.0f);
  EXPECT_EQ(*std::min_element(loud.begin(), loud.end()), -1.0f);
  mixer.setMasterVolume(0.0f);
  runFrames(1);
  EXPECT_TRUE(silent(render(1000)));
}

TEST_F(AudioMixerTest, SourcesBeyondTheVoiceLimitAreSilentButKeepTime) {
  // The tones are this quiet so that the sum of many voices is not clamped and their number can be
  // read from the level.
  const auto clip = toneClip(440.0, 0.5, 0.01f);
  std::vector<AudioSource*> sources;
  // The fixture's source takes one voice without making a sound, so kMaxVoices - 1 of these are
  // heard and the last four are not.
  for (std::size_t i = 0; i < AudioMixer::kMaxVoices + 3; ++i) {
    auto& s = engine.createObject("crowd").addComponent<AudioSource>();
    s.setClip(clip);
    s.play();
    sources.push_back(&s);
  }
  runFrames(1);
  // The fixture's own source holds a voice too.
  EXPECT_NEAR(level(render(4410)), 0.01 / std::sqrt(2.0) * (AudioMixer::kMaxVoices - 1), 0.002);
  runFor(0.6);
  // The last source created had no voice, yet it ends once its 0.5 s are over.
  EXPECT_FALSE(sources.back()->isPlaying());
}

TEST_F(AudioMixerTest, TheAudioThreadMixesWhileSourcesComeAndGo) {
  // Sources are created, played, restarted and destroyed while another thread mixes; under the sanitizers a clip
  // freed while the mix reads it, or a race on the voice table, fails here.
  std::atomic<bool> done{false};
  // The thread uses the fixture's mixer, so it must be joined before the test returns.
  std::thread audio([&] {
    std::vector<float> buffer(512 * AudioMixer::kChannels);
    while (!done) mixer.mix(buffer.data(), 512);
  });
  for (int frame = 0; frame < 240; ++frame) {
    auto& s = engine.createObject("shot").addComponent<AudioSource>();
    s.setClip(toneClip(300.0 + frame, 0.05));
    s.setPitch(1.0f + static_cast<float>(frame % 5) * 0.3f);
    s.play();
    // Replaces the clip of a source that may be in the middle of a mix, which can drop the old
    // clip's last owner on this side.
    if (frame % 3 == 0) source->setClip(toneClip(500.0, 0.1));
    source->play();
    // Every second source is destroyed right after play(), before a frame has run for it.
    if (frame % 2 == 0) engine.destroy(s.gameObject());
    runFrames(1);
  }
  // Must come before join(), since the thread loops until it sees the flag.
  done = true;
  audio.join();
  EXPECT_GT(mixer.sourceCount(), 0u);
}

// Without an audio system at all a source still keeps time, so game logic that waits for a sound reads the same.
class SilentSourceTest : public test::EngineFixture {};

TEST_F(SilentSourceTest, WithoutAMixerASourceStillEndsOnTime) {
  AudioSource* source = nullptr;
  loadScene("Silent", [&](Scene& s) { source = &s.createObject("beep").addComponent<AudioSource>(); });
  source->setClip(toneClip(440.0, 0.5));
  // 0.5 s at double pitch last 0.25 s, so the source is still playing after 0.2 s and has ended
  // after 0.3 s.
  source->setPitch(2.0f);
  source->play();
  runFor(0.2);
  EXPECT_TRUE(source->isPlaying());
  runFor(0.1);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace bl
