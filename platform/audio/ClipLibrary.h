#pragma once
// ClipLibrary: the game's sounds, synthesised when the library is made (at start-up; a few milliseconds) and the
// same on every run. Nothing is read from disk. Clips marked as loops join end to start without a seam; play them on
// a looping AudioSource.
//
//   engine_loop      loop  diesel rumble at idle; raise the source's pitch with the vehicle's speed (1 = idle)
//   button_click           short UI click
//   coin_tick              two-note chime for cash counting up
//   star_pop               bright rising sparkle of a star appearing
//   level_complete         rising major arpeggio
//   level_fail             falling brass line
//   warning_beep           kWarningBeepHz tone, a quarter second
//   air_brake              hiss of a brake releasing
//   indicator_tick   loop  tick-tock of the turn indicators, 0.8 s
//   siren            loop  rising and falling wail, 2 s
//   rain_loop        loop  rain with drops
//   explosion              boom with a low thump
//   splash                 water splash with bubbles
//   bump                   dull knock of a vehicle bumping into something
//   menu_music       loop  8 s of bass, chords, melody and drums at 120 beats a minute
//   day_ambience     loop  wind and birds
//   night_ambience   loop  crickets and a low wind
//
// Synthesis::AtStart (with a sound device): the synthesis runs on a worker thread started by the constructor, so that
// the game's start-up (the window, the renderer, the first scene) goes on meanwhile; the first call that reads a
// clip waits for it to end. Synthesis::OnFirstRead (headless, where nothing is mixed): each clip's samples are made
// when something first reads them, so a run that plays no sound makes none; lengths are known at once. Owned by the
// application; sources share its clips. Main thread only, apart from that worker.

#include <future>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bl {

class ClipLibrary {
 public:
  static constexpr std::string_view kEngineLoop = "engine_loop";
  static constexpr std::string_view kButtonClick = "button_click";
  static constexpr std::string_view kCoinTick = "coin_tick";
  static constexpr std::string_view kStarPop = "star_pop";
  static constexpr std::string_view kLevelComplete = "level_complete";
  static constexpr std::string_view kLevelFail = "level_fail";
  static constexpr std::string_view kWarningBeep = "warning_beep";
  static constexpr std::string_view kAirBrake = "air_brake";
  static constexpr std::string_view kIndicatorTick = "indicator_tick";
  static constexpr std::string_view kSiren = "siren";
  static constexpr std::string_view kRainLoop = "rain_loop";
  static constexpr std::string_view kExplosion = "explosion";
  static constexpr std::string_view kSplash = "splash";
  static constexpr std::string_view kBump = "bump";
  static constexpr std::string_view kMenuMusic = "menu_music";
  static constexpr std::string_view kDayAmbience = "day_ambience";
  static constexpr std::string_view kNightAmbience = "night_ambience";

  static constexpr float kWarningBeepHz = 880.0f;

  enum class Synthesis { AtStart, OnFirstRead };

  explicit ClipLibrary(int sampleRate = 44100, Synthesis synthesis = Synthesis::AtStart);
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // Null, and a log line, for a name the library does not have.
  std::shared_ptr<const AudioClip> clip(std::string_view name) const;
  const std::vector<std::shared_ptr<const AudioClip>>& clips() const {
    wait();
    return clips_;
  }
  static bool isLoop(std::string_view name);
  // How long the synthesis at start took (also logged); 0 when made on first read.
  double synthesisMilliseconds() const {
    wait();
    return synthesisMilliseconds_;
  }

 private:
  void synthesiseAll();
  void wait() const;

  std::vector<std::shared_ptr<const AudioClip>> clips_;
  double synthesisMilliseconds_ = 0.0;
  mutable std::future<void> synthesis_;  // valid until waited for
};

}  // namespace bl
