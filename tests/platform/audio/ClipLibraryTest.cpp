/*
 * Checks synthesised audio clips through their stored samples: rounding and clipping to 16 bits,
 * loudness, loop joins, pitch and repeatability. The library tests share one ClipLibrary, which
 * the first test to ask for it builds and the rest read. The last two tests build a second library
 * beside it and pair the clips by index, so the order of clips() has to be as repeatable as the
 * samples themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "tests/platform/audio/AudioAnalysis.h"

namespace bl {
namespace {

constexpr int kRate = 44100;

class ClipLibraryTest : public ::testing::Test {
 protected:
  // The function-local static is built on the first call and then reused, so the test process
  // synthesises this library once. It is const because tests run in no promised order and must not
  // affect each other.
  static const ClipLibrary& library() {
    static const ClipLibrary shared(kRate);
    return shared;
  }
};

// Samples are kept as 16-bit integers: each within half a step of the float it was made from, clipped to [-1, 1].
TEST(AudioClipTest, SamplesAreKeptInSixteenBitsWithinHalfAStep) {
  // The last two values lie outside [-1, 1] and must come back as 1 and -1; 1e-6 is far below half
  // a step and may round to zero.
  const std::vector<float> floats{0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1e-6f, 0.123456f, 1.5f, -3.0f};
  const AudioClip clip("table", 8000, floats);
  ASSERT_EQ(clip.frameCount(), floats.size());
  ASSERT_EQ(clip.samples().size(), floats.size());
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const float expected = std::clamp(floats[i], -1.0f, 1.0f);
    // Half a step is the most that rounding to the nearest integer can lose; the extra 1e-7 leaves
    // room for float error in the multiplication.
    EXPECT_NEAR(static_cast<float>(clip.samples()[i]) * AudioClip::kSampleScale, expected,
                0.5f * AudioClip::kSampleScale + 1e-7f)
        << floats[i];
  }
  // Full scale is symmetric: -1 is stored as -32767, not as the lowest 16-bit value, -32768.
  EXPECT_EQ(clip.samples()[1], 32767);
  EXPECT_EQ(clip.samples()[2], -32767);
}

TEST_F(ClipLibraryTest, EveryClipIsThereAudibleAndInRange) {
  const std::string_view names[] = {
      ClipLibrary::kEngineLoop, ClipLibrary::kButtonClick, ClipLibrary::kCoinTick,      ClipLibrary::kLevelComplete,
      ClipLibrary::kLevelFail,  ClipLibrary::kWarningBeep, ClipLibrary::kAirBrake,      ClipLibrary::kIndicatorTick,
      ClipLibrary::kSiren,      ClipLibrary::kRainLoop,    ClipLibrary::kExplosion,     ClipLibrary::kSplash,
      ClipLibrary::kMenuMusic,  ClipLibrary::kDayAmbience, ClipLibrary::kNightAmbience, ClipLibrary::kBump,
      ClipLibrary::kStarPop,
  };
  // With the lookups below, the equal count ties this table to the library: a clip added there has
  // to be listed here too.
  EXPECT_EQ(library().clips().size(), std::size(names));
  for (std::string_view name : names) {
    SCOPED_TRACE(std::string(name));
    const auto clip = library().clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), kRate);
    EXPECT_GT(clip->lengthSeconds(), 0.02);
    EXPECT_LT(clip->lengthSeconds(), 10.0);
    float peak = 0.0f;
    int fullScaleRun = 0, longestFullScaleRun = 0;  // a synthesis past [-1, 1] is clipped to runs at full scale
    for (const AudioClip::Sample s : clip->samples()) {
      peak = std::max(peak, std::abs(static_cast<float>(s) * AudioClip::kSampleScale));
      // The run counts neighbouring samples at either limit and falls back to 0 at the first one
      // below it. Samples of 32767, 32767, 100 give 1, 2, 0, so the longest run is 2 and the check
      // fails, while a lone peak at full scale passes.
      fullScaleRun = std::abs(s) >= 32767 ? fullScaleRun + 1 : 0;
      longestFullScaleRun = std::max(longestFullScaleRun, fullScaleRun);
    }
    EXPECT_LT(longestFullScaleRun, 2);
    EXPECT_GT(peak, 0.2f);
  }
  // An unknown name gives null rather than a substitute clip.
  EXPECT_EQ(library().clip("horn"), nullptr);
}

TEST_F(ClipLibraryTest, LoopsJoinWithoutASeam) {
  for (const auto& clip : library().clips()) {
    // A one-shot clip is never joined end to start, so its two ends may differ freely.
    if (!ClipLibrary::isLoop(clip->name())) continue;
    SCOPED_TRACE(clip->name());
    const auto& s = clip->samples();
    // The jump from the last sample back to the first is no bigger than the steps inside the clip.
    std::vector<float> steps(s.size() - 1);
    for (std::size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::abs(s[i] - s[i - 1]);
    // Puts the 99.9th percentile step in its sorted place without sorting the rest. A clip of
    // 44100 samples has 44099 steps and uses index 44054, leaving 44 steps at least as large after
    // it, so a few sharp jumps inside the clip cannot excuse a bad seam.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const float largeStep = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), largeStep + 1.0f) << "within a step of rounding to 16 bits";
  }
  EXPECT_TRUE(ClipLibrary::isLoop(ClipLibrary::kEngineLoop));
  EXPECT_FALSE(ClipLibrary::isLoop(ClipLibrary::kExplosion));
}

TEST_F(ClipLibraryTest, TheTonesAreWhereTheyShouldBe) {
  struct Case {
    std::string_view name;
    double lo;
    double hi;
  };
  // The beep is held to within 2 Hz of its declared pitch; the other sounds get a broad band
  // instead.
  const Case cases[] = {
      {ClipLibrary::kWarningBeep, ClipLibrary::kWarningBeepHz - 2.0, ClipLibrary::kWarningBeepHz + 2.0},
      {ClipLibrary::kEngineLoop, 20.0, 200.0},
      {ClipLibrary::kSiren, 500.0, 1100.0},
      {ClipLibrary::kCoinTick, 1900.0, 2700.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const auto clip = library().clip(c.name);
    std::vector<float> mono(clip->samples().size());
    std::transform(clip->samples().begin(), clip->samples().end(), mono.begin(),
                   [](AudioClip::Sample v) { return static_cast<float>(v) * AudioClip::kSampleScale; });
    const double hz = test::dominantHz(mono, kRate, 20.0, 5000.0, 2.0);
    EXPECT_GE(hz, c.lo);
    EXPECT_LE(hz, c.hi);
  }
}

TEST_F(ClipLibraryTest, EveryRunMakesTheSameClips) {
  // Built from nothing with the same rate, so samples that depended on the clock or on unseeded
  // random numbers would differ here.
  const ClipLibrary again(kRate);
  for (std::size_t i = 0; i < again.clips().size(); ++i) {
    EXPECT_EQ(again.clips()[i]->samples(), library().clips()[i]->samples()) << again.clips()[i]->name();
  }
  EXPECT_GT(again.synthesisMilliseconds(), 0.0);
}

// Headless, clips are made when first read: the same lengths at once, the same samples once read.
TEST_F(ClipLibraryTest, ClipsMadeOnFirstReadMatchThoseMadeAtStart) {
  const ClipLibrary later(kRate, ClipLibrary::Synthesis::OnFirstRead);
  ASSERT_EQ(later.clips().size(), library().clips().size());
  // This has to come before the loop, whose calls to samples() make the clips.
  EXPECT_EQ(later.synthesisMilliseconds(), 0.0);
  for (std::size_t i = 0; i < later.clips().size(); ++i) {
    const AudioClip& made = *later.clips()[i];
    const AudioClip& atStart = *library().clips()[i];
    SCOPED_TRACE(made.name());
    EXPECT_EQ(made.name(), atStart.name());
    // Compared before samples() is called on this clip, so the length must be known without
    // synthesis.
    EXPECT_EQ(made.frameCount(), atStart.frameCount());
    EXPECT_EQ(made.samples(), atStart.samples());
    EXPECT_EQ(&made.samples(), &made.samples()) << "made once";
  }
}

}  // namespace
}  // namespace bl
