#pragma once
// GameplayScript: the level controller of a gameplay scene. It sets up the chosen level, runs the level clock and the
// fuel drain, ends the level (failure or completion) with its presentation, stores the reward in "XP", unlocks the
// next level, owns the in-level buttons (pause, handbrake, gear, camera, control scheme) and the rewarded offers.
//
// Sections: statics and constants / scene wiring (levels, vehicle, dialogs and HUD, lighting and sound, cargo) /
// run-time state / operations (set-up; clock; outcomes; leaving; pause and driving; offers).
//
// Contract
// - Creation (onCreate, before any component of the scene starts): publishes itself in gsh, activates the chapter's
//   environment, sizes the minimap for chapter 1, and switches the banners.
// - Start (onStart): reads chapter, level and vehicle, substitutes level 2 for levels 1, 3, 7 and 8 when the vehicle
//   number is above 4, activates the level object, places the driven vehicle on the level's spawn point, sets clock,
//   control scheme and lighting, and shows the objective. FinalSelectedBus must have run its creation already (the
//   engine creates every component of a scene before starting any).
// - Damaged saves: a level number without a time limit, objective or spawn point, a chapter without level lists, and
//   a control scheme other than 1 or 2 are taken as their defaults (level 1, chapter 0, scheme 1) with a log line.
// - Outcomes: GameComplete and the failure operations do not test whether the level has ended; every caller tests
//   isGameComplete first (the clock does, ParkingScript does). Once the level has ended no later outcome changes it.
// - Cash: completion stores the level's 300 in "XP" together with the unlock, in the same frame; the double-cash
//   reward stores its 300 when granted. The count-ups only show cash that is stored already and never write, so
//   leaving during one neither loses nor doubles cash. Every addition saturates (state/Cash.h).
// - The rate prompt's buttons show the complete dialog again without a second count-up or completion event.
// - Stars: completion earns 1 to 3 (state/Stars.h) from the clock against the level's time limit, the crash health
//   lost (noteCrashDamage) and the in-level offers taken (Reward of a time, fuel, health or cargo offer); the best
//   is stored under the chapter's and the stored "CurrentLevel"'s key, with the unlock, and the complete dialog
//   pops in that many stars with a sound.
// - The back key pauses, or resumes while the pause dialog shows. Pausing puts the driving controls away; resuming a
//   running level brings back the banner strip in place of the rectangle.
// - Services: Store (required), InputSystem (back key), AdService (rewarded-video notifications), VehicleKit
//   (steering-wheel switch), Device (graphics memory); each but the store is optional.
// - Wiring: the scene builder fills the groups of GameplayWiring.h before the hooks run. Creation logs every
//   required field left unwired, by name; the few optional ones say so there.
//   Main thread only.

#include <climits>
#include <memory>
#include <string>

#include "level/GameplayWiring.h"
#include "level/WatchVideoType.h"
#include "platform/adservice/AdPlacement.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Signal.h"
#include "state/GameState.h"

namespace bl {

class Material;
class Store;
class VehicleKit;

class GameplayScript : public Component {
 public:
  // ---- statics and constants

  // The controller of the running gameplay scene; replaced by the next one, null once its scene is gone.
  inline static Handle<GameplayScript>& gsh = gameState().values.gsh;  // held in the game state

  static constexpr float kWarningSeconds = 10.0f;
  static constexpr float kFuelDrainPerSecond = 0.002f;
  static constexpr int kCashPerLevel = 300;
  static constexpr int kCashSteps = 10;
  static constexpr float kCashStepSeconds = 0.1f;
  static constexpr float kCashPauseSeconds = 1.0f;
  static constexpr float kLevelEndAdDelaySeconds = 2.0f;
  static constexpr float kGameOverAdDelaySeconds = 1.5f;
  static constexpr float kPausedTimeScale = 0.01f;
  static constexpr float kSlidingMenuDelaySeconds = 3.0f;
  static constexpr float kLevel3IntroSeconds = 6.3f;
  static constexpr float kTimeRewardSeconds = 80.0f;
  static constexpr float kHealthRewardSeconds = 20.0f;
  static constexpr float kCargoRewardSeconds = 20.0f;
  static constexpr float kGasRewardFill = 0.7f;
  static constexpr float kNightAmbienceVolume = 0.18f;
  static constexpr float kChapter1MinimapSize = 147.89f;
  static constexpr float kChapter1PlayerDotScale = 140.274f;
  static constexpr float kLowMemoryFarClip = 250.0f;   // graphics memory of at most 256 MB
  static constexpr float kHighMemoryFarClip = 600.0f;  // 258 MB or more
  static constexpr float kStarPopSeconds = 0.35f;      // between the dialog opening and each star

