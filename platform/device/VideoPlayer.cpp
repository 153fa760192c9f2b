/*
 * Stands in for video playback with a timed title card. play picks the clip and registers a drawer
 * with the UI, update counts the time and ends the clip on time or on input, and onGui paints the
 * card from the elapsed time alone. playing_ gates both update and onGui, and stop clears it and
 * removes the drawer.
 */
#include "platform/device/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bl {

namespace {

// Eases from 0 to 1 with no slope at either end: 0.25 gives about 0.16 and 0.5 gives 0.5. Clamping
// lets callers pass times before the start or after the end.
float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Rises past 1 and settles back: the card pops in.
float overshoot(float t) {
  // Shifted to run from -1 to 0, so the formula below gives exactly 0 at the start and 1 at the
  // end. In between it passes 1: an input of 0.6 gives about 1.1. A larger k overshoots further.
  t = std::clamp(t, 0.0f, 1.0f) - 1.0f;
  constexpr float k = 1.70158f;
  return 1.0f + t * t * ((k + 1.0f) * t + k);
}

// Drops the folders and the last extension: "videos/intro.mp4" becomes "intro". A dot in first
// place is kept, since cutting there would leave nothing.
std::string titleFromName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace

VideoPlayer::VideoPlayer(Engine& engine, std::vector<VideoClip> clips, float defaultSeconds)
    : engine_(engine), clips_(std::move(clips)), defaultSeconds_(defaultSeconds) {}

// Starting a clip while another plays replaces it and restarts the clock. A name missing from the
// list is not an error: it gets a title made from the name and the default length.
Status VideoPlayer::play(std::string_view clip, VideoCancel cancel) {
  if (clip.empty()) return fail("a video without a name");
  const auto known = std::find_if(clips_.begin(), clips_.end(), [&](const VideoClip& c) { return c.name == clip; });
  if (known != clips_.end()) {
    current_ = *known;
  } else {
    current_ = VideoClip{.name = std::string(clip), .title = titleFromName(clip), .seconds = defaultSeconds_};
  }
  cancel_ = cancel;
  elapsed_ = 0.0f;
  playing_ = true;
  // The connected test keeps a restart from registering a second drawer. Without a UI system the
  // clip still runs its time, just undrawn.
  if (UiSystem* ui = engine_.services().get<UiSystem>(); ui != nullptr && !drawing_.connected()) {
    drawing_ = ui->addGuiDrawer(*this, kGuiOrder);
  }
  log::info("video: playing \"{}\" for {:.1f} s", current_.name, current_.seconds);
  return {};
}

void VideoPlayer::stop() {
  playing_ = false;
  drawing_.disconnect();
}

// Input is tested before the time is added, so a press on the final frame counts as a skip. A clip
// of 0 seconds ends at its first update.
void VideoPlayer::update(float realSeconds, bool inputPressed) {
  if (!playing_) return;
  if (cancel_ == VideoCancel::OnInput && inputPressed) {
    log::info("video: \"{}\" skipped", current_.name);
    stop();
    return;
  }
  elapsed_ += realSeconds;
  if (elapsed_ >= current_.seconds) stop();
}

void VideoPlayer::onGui(Gui& gui) {
  if (!playing_) return;
  const glm::vec2 screen = gui.screenSize();
  const float t = elapsed_;
  // Keeps the progress bar's division away from zero for clips without a length.
  const float length = std::max(current_.seconds, 0.01f);
  gui.drawRect({0, 0, screen.x, screen.y}, {0.02f, 0.02f, 0.03f, 1.0f});

  // The card pops in, the title fades in after it, a bar under it fills with the clip's time.
  const float pop = overshoot(t / 0.45f);
  // The width follows the screen but is capped by its height, so the card keeps its shape on wide
  // screens: 1920 by 1080 gives 1188 by about 389 once settled.
  const glm::vec2 cardSize = glm::vec2(std::min(screen.x * 0.62f, screen.y * 1.1f), screen.y * 0.36f) * pop;
  const Rect card{0.5f * (screen.x - cardSize.x), 0.5f * (screen.y - cardSize.y), cardSize.x, cardSize.y};
  if (UiSystem* ui = engine_.services().get<UiSystem>()) {
    const int radius = std::clamp(static_cast<int>(screen.y * 0.03f), 4, 64);
    gui.drawTexture({card.x + radius * 0.4f, card.y + radius * 0.8f, card.width, card.height},
                    ui->sprites().shadow(radius, radius), {0, 0, 0, 0.6f});
    // A sliced look through immediate drawing: corners, edges and middle of a rounded rectangle.
    gui.drawRect({card.x + radius, card.y, card.width - 2.0f * radius, card.height}, current_.colour);
    // Together with the rectangle before it this forms a cross that leaves the four corner squares
    // open. The circles are two radii wide, so each fills one corner with its outer quarter.
    gui.drawRect({card.x, card.y + radius, card.width, card.height - 2.0f * radius}, current_.colour);
    const auto corner = ui->sprites().circle();
    const float d = 2.0f * static_cast<float>(radius);
    for (const glm::vec2 at :
         {glm::vec2(card.x, card.y), glm::vec2(card.x + card.width - d, card.y),
          glm::vec2(card.x, card.y + card.height - d), glm::vec2(card.x + card.width - d, card.y + card.height - d)}) {
      gui.drawTexture({at.x, at.y, d, d}, corner, current_.colour);
    }
  }
  // The title is invisible until 0.3 s, half faded in at 0.55 s and solid from 0.8 s.
  const float titleAlpha = smooth((t - 0.3f) / 0.5f);
  const int titleSize = std::max(8, static_cast<int>(screen.y * 0.11f));
  gui.drawText(card, current_.title,
               {.pixelSize = titleSize,
                .style = FontStyle::Bold,
                .colour = {0.1f, 0.1f, 0.12f, titleAlpha},
                .alignment = TextAnchor::MiddleCenter,
                .wrap = false});
  const float barWidth = cardSize.x * 0.5f;
  const Rect bar{0.5f * (screen.x - barWidth), card.y + card.height + screen.y * 0.05f, barWidth, screen.y * 0.008f};
  gui.drawRect(bar, {1, 1, 1, 0.15f});
  gui.drawRect({bar.x, bar.y, bar.width * std::clamp(t / length, 0.0f, 1.0f), bar.height}, {1, 1, 1, 0.8f});
  // Fades to black over the last moment.
  const float fade = smooth((t - (length - 0.35f)) / 0.35f);
  // Drawn last so that it covers everything. For a 3 s clip it starts at 2.65 s and is half black
  // at 2.825 s; a clip shorter than 0.35 s begins partly faded.
  if (fade > 0.0f) gui.drawRect({0, 0, screen.x, screen.y}, {0, 0, 0, fade});
}

}  // namespace bl
