#pragma once
// Application: the store, the engine and its systems, the scenes, and the frame loop.
//
// Construction order is destruction order reversed: the data directory's lock outlives the store, the store outlives
// the engine (the last hooks may write to it), the engine's systems outlive the engine. Headless runs fixed frames of
// 1/60 s as fast as the CPU allows.

#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/DataDir.h"
#include "app/GameSystems.h"
#include "app/RenderGraphics.h"
#include "app/RunStats.h"
#include "app/RunSummary.h"
#include "content/autopilot/MenuPilot.h"
#include "content/autopilot/MenuTour.h"
#include "content/replay/ReplayPlayer.h"
#include "content/replay/ReplayRecorder.h"
#include "menus/WallClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/Store.h"

namespace bl::content {
class StartupServices;
}

namespace bl::app {

class Application {
 public:
  // Checks that the data directory can be created and written and takes its lock (DataDir.h) for the run; the error
  // names the path, or says that another running copy holds the save. With --replay, reads the replay instead (the
  // run keeps its store in memory and takes no lock); the error says why it cannot be played.
  static Result<std::unique_ptr<Application>> create(const AppOptions& options);
  ~Application();

  // The exit code of a run whose progress could not all be saved (a full disk, a directory or a dangling link in
  // place of the save): it wins over the run's own code.
  static constexpr int kExitUnsaved = 3;

  // Runs until a stop condition of the options, a quit request or a signal. Returns the run's exit code.
  int run();
  // Ends the run: unloads the scenes, stops the systems and the engine, makes the store's last commit, then prints
  // the autopilot's last summary line (RunSummary.h). Returns kExitUnsaved when keys remain unsaved, else
  // `exitCode`. Once only (the destructor calls it when nobody did); engine() is gone afterwards.
  [[nodiscard]] int shutDown(int exitCode);

  Engine& engine() { return *engine_; }
  Store& store() { return *store_; }
  RenderWorld& renderWorld() { return *renderWorld_; }

 private:
  Application(AppOptions options, DataDirLock lock, std::optional<content::Replay> replay);
  bool shouldStop() const;
  // After the frame loop: an autopilot that --seconds, --frames or --exit-after-shot stopped before it finished
  // reports the run failed (its summary still printed last) and the exit code becomes 1; otherwise exitCode as it is.
  int endRun(int exitCode, bool stoppedAfterShot = false);
  int runHeadless();
  // --autoplay and --level: straight into the gameplay scene with the chosen chapter, level and vehicle.
  int runLevel(const content::LevelChoice& choice);
  // --autoplay with the main menu: from start-up through the menus' buttons into each level of the range.
  int runThroughMenus();
  // --replay: straight into the recorded level, played by the ReplayPlayer.
  int runReplay();
  // Windowed and offscreen runs (WindowedLoop.cpp).
  int runWindowed();
  // --stats: the meter's figures on stderr.
  void printStats() const;

  AppOptions options_;
  DataDirLock lock_;  // first in, last out: held until the store's last commit is done
  RunSummary summary_;
  StatsMeter stats_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<EngineSystem> storeCommitter_;
  // What the scenes ask to be drawn; kept in every mode so that game code never knows which one it runs in.
  std::unique_ptr<RenderWorld> renderWorld_;
  // The device services' view of the render world's memory and quality, in every mode.
  std::unique_ptr<RenderGraphics> renderGraphics_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GameSystems> systems_;
  // The advertising and analytics services with their facades, and the start-up scenes.
  std::unique_ptr<content::StartupServices> startup_;
  std::unique_ptr<content::MenuPilot> menuPilot_;
  std::unique_ptr<content::MenuTour> menuTour_;
  // Every run of a level is recorded, except a replay's, which the player plays.
  std::unique_ptr<content::ReplayRecorder> recorder_;
  std::unique_ptr<content::ReplayPlayer> player_;
  std::filesystem::path scratchDir_;  // a replay's own data folder, removed at exit
  std::unique_ptr<WallClock> clock_;
};

}  // namespace bl::app
