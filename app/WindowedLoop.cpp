#include "app/WindowedLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "app/Application.h"
#include "level/GameplayScript.h"
#include "platform/core/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

namespace bl::app {

namespace {

// Where the vsync the player asked for is not granted (virtual displays, the offscreen driver), frames are paced
// to this rate instead of spinning.
constexpr double kPacedFrameSeconds = 1.0 / 60.0;

std::filesystem::path timestampedScreenshot(const std::filesystem::path& dataDir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof(name), "busline-%Y%m%d-%H%M%S.png", &local);
  return dataDir / "screenshots" / name;
}

}  // namespace

int FramePacer::framesFor(double realSeconds) {
  // A display at the game's own rate shows a frame each time, its vsync jitter notwithstanding.
  if (std::abs(realSeconds - kFrameSeconds) < kJitterSeconds) realSeconds = kFrameSeconds;
  owed_ += std::clamp(realSeconds, 0.0, static_cast<double>(Time::kMaxDeltaSeconds));
  int frames = 0;
  while (owed_ >= kFrameSeconds - 1e-6 && frames < kMaxFramesPerShow) {
    owed_ -= kFrameSeconds;
    ++frames;
  }
  // What one show could not catch up is dropped, as the engine's clamp drops a long frame.
  if (frames == kMaxFramesPerShow) owed_ = std::min(owed_, static_cast<double>(kFrameSeconds));
  owed_ = std::max(owed_, 0.0);
  return frames;
}

double FramePacer::secondsToNextFrame() const { return std::max(0.0, kFrameSeconds - owed_); }

void FramePacer::giveBack(int frames) { owed_ += static_cast<double>(std::max(frames, 0)) * kFrameSeconds; }

std::optional<bool> applicationPauseOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: return false;
        default: return std::nullopt;
      }
    case SDL_APP_WILLENTERBACKGROUND: return true;
    case SDL_APP_DIDENTERFOREGROUND: return false;
    default: return std::nullopt;
  }
}

WindowedLoop::WindowedLoop(Engine& engine, RenderWorld& world, const AppOptions& options, StatsMeter& stats)
    : engine_(engine),
      world_(world),
      options_(options),
      stats_(stats),
      screenshotPending_(!options.screenshot.empty()) {}

WindowedLoop::~WindowedLoop() {
  statsOverlay_.reset();
  renderer_.reset();  // its GL objects go while the context is there
  window_.reset();
}

Status WindowedLoop::open() {
  auto window = Window::create({.title = "Busline",
                                .size = {options_.windowWidth, options_.windowHeight},
                                .vsync = options_.vsync,
                                .resizable = true,
                                .offscreen = options_.offscreen});
  if (!window) return fail(window.error());
  window_ = std::move(window).value();
  auto renderer = Renderer::create(*window_, world_, engine_);
  if (!renderer) return fail(renderer.error());
  renderer_ = std::move(renderer).value();
  if (UiSystem* ui = engine_.services().get<UiSystem>()) {
    statsOverlay_ = std::make_unique<StatsOverlay>(*ui, stats_, *renderer_, options_.stats);
  }
  return {};
}

void WindowedLoop::addEventListener(EventListener listener) { listeners_.push_back(std::move(listener)); }

void WindowedLoop::handleEvent(const SDL_Event& event) {
  if (const std::optional<bool> pause = applicationPauseOf(event)) {
    if (*pause) {
      engine_.pause();  // the store commits
    } else {
      engine_.resume();
    }
  }
  switch (event.type) {
    case SDL_QUIT: engine_.requestQuit(0); break;
    case SDL_KEYDOWN:
      if (event.key.repeat != 0) break;
      if (event.key.keysym.sym == SDLK_F11) window_->toggleFullscreen();
      if (event.key.keysym.sym == SDLK_F12) f12Requested_ = true;
      if (event.key.keysym.sym == SDLK_F3 && statsOverlay_) statsOverlay_->toggle();
      break;
    default: break;
  }
}

void WindowedLoop::saveScreenshot(const std::filesystem::path& file) {
  if (Status saved = renderer_->saveScreenshot(file); !saved) {
    log::error("screenshot: {}", saved.error());
  } else {
    log::info("screenshot saved: {}", file.string());
  }
}

void WindowedLoop::logMainView() {
  if (log::get().should_log(spdlog::level::debug))
    log::debug("render: the main view\n{}", renderer_->describeMainView());
}

bool WindowedLoop::screenshotDue() {
  if (!options_.screenshotLevelSeconds) return engine_.time().unscaledTime() >= options_.screenshotAtSeconds;
  // Counted from the frame its controller started, as the autopilot counts: a restart or the next level of a run
  // starts the count again.
  GameplayScript* level = GameplayScript::gsh.get();
  if (level == nullptr || !level->isStarted()) return false;
  if (shotLevel_.get() != level) {
    shotLevel_ = GameplayScript::gsh;
    shotLevelStart_ = engine_.time().time();
  }
  return engine_.time().time() - shotLevelStart_ >= *options_.screenshotLevelSeconds - 1e-9;
}

