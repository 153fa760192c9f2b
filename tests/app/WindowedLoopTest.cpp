#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/WindowedLoop.h"

namespace bl::app {
namespace {

TEST(WindowedLoopTest, FocusMinimisingAndTheBackgroundPauseAndResume) {
  struct Case {
    Uint32 type;
    Uint8 windowEvent;
    std::optional<bool> pause;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_APP_WILLENTERBACKGROUND, 0, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
      {SDL_APP_DIDENTERFOREGROUND, 0, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, std::nullopt},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, std::nullopt},
      {SDL_KEYDOWN, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SDL_Event event{};
    event.type = c.type;
    if (c.type == SDL_WINDOWEVENT) event.window.event = c.windowEvent;
    EXPECT_EQ(applicationPauseOf(event), c.pause) << "event " << c.type << "/" << int(c.windowEvent);
  }
}

// The window's game frames are whole 1/60 s frames whatever the display's rate, so a run plays there as headless.
TEST(WindowedLoopTest, TheWindowRunsWholeGameFramesWhateverTheDisplaysRate) {
  constexpr double kFrame = FramePacer::kFrameSeconds;
  struct Case {
    const char* display;
    double showSeconds;
    int shows;
    int frames;  // game frames over all the shows
  };
  const Case cases[] = {
      {"60 Hz with jitter", kFrame + 0.0015, 60, 60},
      {"60 Hz, jitter the other way", kFrame - 0.0015, 60, 60},
      {"144 Hz", 1.0 / 144.0, 144, 60},
      {"30 Hz", 1.0 / 30.0, 30, 60},
      {"a stall of a second", 1.0, 1, FramePacer::kMaxFramesPerShow},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    int frames = 0;
    int most = 0;
    for (int i = 0; i < c.shows; ++i) {
      const int now = pacer.framesFor(c.showSeconds);
      frames += now;
      most = std::max(most, now);
    }
    EXPECT_NEAR(frames, c.frames, 1) << c.display;
    EXPECT_LE(most, FramePacer::kMaxFramesPerShow) << c.display;
    EXPECT_GE(pacer.secondsToNextFrame(), 0.0) << c.display;
    EXPECT_LE(pacer.secondsToNextFrame(), kFrame) << c.display;
  }
}

// Frames a show did not run (it showed a new scene's first frame at once) are paid at the next show, within the
// same limit of frames a show.
TEST(WindowedLoopTest, FramesGivenBackArePaidAtTheNextShow) {
  constexpr double kFrame = FramePacer::kFrameSeconds;
  FramePacer pacer;
  ASSERT_EQ(pacer.framesFor(3 * kFrame + 0.004), 3);
  pacer.giveBack(2);
  EXPECT_EQ(pacer.framesFor(0.0), 2);
  EXPECT_EQ(pacer.framesFor(0.0), 0);
  pacer.giveBack(3);
  EXPECT_EQ(pacer.framesFor(0.3), FramePacer::kMaxFramesPerShow);
  EXPECT_LE(pacer.secondsToNextFrame(), kFrame);
  EXPECT_EQ(pacer.framesFor(0.0), 1) << "what a show could not catch up is dropped as before";
}

}  // namespace
}  // namespace bl::app
