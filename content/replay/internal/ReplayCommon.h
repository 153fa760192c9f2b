#pragma once
// What the recorder and the player share: the level's outcome as the autopilot watches it, the path that names a
// button, the hash of where a run ends, and the game state a level reads.

#include <cstdint>
#include <string>

#include "content/autopilot/LevelSummary.h"
#include "content/replay/ReplayFile.h"
#include "platform/core/Engine.h"

namespace bl {
class Button;
class GameplayScript;
class Store;
}  // namespace bl

namespace bl::content::replay {

// The level's course, checked at the end of each frame by the autopilot's rules: it starts with the level
// controller, its outcome is the complete or failure dialog showing, and it is over kOutcomeSettleSeconds later
// (once completed, when the count-ups are done too).
class OutcomeWatch {
 public:
  // True in the frame the run is over.
  bool update(Engine& engine);
  bool started() const { return started_; }
  bool hasOutcome() const { return hasOutcome_; }
  bool completed() const { return completed_; }
  const std::string& cause() const { return cause_; }
  double startTime() const { return startTime_; }
  // Game seconds from the start to the outcome (to now, before one).
  double gameSeconds(const Engine& engine) const;
  double timeLeft() const { return timeLeft_; }
  double timeLimit() const { return timeLimit_; }

 private:
  bool started_ = false;
  bool hasOutcome_ = false;
  bool completed_ = false;
  std::string cause_;
  double startTime_ = 0.0;
  double outcomeTime_ = 0.0;
  double timeLeft_ = 0.0;
  double timeLimit_ = 0.0;
};

// "@" for the persistent scene, then each object's name from the root down, then "#n" when other buttons share the
// path (the n-th in the scene's order).
std::string buttonPath(Engine& engine, const Button& button);
Button* findButton(Engine& engine, const std::string& path);

// The driven vehicle's pose and velocities, the level clock and every saved key, to the bit.
std::uint64_t finalStateHash(Engine& engine, const Store& store);

ReplayGameState captureGameState();
void applyGameState(const ReplayGameState& state);

// A run of the level that ended without its outcome (home, restart, the end of the program).
inline constexpr const char* kLeftCause = "the level was left";

}  // namespace bl::content::replay
