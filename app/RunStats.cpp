/*
 * Gathers frame times and draw counts for the scene being run and prints them as JSON. addFrame is
 * called once a frame and adds to running totals, which start again when the scene's address
 * changes; the figures of a scene other than the main menu are first saved in lastLevel_. current
 * turns the totals into means, and result chooses between the running scene and the saved one.
 */
#include "app/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace bl::app {

namespace {
constexpr std::string_view kMainMenuScene = "MainMenu";
}

void StatsMeter::addFrame(const void* scene, std::string_view sceneName, double frameSeconds,
                          const FrameStats* render) {
  if (scene != scene_) {
    // Kept when the scene changes, never per frame.
    if (frames_ > 0 && sceneName_ != kMainMenuScene) lastLevel_ = current();
    scene_ = scene;
    sceneName_.assign(sceneName);
    sceneFrames_ = 0;
    frames_ = 0;
    totalSeconds_ = worstSeconds_ = 0.0;
    passes_.clear();
    recentCount_ = 0;
  }
  // A ring of 32 entries: the 33rd frame overwrites the first. It is filled before the warm-up
  // test, so recentFrameMs has a value from the first frame.
  recent_[recentCount_++ % recent_.size()] = frameSeconds;
  // Frames 1 to 30 stop here; the 31st is the first one measured.
  if (++sceneFrames_ <= kWarmUpFrames) return;
  ++frames_;
  totalSeconds_ += frameSeconds;
  worstSeconds_ = std::max(worstSeconds_, frameSeconds);
  if (render == nullptr) return;
  std::size_t slot = 0;
  addPass(slot, "shadows", render->shadowDrawCalls, render->shadowTriangles);
  for (const CameraFrameStats& camera : render->cameras) {
    const Camera* c = camera.camera.get();
    const bool main = c != nullptr && c->gameObject().tag() == "MainCamera";
    addPass(slot,
            main           ? std::string_view("main")
            : c != nullptr ? std::string_view(c->gameObject().name())
                           : "camera",
            camera.drawCalls, camera.triangles);
  }
  addPass(slot, "overlay", render->overlayDrawCalls, render->overlayTriangles);
}

void StatsMeter::addPass(std::size_t& slot, std::string_view name, int drawCalls, std::uint64_t triangles) {
  // Passes come in the same order every frame, so the slot to look at first is the next one.
  auto it = slot < passes_.size() && passes_[slot].name == name
                ? passes_.begin() + static_cast<std::ptrdiff_t>(slot)
                : std::find_if(passes_.begin(), passes_.end(), [&](const Pass& p) { return p.name == name; });
  // A new name goes to the end, so passes_ keeps the order of first appearance. Passes that share
  // a name are added into one entry.
  if (it == passes_.end()) it = passes_.insert(passes_.end(), Pass{std::string(name)});
  it->drawCalls += drawCalls;
  it->triangles += static_cast<double>(triangles);
  // Points past the entry just used. If a camera skips a frame, the next pass is found by the
  // search and the following guesses fit again.
  slot = static_cast<std::size_t>(it - passes_.begin()) + 1;
}

double StatsMeter::recentFrameMs() const {
  // Until the ring is full only its first recentCount_ entries belong to this scene.
  const std::size_t n = std::min(recentCount_, recent_.size());
  if (n == 0) return 0.0;
  return std::accumulate(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(n), 0.0) * 1000.0 /
         static_cast<double>(n);
}

RunStats StatsMeter::result() const {
  if (sceneName_ == kMainMenuScene && lastLevel_.frames > 0) {
    RunStats stats = lastLevel_;
    // The saved figure dates from when the level was left; the peak may have grown since.
    stats.peakRssKb = peakRssKb();
    return stats;
  }
  return current();
}

RunStats StatsMeter::current() const {
  RunStats stats;
  stats.scene = sceneName_;
  stats.frames = frames_;
  stats.peakRssKb = peakRssKb();
  // Leaves the means at 0 instead of dividing by zero.
  if (frames_ == 0) return stats;
  const double n = static_cast<double>(frames_);
  stats.meanFrameMs = totalSeconds_ * 1000.0 / n;
  stats.worstFrameMs = worstSeconds_ * 1000.0;
  // Derived from the mean time: 100 frames in 1.5 s give 15 ms and 66.7 fps.
  stats.fps = stats.meanFrameMs > 0.0 ? 1000.0 / stats.meanFrameMs : 0.0;
  for (const Pass& pass : passes_) {
    // Divided by all measured frames, also those without this pass: 10 calls in 50 of 100 frames
    // give 5.
    stats.passes.push_back({pass.name, pass.drawCalls / n, pass.triangles / n});
    stats.drawCalls += pass.drawCalls / n;
    stats.triangles += pass.triangles / n;
  }
  return stats;
}

namespace {

// Object names are the game's own, but a name is still quoted safely.
std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += fmt::format("\\u{:04x}", static_cast<int>(c));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string toJson(const RunStats& s) {
  std::string out = fmt::format(
      "{{\"scene\": {}, \"frames\": {}, \"mean_frame_ms\": {:.3f}, \"worst_frame_ms\": {:.3f}, \"fps\": {:.1f}, "
      "\"peak_rss_kb\": {}",
      jsonString(s.scene), s.frames, s.meanFrameMs, s.worstFrameMs, s.fps, s.peakRssKb);
  // Headless runs record no passes, so these keys are left out, not printed as zeros.
  if (!s.passes.empty()) {
    out += fmt::format(", \"draw_calls\": {:.1f}, \"triangles\": {:.0f}, \"passes\": {{", s.drawCalls, s.triangles);
    for (std::size_t i = 0; i < s.passes.size(); ++i) {
      out += fmt::format("{}{}: {{\"draw_calls\": {:.1f}, \"triangles\": {:.0f}}}", i == 0 ? "" : ", ",
                         jsonString(s.passes[i].name), s.passes[i].drawCalls, s.passes[i].triangles);
    }
    out += "}";
  }
  return out + "}";
}

long peakRssKb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  // Linux gives this value in KiB already.
  return usage.ru_maxrss;
}

}  // namespace bl::app
