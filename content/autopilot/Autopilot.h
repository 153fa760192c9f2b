#pragma once
// Autopilot: plays one level by itself, as a player would. It writes the chosen chapter, level and vehicle the way
// the menus do, and once the gameplay scene runs it confirms the objective and starts the engine by clicking the
// real buttons (the UI's virtual pointer), drives the level's route through the same axes as the keyboard (the
// virtual input device), braking for traffic and pedestrians in its way and stopping at red lights, stops in each bay
// until it has been held there (or filled; a passenger bay until its scene
// has ended, a switch bay until the truck has been handed over, which it then drives on; a level resumed at its
// second stage starts on the leg where the vehicle stands), confirms the objective dialogs the missions open, declines
// the offers a failing level makes (it takes none), and waits for the outcome's stored effects (the cash count-up, the
// unlock) before it ends the run.
//
// Its last act is one line of JSON on `out`:
//   {"outcome": "completed"|"failed", "cause": TEXT, "chapter": C, "level": L, "vehicle": V, "game_seconds": S,
//    "xp_before": N, "xp_after": N, "stars": N, "style": "normal"|"cautious", "time_limit": S, "time_left": S}
//   ("stars": what the completion earned, 1-3; 0 when the level failed)
// where time_left is what the level clock showed when the outcome came (it holds in bays).
// and the engine's quit request with exit code 0 for a completed level, 1 otherwise. A level that neither completes
// nor fails within its time limit plus kGiveUpSeconds of game time is reported as failed ("the autopilot got
// stuck"). An engine system: add it after the store's committer, so that what it reads at the end of a frame is
// what the store holds. Main thread only.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/autopilot/RouteDriver.h"
#include "content/gameplay/LevelChoice.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

namespace bl {
class BarrierBoom;
class ControlsChooser;
class BoxCollider;
class JointScript;
class PlayerHealthHandler;
class GasFillingHandler;
class PassengerBay;
class SwitchToTruck;
class TrafficSystem;
class VirtualPointer;
}  // namespace bl

namespace bl {
class CollisiionDetection;
class CrossingWalker;
}  // namespace bl

namespace bl::content {

// What the autopilot does with an offer dialog (time, health, cargo): Decline presses its "No" at once; Wait lets
// its countdown run out, as a player who does not answer would (the level then fails), so that it can be seen.
enum class OfferAnswer { Decline, Wait };
// "decline" or "wait"; anything else is nullopt.
std::optional<OfferAnswer> parseOfferAnswer(std::string_view text);

class Autopilot : public EngineSystem {
 public:
  static constexpr double kGiveUpSeconds = 150.0;
  // How long it stands in an intermediate bay that has nothing to fill.
  static constexpr double kBayDwellSeconds = 1.5;
  // A passenger bay within this of where it stopped holds it until the bay's scene and dialog are over; one whose
  // scene has not ended within kPassengerSceneSeconds fails the run with the cause.
  static constexpr float kPassengerBayReachMetres = 20.0f;
  static constexpr double kPassengerSceneSeconds = 40.0;
  // A trailer level starts with backing onto the trailer (the gear button in reverse, gently, straight back); one
  // not hitched within this fails the run with the cause. Towing, it swings wide round sharp right turns
  // (RoutePlan's widenCorners).
  static constexpr double kHitchSeconds = 40.0;
  static constexpr float kHitchReverseKmh = 3.0f;

  Autopilot(Engine& engine, LevelChoice choice, std::ostream& out);
  ~Autopilot() override;

  // Writes the choice to the store and the game state and remembers the balance before the level.
  void prepare();

  void onFrameEnd(Engine& engine) override;

  // When the level is over: false leaves the run going (the menus' road plays on); true (the default) quits.
  void setEndsRun(bool endsRun) { endsRun_ = endsRun; }
  // How it drives; set before the level starts.
  void setStyle(DrivingStyle style) { style_ = style; }
  void setOffers(OfferAnswer offers) { offers_ = offers; }
  // Drives into the level's crash objects on its way, backing off and ramming again after each hit, until the
  // health bar is empty (the health offer, then the health-lost ending): what a crash looks like, for testers.
  void setRamsCrashObjects(bool rams) { rams_ = rams; }
  // Leaves the road for the first water within kWaterReachMetres and drives into it: the splash and the failure,
  // for testers.
  void setWadesIntoWater(bool wades) { wades_ = wades; }
  static constexpr float kWaterReachMetres = 70.0f;
  // Added to the summary as "note" when not empty (why the vehicle is not the one asked for).
  void setNote(std::string note) { note_ = std::move(note); }

  // The run ends before the level did (--seconds, --frames): reports it failed with this cause, if not finished.
  void cutShort(const std::string& cause) {
    if (!finished_) finish(false, cause);
  }

