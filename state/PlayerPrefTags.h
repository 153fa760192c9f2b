#pragma once
// PlayerPrefTags: the two audio switches for the whole run. The main menu loads them from the keys
// "Music" and "Sound" when it is created; a run that never passes through it keeps both on.
// Thread: main thread only.

namespace bl {

class PlayerPrefTags {
 public:
  // Button clicks and the one-shot sound effects. Mirrors the key "Music".
  inline static bool isMusicOn = true;
  // Background music and in-level ambience. Mirrors the key "Sound".
  inline static bool isSoundOn = true;
};

}  // namespace bl
