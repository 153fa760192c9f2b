/*
 * Draws a translucent panel of frame statistics as a GUI drawer. The constructor registers the
 * object with the UI, which then calls onGui(); while shown, that rebuilds the cached text through
 * describe() every so many draws and paints it at panelRect(). Both helpers are static and depend
 * only on their arguments.
 */
#include "app/StatsOverlay.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "app/RunStats.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace bl::app {

namespace {

constexpr int kRefreshFrames = 15;
// Seven lines of 13 pixels: the header, the shadows, three cameras and the overlay.
constexpr glm::vec2 kPanelSize{360.0f, 118.0f};
constexpr int kTextPixels = 13;

// Each pass starts with its own newline, so the text never ends in an empty line; 12345 triangles
// read as 12.3k.
void passLine(std::string& out, std::string_view name, int drawCalls, std::uint64_t triangles) {
  fmt::format_to(std::back_inserter(out), "\n  {}: {} draws, {:.1f}k triangles", name, drawCalls,
                 static_cast<double>(triangles) / 1000.0);
}

}  // namespace

StatsOverlay::StatsOverlay(UiSystem& ui, const StatsMeter& meter, const Renderer& renderer, bool shown)
    : meter_(meter), renderer_(renderer), shown_(shown), connection_(ui.addGuiDrawer(*this, 1000)) {
  // describe() clears and refills this same string, so a refresh need not allocate while the text
  // fits.
  text_.reserve(512);
}

void StatsOverlay::describe(std::string& out, double frameMs, const FrameStats& stats) {
  out.clear();
  int drawCalls = stats.shadowDrawCalls + stats.overlayDrawCalls;
  std::uint64_t triangles = stats.shadowTriangles + stats.overlayTriangles;
  for (const CameraFrameStats& c : stats.cameras) {
    drawCalls += c.drawCalls;
    triangles += c.triangles;
  }
  // A frame time of zero, before anything is measured, shows 0 fps instead of dividing by it; 20
  // ms shows 50.
  fmt::format_to(std::back_inserter(out), "{:.1f} ms  {:.0f} fps\ndraw calls {}  triangles {:.1f}k", frameMs,
                 frameMs > 0.0 ? 1000.0 / frameMs : 0.0, drawCalls, static_cast<double>(triangles) / 1000.0);
  passLine(out, "shadows", stats.shadowDrawCalls, stats.shadowTriangles);
  for (const CameraFrameStats& c : stats.cameras) {
    // The camera may be gone by the time its counts are read; its line then stays, under a generic
    // name.
    const Camera* camera = c.camera.get();
    const bool main = camera != nullptr && camera->gameObject().tag() == "MainCamera";
    passLine(out,
             main                ? "main"
             : camera != nullptr ? std::string_view(camera->gameObject().name())
                                 : "camera",
             c.drawCalls, c.triangles);
  }
  passLine(out, "overlay", stats.overlayDrawCalls, stats.overlayTriangles);
}

// Centred across, with the bottom edge at three quarters of the height: 1920 by 1080 gives x 780
// and y 692, ending at 810. Rounding keeps the corner on whole pixels.
Rect StatsOverlay::panelRect(glm::vec2 screen) {
  // Between the first plays' tutorial card (left of the middle) and the driving controls along the bottom.
  return {std::round(0.5f * (screen.x - kPanelSize.x)), std::round(0.75f * screen.y - kPanelSize.y), kPanelSize.x,
          kPanelSize.y};
}

void StatsOverlay::onGui(Gui& gui) {
  if (!shown_) return;
  // The counter starts at 0, so the first shown draw fills the text, then every fifteenth does.
  // Hidden draws return earlier and do not count.
  if (--framesToRefresh_ <= 0) {
    framesToRefresh_ = kRefreshFrames;
    describe(text_, meter_.recentFrameMs(), renderer_.stats());
  }
  const Rect panel = panelRect(gui.screenSize());
  gui.drawRect(panel, {0.0f, 0.0f, 0.0f, 0.6f});
  gui.drawText({panel.x + 8.0f, panel.y + 4.0f, panel.width - 16.0f, panel.height - 8.0f}, text_,
               {.pixelSize = kTextPixels, .colour = {1.0f, 1.0f, 1.0f, 1.0f}, .wrap = false});
}

}  // namespace bl::app
