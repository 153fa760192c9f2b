#pragma once
// GameConstant: the static state that lives for the whole run and crosses scene loads. Nothing here is
// persisted, and scene loads never reset it. Field names are the design's own, misspellings included; each is a
// reference into the game state (state/GameState.h), whose reset() restores the values shown here.
// Thread: main thread only, like every game component.

#include <string>

#include "state/GameState.h"

namespace bl {

class GameConstant {
 public:
  // The main menu's opening screen: 0 = title screen, 1 = level selection of currentChapter.
  inline static int& screenNo = gameState().values.constants.screenNo;
  // Name of the key holding the chosen level number.
  inline static std::string& currentLevelpref = gameState().values.constants.currentLevelpref;
  // Prefix of the per-chapter key holding the number of unlocked levels ("TotalLevelsUnlocked" + chapter).
  inline static std::string& unlockLevelsPref = gameState().values.constants.unlockLevelsPref;
  // Name of the key holding the cash balance.
  inline static std::string& Xp_Pref = gameState().values.constants.Xp_Pref;
  // Name of the key recording the daily-reward window's first automatic opening.
  inline static std::string& IsfirsttimeReward = gameState().values.constants.IsfirsttimeReward;
  // The main menu's rewarded video: true = unlock the next level of the current chapter, false = add cash.
  inline static bool& isWatchVedioLevel = gameState().values.constants.isWatchVedioLevel;
  // The driven vehicle, 1-9 (1-3: the shared bus body); copied from "Selected Bus" at each gameplay scene load.
  inline static int& vehicleNo = gameState().values.constants.vehicleNo;
  // The chosen chapter, counted from 0.
  inline static int& currentChapter = gameState().values.constants.currentChapter;
  // Day or night of the running level: 0 = day, 1 = night. Keeps its last value between scenes.
  inline static int& sceneChange = gameState().values.constants.sceneChange;
};

}  // namespace bl
