#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "tests/platform/audio/AudioAnalysis.h"

namespace bl {
namespace {

constexpr int kRate = 44100;

class ClipLibraryTest : public ::testing::Test {
 protected:
  static const ClipLibrary& library() {
    static const ClipLibrary shared(kRate);
    return shared;
  }
};

TEST_F(ClipLibraryTest, EveryClipIsThereAudibleAndInRange) {
  const std::string_view names[] = {
      ClipLibrary::kEngineLoop, ClipLibrary::kButtonClick, ClipLibrary::kCoinTick,      ClipLibrary::kLevelComplete,
      ClipLibrary::kLevelFail,  ClipLibrary::kWarningBeep, ClipLibrary::kAirBrake,      ClipLibrary::kIndicatorTick,
      ClipLibrary::kSiren,      ClipLibrary::kRainLoop,    ClipLibrary::kExplosion,     ClipLibrary::kSplash,
      ClipLibrary::kMenuMusic,  ClipLibrary::kDayAmbience, ClipLibrary::kNightAmbience, ClipLibrary::kBump,
      ClipLibrary::kStarPop,
  };
  EXPECT_EQ(library().clips().size(), std::size(names));
  for (std::string_view name : names) {
    SCOPED_TRACE(std::string(name));
    const auto clip = library().clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), kRate);
    EXPECT_GT(clip->lengthSeconds(), 0.02);
    EXPECT_LT(clip->lengthSeconds(), 10.0);
    float peak = 0.0f;
    for (float s : clip->samples()) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.2f);
  }
  EXPECT_EQ(library().clip("horn"), nullptr);
}

TEST_F(ClipLibraryTest, LoopsJoinWithoutASeam) {
  for (const auto& clip : library().clips()) {
    if (!ClipLibrary::isLoop(clip->name())) continue;
    SCOPED_TRACE(clip->name());
    const auto& s = clip->samples();
    // The jump from the last sample back to the first is no bigger than the steps inside the clip.
    std::vector<float> steps(s.size() - 1);
    for (std::size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::abs(s[i] - s[i - 1]);
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const float largeStep = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), largeStep + 1e-4f);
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
  const Case cases[] = {
      {ClipLibrary::kWarningBeep, ClipLibrary::kWarningBeepHz - 2.0, ClipLibrary::kWarningBeepHz + 2.0},
      {ClipLibrary::kEngineLoop, 20.0, 200.0},
      {ClipLibrary::kSiren, 500.0, 1100.0},
      {ClipLibrary::kCoinTick, 1900.0, 2700.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const auto clip = library().clip(c.name);
    const double hz = test::dominantHz(clip->samples(), kRate, 20.0, 5000.0, 2.0);
    EXPECT_GE(hz, c.lo);
    EXPECT_LE(hz, c.hi);
  }
}

TEST_F(ClipLibraryTest, EveryRunMakesTheSameClips) {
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
  EXPECT_EQ(later.synthesisMilliseconds(), 0.0);
  for (std::size_t i = 0; i < later.clips().size(); ++i) {
    const AudioClip& made = *later.clips()[i];
    const AudioClip& atStart = *library().clips()[i];
    SCOPED_TRACE(made.name());
    EXPECT_EQ(made.name(), atStart.name());
    EXPECT_EQ(made.frameCount(), atStart.frameCount());
    EXPECT_EQ(made.samples(), atStart.samples());
    EXPECT_EQ(&made.samples(), &made.samples()) << "made once";
  }
}

}  // namespace
}  // namespace bl
