#pragma once
// RunStats: what `--stats` reports about a run's frames, and the meter that gathers it. The meter counts the frames
// of the scene running last, from its warm-up on (the frames of a scene load and its first few are not typical);
// a run that ends back in the main menu after a level (the autopilot's) reports the last level played instead:
// frame time (the whole frame: game, drawing and showing it), and in a window each pass's draw calls and triangles
// as the renderer counted them. At exit the run prints toJson(meter.result()) as one line on stderr, so that an
// autopilot's summary stays the last line of stdout.
//
// Steady frames allocate nothing (a pass is named once, when it first draws). Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bl {
struct FrameStats;
}

namespace bl::app {

struct PassFigures {
  std::string name;        // "main", "shadows", "overlay", or the drawing camera's object name
  double drawCalls = 0.0;  // mean per frame
  double triangles = 0.0;  // mean per frame
};

struct RunStats {
  std::string scene;
  std::uint64_t frames = 0;  // frames measured
  double meanFrameMs = 0.0;
  double worstFrameMs = 0.0;
  double fps = 0.0;  // 1000 / meanFrameMs
  long peakRssKb = 0;
  // Windowed runs only; in drawing order (shadows, the cameras, the overlay).
  std::vector<PassFigures> passes;
  double drawCalls = 0.0;  // every pass, mean per frame
  double triangles = 0.0;
};

class StatsMeter {
 public:
  // Frames of a scene skipped before it is measured.
  static constexpr std::uint64_t kWarmUpFrames = 30;

  // One frame of the scene `scene` (compared by address: a new scene restarts the count) that took frameSeconds;
  // render is the renderer's count of it, or null headless.
  void addFrame(const void* scene, std::string_view sceneName, double frameSeconds, const FrameStats* render);

  // The last frames measured, smoothed: what the window's overlay shows. Mean of the recent frames.
  double recentFrameMs() const;
  RunStats result() const;

 private:
  RunStats current() const;

  struct Pass {
    std::string name;
    double drawCalls = 0.0;
    double triangles = 0.0;
  };
  void addPass(std::size_t& slot, std::string_view name, int drawCalls, std::uint64_t triangles);

  const void* scene_ = nullptr;
  std::string sceneName_;
  std::uint64_t sceneFrames_ = 0;
  std::uint64_t frames_ = 0;
  double totalSeconds_ = 0.0;
  double worstSeconds_ = 0.0;
  std::vector<Pass> passes_;
  std::array<double, 32> recent_{};
  std::size_t recentCount_ = 0;
  RunStats lastLevel_;  // the last scene other than the main menu, once it was left
};

// One JSON object, one line: {"scene": ..., "frames": N, "mean_frame_ms": ..., "worst_frame_ms": ..., "fps": ...,
// "peak_rss_kb": N, "draw_calls": ..., "triangles": ..., "passes": {"main": {"draw_calls": ..., "triangles": ...},
// ...}} (the last three in windowed runs only).
std::string toJson(const RunStats& stats);

// The process's peak resident set in KiB.
long peakRssKb();

}  // namespace bl::app
