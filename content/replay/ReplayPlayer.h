#pragma once
// ReplayPlayer: plays a recorded run of a level again (`busline --replay FILE`), in the window or headless.
//
// check() refuses a replay of other level data than the assets hold (the message says which level and that its
// data changed). The application then starts from what the run started from: the replay's seed, a store holding
// its saved keys (in memory, so the player's own save is never touched) and its game state; it loads the gameplay
// scene, whose build calls beginLevel() (GameplaySceneSettings::beforeBuild): the random sequence and the fixed
// step's remainder are put back. Each physics step the driven vehicle drives with the recorded input (the kit's
// input tap), each frame the recorded buttons are pressed and the recorded actions tapped, and the player's own
// hands are not heard (the application feeds no device events).
//
// The end is the recorded run's: by the autopilot's rules (replay::OutcomeWatch), or after as many frames as a left
// run had. It prints the summary line (on the summary stream) and compares the final state with the recording's:
// reproduced() tells; the exit code is 0 when it reproduced the run, 1 when it went another way. An engine system,
// added after the UI system. Main thread only.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "content/replay/ReplayFile.h"
#include "content/replay/internal/ReplayCommon.h"
#include "platform/core/Engine.h"
#include "platform/vehiclekit/VehicleController.h"

namespace bl::content {

class ReplayPlayer : public EngineSystem, public DrivenInputTap {
 public:
  // Frames past the recorded end after which a replay that has not ended counts as gone another way.
  static constexpr std::uint64_t kOverrunFrames = 600;

  ReplayPlayer(Engine& engine, Replay replay, std::ostream& out);
  ~ReplayPlayer() override;

  // The replay's level data against what assetsDir holds now; the error is the message to show.
  static Status check(const Replay& replay, const std::filesystem::path& assetsDir, std::string_view label);

  // The store and game state the run started from (call before the scene loads).
  void prepare(Store& store) const;
  // The gameplay scene's build is about to begin.
  void beginLevel();

  bool finished() const { return finished_; }
  bool reproduced() const { return reproduced_; }
  const std::string& summary() const { return summary_; }
  const Replay& replay() const { return replay_; }

  void onFrameBegin(Engine& engine) override;
  void onFrameEnd(Engine& engine) override;
  VehicleInput onDrivenStep(const VehicleInput& player) override;

 private:
  // settled: the run ended by its outcome; otherwise it was left (or went on past its end).
  void finish(bool settled);
  void detach();

  Engine& engine_;
  Replay replay_;
  std::ostream& out_;
  bool started_ = false;
  bool finished_ = false;
  bool reproduced_ = false;
  std::uint64_t startFrame_ = 0;
  std::uint64_t startStep_ = 0;
  std::size_t nextStep_ = 0;   // the first recorded input not yet in force
  std::size_t nextEvent_ = 0;  // the first recorded event not yet played
  ReplayInput input_{};
  replay::OutcomeWatch watch_;
  int xpBefore_ = 0;
  std::string summary_;
};

}  // namespace bl::content
