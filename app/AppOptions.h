#pragma once
// Everything the command line can set. Defaults are what `busline` with no arguments does.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "content/autopilot/Autopilot.h"
#include "content/autopilot/RouteDriver.h"
#include "content/gameplay/LevelChoice.h"

namespace bl::app {

struct AppOptions {
  bool headless = false;
  std::filesystem::path dataDir;        // empty: $XDG_DATA_HOME/busline or ~/.local/share/busline
  std::filesystem::path assetsDir;      // empty: the source tree's assets/
  std::optional<std::uint64_t> frames;  // stop after this many frames
  std::optional<double> seconds;        // stop after this many seconds of running time (unscaled)
  std::uint32_t seed = 1;
  std::string logLevel = "info";
  std::string demo;  // empty: the game; "ui": the UI demo scene
  // Straight into a level: --autoplay plays it by itself and exits 0 when it is completed, 1 when it fails;
  // --level opens it for a player.
  std::optional<content::LevelChoice> autoplay;
  int autoplayLastLevel = 0;  // --autoplay C:A-B: plays levels A to B through the menus
  // --autoplay-style: how the autopilot drives.
  content::DrivingStyle autoplayStyle = content::DrivingStyle::Normal;
  content::OfferAnswer autoplayOffers = content::OfferAnswer::Decline;  // --autoplay-offers
  bool autoplayCrashes = false;  // --autoplay-crashes: rams the crash objects until the health bar is empty
  bool autoplayWater = false;    // --autoplay-water: drives into the first water it comes near
  std::optional<content::LevelChoice> level;
  std::filesystem::path replay;   // --replay: plays this recorded run again; the save is not touched
  double clockOffsetHours = 0.0;  // the daily rewards' clock runs this far ahead (--clock-offset-hours)
  bool debugRewards = false;      // the daily rewards' debug panel (--debug-rewards)
  std::string menuScreen;         // opens this screen of the main menu by its buttons (--menu-screen)
  bool stats = false;             // --stats: the frames' figures as one JSON line on stderr at exit (RunStats.h)

  // Windowed and offscreen runs.
  bool offscreen = false;  // render without a display (SDL's offscreen video driver)
  bool vsync = true;
  int windowWidth = 1280;  // window points
  int windowHeight = 720;
  std::filesystem::path screenshot;  // empty: none; else saved once, at screenshotAtSeconds
  double screenshotAtSeconds = 0.0;  // running time (unscaled); 0 is the first frame
  // Instead: game seconds into the level being played (from its controller's start, as the autopilot's
  // game_seconds count), in the first level played that long (--shot-level-time).
  std::optional<double> screenshotLevelSeconds;
  bool exitAfterShot = false;           // end the run once --screenshot is saved (--exit-after-shot)
  std::optional<int> graphicsMemoryMB;  // unset: from the GL driver where it says, else 1024
  std::optional<int> qualityLevel;      // unset: the default level (1, Medium)

  // Start-up and the services beside the engine.
  std::optional<bool> consent;  // answer the consent dialog through its buttons when it shows
  bool skipSplash = false;
  std::string ads = "ready";  // the test-ads service: ready, slow, none or nofill
  bool analytics = true;      // false: the analytics check fails (`--analytics off`)
  std::string testAdvert;     // empty: none; interstitial, rewarded or banners, once one can show
};

}  // namespace bl::app