int WindowedLoop::run(const std::function<bool()>& shouldStop) {
  BL_ASSERT(window_ && renderer_, "open() the loop before running it");
  const bool pace = options_.vsync && !window_->vsyncActive();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 previous = SDL_GetPerformanceCounter();
  FramePacer pacer;
  pacer.giveBack(1);  // nothing is on screen yet: the first frame runs at once, not a frame from now
  // A replay without vsync is watched (or tested) as fast as it draws: one game frame a show, whatever the time.
  const bool asFastAsDrawn = !options_.vsync && !options_.replay.empty();
  while (!shouldStop()) {
    window_->pollEvents([this](const SDL_Event& event) {
      handleEvent(event);
      for (const EventListener& listener : listeners_) listener(event);
    });
    if (engine_.quitRequested()) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    const double delta = static_cast<double>(now - previous) / frequency;
    previous = now;
    // A stall past the engine's clamp drops the time it lost, so whatever counts real time from the game's frames
    // falls behind: a pause and a resume make it read the device's clock again.
    if (delta > Time::kMaxDeltaSeconds && !engine_.paused()) {
      engine_.pause();
      engine_.resume();
    }
    const int frames = asFastAsDrawn ? 1 : pacer.framesFor(delta);
    if (frames == 0) {
      // The display runs faster than the game's frames: wait for the next one instead of showing the same again.
      std::this_thread::sleep_for(std::chrono::duration<double>(pacer.secondsToNextFrame()));
      continue;
    }
    for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
      const Scene* showing = &engine_.scenes().activeScene();
      engine_.tick(FramePacer::kFrameSeconds);
      // A scene's first frame is shown at once (the menu's at start-up): the frames still owed are run after it,
      // rather than drawn behind a long load where nobody sees them.
      if (&engine_.scenes().activeScene() != showing) {
        pacer.giveBack(frames - i - 1);
        break;
      }
    }

    // Both read the frame just drawn, before it is shown.
    if (screenshotPending_ && screenshotDue()) {
      screenshotPending_ = false;
      if (options_.screenshotLevelSeconds) {
        log::info("screenshot: {:.2f} s of game time into the level", engine_.time().time() - shotLevelStart_);
      }
      saveScreenshot(options_.screenshot);
      logMainView();
      stoppedAfterShot_ = options_.exitAfterShot;
    }
    if (f12Requested_) {
      f12Requested_ = false;
      saveScreenshot(timestampedScreenshot(options_.dataDir));
    }
    window_->swap();
    if (stoppedAfterShot_) {
      log::info("screenshot: the run ends here (--exit-after-shot)");
      break;
    }
    if (!menuShown_ && engine_.scenes().activeScene().name() == "MainMenu") {
      // On the wall clock, so that a start-up measurement (bench/startup/launch.sh) can take it from the launch.
      menuShown_ = true;
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      log::info("startup: the first frame of the main menu is on screen (clock {}.{:09d})", now.tv_sec, now.tv_nsec);
    }
    const Scene& scene = engine_.scenes().activeScene();
    stats_.addFrame(&scene, scene.name(), static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency,
                    &renderer_->stats());

    if (pace) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      if (spent < kPacedFrameSeconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(kPacedFrameSeconds - spent));
      }
    }
  }
  if (options_.stats) logMainView();
  if (screenshotPending_ && options_.screenshotLevelSeconds) {
    log::warn("screenshot: not taken, no level was played for {:.2f} s of game time", *options_.screenshotLevelSeconds);
  } else if (screenshotPending_) {
    log::warn("screenshot: not taken, the run ended at {:.2f} s, before --at {:.2f}", engine_.time().unscaledTime(),
              options_.screenshotAtSeconds);
  }
  return engine_.exitCode();
}

int Application::runWindowed() {
  // The offscreen driver is chosen by an SDL hint, which the audio thread may be reading while it opens the device.
  if (options_.offscreen) (void)systems_->audio().finishOpening();  // a failure is logged
  WindowedLoop loop(*engine_, *renderWorld_, options_, stats_);
  if (Status opened = loop.open(); !opened) {
    log::error("{}; run with --headless to play without a window, or --offscreen to render without a display",
               opened.error());
    return 1;
  }
  InputSystem& input = systems_->input();
  if (Status started = input.startDevices(); !started) log::warn("game controllers: {}", started.error());
  // A replay hears no hands: only what the window tells the input (its size).
  const bool replaying = player_ != nullptr;
  loop.addEventListener([&input, replaying](const SDL_Event& e) {
    if (!replaying || e.type == SDL_WINDOWEVENT) input.handleEvent(e);
  });
  const int ran = loop.run([this] { return shouldStop(); });
  const int exitCode = endRun(ran, loop.stoppedAfterShot());
  printStats();
  engine_->pause();
  return exitCode;
}

}  // namespace bl::app
