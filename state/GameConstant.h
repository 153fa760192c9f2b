#pragma once
// GameConstant: the static state that lives for the whole run and crosses scene loads. Nothing here is
// persisted, and scene loads never reset it. Field names are the design's own, misspellings included.
// Thread: main thread only, like every game component.

#include <string>

namespace bl {

class GameConstant {
 public:
  // The main menu's opening screen: 0 = title screen, 1 = level selection of currentChapter.
  inline static int screenNo = 0;
  // Name of the key holding the chosen level number.
  inline static std::string currentLevelpref = "CurrentLevel";
  // Prefix of the per-chapter key holding the number of unlocked levels ("TotalLevelsUnlocked" + chapter).
  inline static std::string unlockLevelsPref = "TotalLevelsUnlocked";
  // Name of the key holding the cash balance.
  inline static std::string Xp_Pref = "XP";
  // Name of the key recording the daily-reward window's first automatic opening.
  inline static std::string IsfirsttimeReward = "IsfirsttimeReward";
  // The main menu's rewarded video: true = unlock the next level of the current chapter, false = add cash.
  inline static bool isWatchVedioLevel = false;
  // The driven vehicle, 1-9 (1-3: the shared bus body); copied from "Selected Bus" at each gameplay scene load.
  inline static int vehicleNo = 0;
  // The chosen chapter, counted from 0.
  inline static int currentChapter = 0;
  // Day or night of the running level: 0 = day, 1 = night. Keeps its last value between scenes.
  inline static int sceneChange = 0;
};

}  // namespace bl
