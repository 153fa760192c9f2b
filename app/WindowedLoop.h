#pragma once
// WindowedLoop: the frame loop of windowed and offscreen runs. Opens the window and the renderer, takes every SDL
// event in one place and offers it first to the loop's own keys (F11 fullscreen, F12 screenshot, close) and then to
// each listener in the order added, ticks the engine in game frames of 1/60 s as many as the real time since the last
// show holds (FramePacer; a frame that loads a scene is shown at once and the rest wait for the next show), takes
// the --screenshot, and shows the frame, counting it in the StatsMeter (F3 shows the stats panel; the debug log
// has what the main camera drew, by source, at the screenshot and at the end of a --stats run). Focus, minimising
// and the background pause and resume the engine; so does a frame that stalls longer than the engine's clamp (the
// machine slept), so that clocks read from the device are read again. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppOptions.h"
#include "app/RunStats.h"
#include "app/StatsOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Result.h"

union SDL_Event;

namespace bl {
class GameplayScript;
class RenderWorld;
class Renderer;
class Window;
}  // namespace bl

namespace bl::app {

using EventListener = std::function<void(const SDL_Event&)>;

// The window's game frames are the headless ones, 1/60 s each, whatever the display's rate: a run plays the same in
// both (a replay too), and nothing of the game depends on the display. Real time is owed to the game and paid in
// whole frames; a stall beyond the engine's clamp, or more than kMaxFramesPerShow frames at once, is dropped.
class FramePacer {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr int kMaxFramesPerShow = 4;
  static constexpr double kJitterSeconds = 0.002;
  // The game frames to run for realSeconds of real time since the last call (0 when less than a frame is owed).
  int framesFor(double realSeconds);
  // Real time until a frame is owed.
  double secondsToNextFrame() const;
  // Frames that framesFor() gave and the loop did not run: owed again, paid at the next call.
  void giveBack(int frames);

 private:
  double owed_ = 0.0;
};

// What an event means for the application's pause (Engine::pause / resume): true for focus lost, minimised or sent
// to the background; false for focus gained, restored or back in the foreground; nullopt for anything else.
std::optional<bool> applicationPauseOf(const SDL_Event& event);

class WindowedLoop {
 public:
  WindowedLoop(Engine& engine, RenderWorld& world, const AppOptions& options, StatsMeter& stats);
  ~WindowedLoop();

  // The window and the renderer; the error says why there is no window.
  Status open();
  // Listeners see every event after the loop's own handling (input plugs in here).
  void addEventListener(EventListener listener);
  // Runs frames until shouldStop says so, the window is closed or --exit-after-shot's shot is saved. Returns the
  // engine's exit code.
  int run(const std::function<bool()>& shouldStop);
  // The run ended because --exit-after-shot's screenshot was taken.
  bool stoppedAfterShot() const { return stoppedAfterShot_; }

  Window& window() { return *window_; }
  Renderer& renderer() { return *renderer_; }

 private:
  void handleEvent(const SDL_Event& event);
  void saveScreenshot(const std::filesystem::path& file);
  // The debug log's breakdown of what the main camera drew (Renderer::describeMainView): at the screenshot, and at
  // the end of a --stats run.
  void logMainView();
  // Whether the frame just drawn is the one --screenshot asks for.
  bool screenshotDue();

  Engine& engine_;
  RenderWorld& world_;
  AppOptions options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  StatsMeter& stats_;
  std::unique_ptr<StatsOverlay> statsOverlay_;  // with a UiSystem to draw it
  std::vector<EventListener> listeners_;
  bool screenshotPending_ = false;
  bool stoppedAfterShot_ = false;
  Handle<GameplayScript> shotLevel_;  // the level whose time --shot-level-time counts, and when it started
  double shotLevelStart_ = 0.0;
  bool f12Requested_ = false;
  bool menuShown_ = false;  // the main menu's first frame has been logged
};

}  // namespace bl::app
