#pragma once
// DailyRewardsCore: the clock of the daily rewards. `now` starts from the device's local time (the WallClock service,
// else the system clock) and advances with the unscaled frame time as its owner ticks it, so a paused game still
// counts down; a resume from an application pause reads the device's time again.
//
// One instance at a time: with isSingleton the first one is kept across scene loads (only a root object can be) and
// later ones destroy their objects; without it every new one becomes the instance. Main thread only.

#include <string>

#include "menus/LocalDateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Signal.h"
#include "state/GameState.h"

namespace bl {

class DailyRewardsCore : public Component {
 public:
  inline static Handle<DailyRewardsCore>& instance = gameState().values.dailyRewardsInstance;  // in the game state

  bool isSingleton = true;
  std::string errorMessage;
  bool isErrorConnect = false;
  LocalDateTime now;   // the current time as the feature sees it
  int maxRetries = 3;  // read by no operation
  // (error, message), once the clock is initialised.
  Signal<bool, std::string> onInitialize;
  bool isInitialized = false;

  void onCreate() override;
  // The engine's pause and resume (focus, minimising, a stalled frame) reach OnApplicationPause.
  void onApplicationPause(bool paused) override { OnApplicationPause(paused); }

  // now = the device's time; initialised.
  void InitializeDate();
  // Advances now by this frame's unscaled duration; the frame that initialised the clock adds nothing (its reading
  // is already current).
  void TickTime();
  // For the platform's pause and resume: a resume reads the device's time again, then onResume runs.
  void OnApplicationPause(bool paused);

 protected:
  virtual void onResume() {}
  LocalDateTime deviceNow() const;

 private:
  std::uint64_t initializedFrame_ = 0;
};

}  // namespace bl
