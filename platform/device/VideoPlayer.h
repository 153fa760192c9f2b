#pragma once
// VideoPlayer: full-screen video for the start-up splash. The game ships no video files: a clip's name maps to an
// animated studio card (the studio's name on its colour, over black) shown for the clip's length. A clip the table
// does not list plays as a card titled with its file name, for the default length.
//
// Playing holds the screen: the card is drawn above every canvas (through the UiSystem's immediate drawing, when
// there is a window) until the clip's length has passed in real time, or, in the cancelling mode, until a key,
// click or touch arrives. Headless runs keep the same timing and draw nothing. Updated by the Device's onFrameBegin.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Result.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiSystem.h"

namespace bl {

class Engine;

struct VideoClip {
  std::string name{};   // as the game asks for it, e.g. "Studio.mp4"
  std::string title{};  // the card's text
  float seconds = 3.0f;
  glm::vec4 colour{0.96f, 0.77f, 0.18f, 1.0f};
};

enum class VideoCancel : std::uint8_t { Never, OnInput };

class VideoPlayer : public GuiDrawer {
 public:
  static constexpr int kGuiOrder = 1000;  // above other immediate drawers

  VideoPlayer(Engine& engine, std::vector<VideoClip> clips, float defaultSeconds);
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Starts a clip, replacing one that plays. The name must not be empty.
  Status play(std::string_view clip, VideoCancel cancel);
  void stop();
  bool isPlaying() const { return playing_; }
  // The clip playing (or last played) and its card.
  const VideoClip& clip() const { return current_; }
  float elapsedSeconds() const { return elapsed_; }

  // One frame: realSeconds of real time, and whether a key, click or touch went down in it.
  void update(float realSeconds, bool inputPressed);
  void onGui(Gui& gui) override;

 private:
  Engine& engine_;
  std::vector<VideoClip> clips_;
  float defaultSeconds_;
  VideoClip current_;
  VideoCancel cancel_ = VideoCancel::Never;
  bool playing_ = false;
  float elapsed_ = 0.0f;
  UiSystem::GuiConnection drawing_;
};

}  // namespace bl
