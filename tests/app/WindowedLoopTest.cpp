#include <SDL.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bl::app