  bool finished() const { return finished_; }
  bool completed() const { return completed_; }
  // The summary line, once finished.
  const std::string& summary() const { return summary_; }

 private:
  enum class Phase { WaitForLevel, Confirm, StartEngine, Hitch, Drive, Dwell, Outcome, Done };

  void step();
  bool levelReady();
  void drive();
  void hitch();
  void handleDialogs();
  void finish(bool completed, const std::string& cause);
  bool click(const Handle<GameObject>& root, const char* path);
  PassengerBay* passengerBayAt(const glm::vec3& position) const;
  // Holds the command back to stop short of a boom ahead that is not up; true while it holds.
  bool waitForBoom(const glm::vec3& position, const glm::vec3& forward, float speedKmh, DriveCommand& command) const;
  // A pedestrian on the road within a stopping distance ahead of the vehicle: it waits, as a driver must.
  bool pedestrianAhead(const glm::vec3& position, const glm::vec3& forward) const;
  double gameTime() const;
  // The driven vehicle's half length, which a vehicle switch changes.
  void measureVehicle();
  // A switch bay near `position`, or one playing its scene, whose switch has not finished.
  bool switchPending(const glm::vec3& position) const;
  // Brakes for traffic and pedestrians in the way and for a red or amber light ahead; true while it holds the
  // vehicle for them (which is not being stuck).
  bool yieldToTraffic(DriveCommand& command, glm::vec2 position, glm::vec2 forward, float speedKmh) const;
  // With setRamsCrashObjects: steers the command into the crash object ahead, or backs off from one just hit; true
  // while it does.
  bool ram(const glm::vec3& position, const glm::vec3& forward, float speedKmh, DriveCommand& command);
  // Logs the junction the vehicle drives into (once each time), for aiming screenshots.
  void logJunction(glm::vec2 position, double levelSeconds);
  // With setWadesIntoWater: steers the command towards the nearest point of the nearest water within reach; true
  // once the vehicle is in it (standing there is then not being stuck).
  bool wade(const glm::vec3& position, const glm::vec3& forward, float speedKmh, DriveCommand& command);

  Engine& engine_;
  LevelChoice choice_;
  std::ostream& out_;
  std::unique_ptr<VirtualPointer> pointer_;
  Phase phase_ = Phase::WaitForLevel;
  int xpBefore_ = 0;
  int vehicle_ = 1;
  double startTime_ = 0.0;
  double phaseTime_ = 0.0;
  double outcomeTime_ = 0.0;
  double timeLimit_ = 0.0;
  std::vector<std::vector<glm::vec2>> legs_;
  std::vector<std::vector<glm::vec2>> wideLegs_;     // legs_ swinging wide round right turns, for towing
  std::vector<Handle<GasFillingHandler>> stations_;  // the level's fuel stations
  std::vector<Handle<BarrierBoom>> booms_;           // the level's barriers, watched as a driver sees them
  std::vector<Handle<SwitchToTruck>> switches_;      // the level's switch bays
  std::vector<BoxCollider*> boxes_;                  // measureVehicle's, filled and used at once
  float halfLengthMetres_ = 0.0f;                    // of the driven vehicle's body
  std::size_t leg_ = 0;
  std::optional<RouteDriver> driver_;
  bool legStarted_ = false;  // driver_ drives legs_[leg_]
  Handle<TrafficSystem> traffic_;
  Handle<ControlsChooser> chooser_;              // found once: a scene search every frame cost most of a headless run
  std::vector<Handle<CrossingWalker>> walkers_;  // found once per level, so a driving frame allocates nothing
  DrivingStyle style_ = DrivingStyle::Normal;
  OfferAnswer offers_ = OfferAnswer::Decline;
  bool rams_ = false;
  bool wades_ = false;
  std::vector<Handle<CollisiionDetection>> waters_;        // with wades_: the level's water
  std::vector<Handle<PlayerHealthHandler>> crashObjects_;  // found once per level
  Handle<PlayerHealthHandler> ramTarget_;
  float healthSeen_ = 1.0f;
  double ramBackUntil_ = -1.0;
  double ramStuckSince_ = -1.0;
  std::optional<ReactionDelay> steerDelay_;
  Handle<PassengerBay> dwellBay_;  // the passenger bay it stopped in
  Handle<JointScript> hitch_;      // the trailer it backs onto first, when the level has one to hitch
  double timeLeft_ = 0.0;
  double stuckSince_ = -1.0;
  // What was last logged, so that each wait for a pedestrian and each junction entered is logged once.
  bool yieldedToPedestrian_ = false;
  int junctionIn_ = -1;
  double reverseUntil_ = -1.0;
  double lastClick_ = -1.0;
  bool completed_ = false;
  bool finished_ = false;
  bool endsRun_ = true;
  std::string note_;
  std::string cause_;
  std::string summary_;
};

}  // namespace bl::content