  static constexpr const char* kLevel3Objective = "The truck is out of order. Go and help your fellow.";
  static constexpr const char* kTimeOverText = "Time Over!!!";
  static constexpr const char* kHealthLostText = "You Lost the health!!!";
  static constexpr const char* kHitManText = "You Hit A Man!!!";
  static constexpr const char* kPedestrianText = "You dropped your cargo or you ran over somebody !!!";
  static constexpr const char* kCargoLostText = kPedestrianText;

  // ---- scene wiring (set by the scene builder before the hooks run; see GameplayWiring.h)

  int levelNumber = 0;  // the level played, 1-based; set at start
  bool istesting = false;
  int chapterindex = 0;
  GameplayLevels levels;
  GameplayVehicles vehicles;
  GameplayDialogs dialogs;
  GameplayHud hud;
  GameplayLighting lighting;
  GameplaySounds sounds;
  GameplayCargo cargo;

  // Required fields left unwired, as "group.field"; onCreate logs each as an error.
  UnwiredList unwiredFields() const;

  // ---- run-time state (false / 0 when the scene loads)

  float totalTime = 0.0f;       // seconds left on the clock
  bool isGameComplete = false;  // the level has ended or is being finished
  bool IsGameStarted = false;   // the clock runs only while set
  bool isTrailerAttached = false;
  bool isRewardedVideo = false;  // the time offer has been used in this level
  bool isTimeStoped = false;     // the vehicle stands in a bay: the countdown holds (fuel still drains)
  WatchVideoType RewardType = WatchVideoType::TimeReward;
  bool cargofalls = false;
  bool afterreward_cargofal = false;
  bool damageRewardo_once = false;
  bool healthLossHandled = false;

  // ---- hooks

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  // ---- set-up

  void ShowObjectiveDialog();
  void HideObjectiveDialog();
  void okButtonClicked();
  void DayScene();
  void NightScene();
  void Raining();

  // ---- clock

  void HideTimeBar();
  // Minutes, then " : " (seconds >= 10) or " : 0", then seconds; both truncated: 65 -> "1 : 05", 0.4 -> "0 : 00".
  static std::string ToMinuteSeconds(float time);

  // ---- outcomes (callers test isGameComplete first)

  void GameComplete();
  void ShowLevelCompleteDialog();
  void ShowGameOverDialog();
  void GameOver();
  void TimeOver();
  void Gameover_HitMan();
  void Gameover_HealthLost();
  void ShowRanOutFuelDialog();
  // Starts the end-of-level interstitial routine: after 2 s, one request unless one was made since the pause
  // dialog last closed.
  void showAds();
  void ShowGameGameOverAd();
  void ShowGameCompleteAd();

  // ---- leaving the level, the rate prompt

  void NextButtonClicked();
  void restartButtonClicked();
  void homeButtonClicked();
  void Respawn();
  void RateUsCliShowLevelCompleteDialogcked();
  void NotNowClicked();
  void DislikeClicked();

  // ---- pause and driving controls

  void pauseButtonClicked();
  void ShowPauseDialog();
  void resumeButtonClicked();
  void HidePauseDialog();
  void VehiclePaused();
  void VehicleResume();
  void HandBrakeOn();
  void HandBrakeOff();
  void PressureBrakeSound();
  void GearButtonClicked();
  void changeCamera();
  void ControlSelectedButtonClicked();
  // The player's choice of controls (the first level's chooser): scheme 1 or 2, and with scheme 1 the tilt steering
  // instead of the arrow buttons. Stores both ("SelectedControls", "SteeringTilt") and applies them.
  void chooseControls(int scheme, bool tilt);
  void HideControls();
  void ShowControls();
  void ShowEvadeUI();
  // For scene animation events of the evade sequence only: ends the level's running state, hides the controls.
  void StartEvading();

