#pragma once
// StatsOverlay: the window's stats panel (F3, or `--stats` from the start): frame time and fps, then each pass's
// draw calls and triangles, from a StatsMeter and the renderer's count of the last frame. The text is refreshed a
// few times a second so that it can be read. It sits in the middle of the lower half, where a level's HUD leaves
// room at every aspect: its widgets keep to the edges and corners, its hints to the top and the left. Registers with
// the UiSystem while it lives; draws only while shown. Main thread only; the meter, the renderer and the UiSystem must
// outlive it.

#include <string>

#include "platform/core/Signal.h"
#include "platform/ui/Gui.h"

namespace bl {
class Renderer;
struct FrameStats;
class UiSystem;
}  // namespace bl

namespace bl::app {

class StatsMeter;

class StatsOverlay final : public GuiDrawer {
 public:
  StatsOverlay(UiSystem& ui, const StatsMeter& meter, const Renderer& renderer, bool shown);

  void toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }
  void onGui(Gui& gui) override;

  // The panel's text for a frame time and the renderer's count (also what tests read).
  static void describe(std::string& out, double frameMs, const FrameStats& stats);
  // Where the panel goes on a screen of this size, pixels from the top-left.
  static Rect panelRect(glm::vec2 screen);

 private:
  const StatsMeter& meter_;
  const Renderer& renderer_;
  bool shown_;
  std::string text_;
  int framesToRefresh_ = 0;
  Connection connection_;
};

}  // namespace bl::app
