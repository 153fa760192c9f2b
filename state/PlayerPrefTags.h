#pragma once
// PlayerPrefTags: the two audio switches for the whole run. The main menu loads them from the keys
// "Music" and "Sound" when it is created; a run that never passes through it keeps both on.
// Thread: main thread only. Both are references into the game state (state/GameState.h).

#include "state/GameState.h"

namespace bl {

class PlayerPrefTags {
 public:
  // Button clicks and the one-shot sound effects. Mirrors the key "Music".
  inline static bool& isMusicOn = gameState().values.prefTags.isMusicOn;
  // Background music and in-level ambience. Mirrors the key "Sound".
  inline static bool& isSoundOn = gameState().values.prefTags.isSoundOn;
};

}  // namespace bl