  // ---- rewarded offers

  void WatchVideoClicked_TimeEarn();
  void WatchVideoClicked_GasFilling();
  void WatchVideoClicked_PlayerHealth();
  void WatchVideoClicked_DoubleReward();
  void WatchVideoClicked_CargoFall();
  void RewardedAd();
  // Applies the reward of RewardType; the placement is ignored.
  void Reward(AdPlacement placement);
  void cross();
  // Decline the health offer: it closes and the level fails with the health text.
  void crossHealth();
  // Decline the cargo offer: it closes and the level fails with the cargo text.
  void crossCargo();
  void NotEnoughCashDialgueActive();
  void NotEnoughCashDialgueDeActive();

  // ---- crash damage: the seam through which the level learns that health was lost

  // Called by what takes health in a crash (PlayerHealthHandler), each time it takes some; costs a level its third
  // star.
  void noteCrashDamage() { crashDamageTaken_ = true; }

  // ---- queries (autopilot, tests)

  // Stars earned by this level's completion (1-3); 0 until it is completed.
  int starsEarned() const { return starsEarned_; }
  bool crashDamageTaken() const { return crashDamageTaken_; }
  bool offerTaken() const { return offerTaken_; }

  // The driven vehicle: FinalSelectedBus's substitute while one is driven, else BUS for vehicle numbers up to 3 and
  // FinalSelectedBus::Sbh->Vehicles[vehicleNo] above.
  GameObject* drivenVehicle() const;
  // The vehicle chosen in the garage: BUS for vehicle numbers up to 3, FinalSelectedBus::Sbh->Vehicles[vehicleNo]
  // above.
  GameObject* chosenVehicle() const;
  // Cash count-ups still showing their cash (which is in "XP" already).
  int pendingCountUps() const { return pendingCountUps_; }
  bool isForwardGear() const { return isForward; }
  int currentControls() const { return selectedControls; }
  bool tiltSteeringOn() const { return tiltSteering_; }
  bool adShownSincePauseClosed() const { return displayAdsOnce; }
  bool timeOfferShown() const { return once; }
  bool timeWarningGiven() const { return onceWarning; }
  bool timeOfferDeclined() const { return isTimeEnd; }

 private:
  Store& store() const;
  VehicleKit* controlHandling() const;
  void SetControls();
  void setVehicleFrozen(bool frozen);
  void watchVideo(WatchVideoType type);
  void failWith(const char* message);
  void showTotal();
  void storeLevelCash();
  void applyFarClip();
  // The day and night presets differ only in these; the sky is kept when the preset has none wired.
  void applyLighting(const std::shared_ptr<Material>& sky, const std::array<glm::vec3, 3>& ambient, bool day);
  void placeVehicle(GameObject& vehicle, const GameObject& pose);
  Routine Wait_for_3rdlevelAnim();
  Routine slideMenuOut();
  Routine showAdsRoutine();
  // The level's count-up shows the earned cash and the total; the double-cash one only the total.
  enum class CountUp { LevelCash, DoubleCash };
  Routine CashCalculate(CountUp kind);
  void storeStars();
  Routine popStars();

  bool isForward = true;
  int selectedControls = 1;
  bool tiltSteering_ = false;
  bool displayAdsOnce = false;
  bool once = false;
  bool onceWarning = false;
  bool isTimeEnd = false;

  bool completionShown_ = false;     // the complete dialog's count-up and event have run
  bool doubleCashTaken_ = false;     // the complete dialog's double-cash button has been pressed
  bool level3IntroRunning_ = false;  // the fly-over hides the canvas; the back key waits for it
  bool levelCashStored_ = false;     // the level's 300 is in "XP"
  bool crashDamageTaken_ = false;    // a crash took health in this level
  bool offerTaken_ = false;          // a time, fuel, health or cargo offer was granted in this level
  int starsEarned_ = 0;
  int pendingCountUps_ = 0;
  int uncountedCash_ = 0;     // stored cash that the running count-ups have still to show
  int cashEpoch_ = 0;         // changes when the controller is disabled, which ends the running count-ups
  int clockShown_ = INT_MIN;  // minutes * 1000 + seconds of the clock text shown
  Connection rewardConnection_;
};

}  // namespace bl
