#pragma once
// ReplayRecorder: records every run of a level (ReplayFile.h) and keeps two per level in the data folder's
// replays/: the last run (`last-C-L.blreplay`) and the best completed one (`best-C-L.blreplay`: the most time left).
//
// The gameplay scene's build calls beginLevel() before anything of it exists (GameplaySceneSettings::beforeBuild):
// it restarts the random source's sequence from a fresh number, and takes the level, the seed, the fixed step's
// remainder, the game state and every saved key. From then on it hears the driven vehicle's input each physics step
// (as the kit's input tap; the vehicle drives with the input as the replay holds it), the buttons pointers click
// and the actions pressed each frame, and the vehicle's pose every kPoseEverySteps steps. The run ends by the
// autopilot's rules (replay::OutcomeWatch), or when its scene unloads first (left); then the files are written.
// A file that cannot be written is logged and the game goes on.
//
// With the "ReplayGhost" setting on (the settings screen), a level whose best run was recorded on the level data
// there is now (with whichever vehicle) shows that run beside the player as a GhostVehicle.
//
// An engine system and a service: add it after the UI system (it reads the frame's actions and clicks after they
// are dispatched). Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "content/replay/ReplayFile.h"
#include "content/replay/internal/ReplayCommon.h"
#include "platform/core/Engine.h"
#include "platform/vehiclekit/VehicleController.h"

namespace bl::content {

struct ReplayRecorderSettings {
  std::filesystem::path dataDir;    // replays/ goes here
  std::filesystem::path assetsDir;  // for the level data's hash
  std::string driver = "player";    // the autopilot's style when it drives
};

// Where a level's replays are kept.
std::filesystem::path lastReplayPath(const std::filesystem::path& dataDir, int chapter, int level);
std::filesystem::path bestReplayPath(const std::filesystem::path& dataDir, int chapter, int level);
// Whether `candidate` is a better run than `best` (completed, then the most time left).
bool betterRun(const Replay& candidate, const Replay* best);

class ReplayRecorder : public EngineSystem, public DrivenInputTap {
 public:
  ReplayRecorder(Engine& engine, ReplayRecorderSettings settings);
  ~ReplayRecorder() override;

  // The gameplay scene's build is about to begin.
  void beginLevel();
  // Ends a run still open as left (the application calls it before the scenes go at exit).
  void finishOpen();

  bool recording() const { return recording_; }
  // The last run written, for tests.
  const std::optional<Replay>& lastWritten() const { return lastWritten_; }

  void onFrameBegin(Engine& engine) override;
  void onFixedStep(Engine& engine, float stepSeconds) override;
  void onFrameEnd(Engine& engine) override;
  void onSceneUnloading(Engine& engine, Scene& scene) override;
  VehicleInput onDrivenStep(const VehicleInput& player) override;

 private:
  void recordActions();
  void finish(bool left);
  void showGhost();
  void detach();

  Engine& engine_;
  ReplayRecorderSettings settings_;
  bool recording_ = false;
  Scene* scene_ = nullptr;
  Replay replay_;
  std::uint64_t startFrame_ = 0;
  std::uint64_t startStep_ = 0;
  std::uint64_t framesDone_ = 0;
  replay::OutcomeWatch watch_;
  int xpBefore_ = 0;
  std::optional<Replay> lastWritten_;
};

}  // namespace bl::content
