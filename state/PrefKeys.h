#pragma once
// Every persisted key, with its type and its default on read. Readers pass the default named here:
//   store.getInt(keys::kXp, keys::kXpDefault)
// Composite keys are a fixed prefix immediately followed by a decimal integer (no separator, no leading zeros).

#include <string>
#include <string_view>

namespace bl::keys {

// int: the level chosen in level selection, the level the gameplay scene plays.
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
inline constexpr int kCurrentLevelDefault = 1;
// The level-completion test reads "CurrentLevel" once with this default instead.
inline constexpr int kCurrentLevelCompletionDefault = 0;

// int, per chapter: levels 1 to this number can be played. Key: unlockLevelsKey(chapter).
inline constexpr std::string_view kUnlockLevelsPrefix = "TotalLevelsUnlocked";
inline constexpr int kUnlockLevelsDefault = 1;

// int: the cash balance.
inline constexpr std::string_view kXp = "XP";
inline constexpr int kXpDefault = 0;

// int flag: the player's best run of a level drives beside them as a ghost (the settings screen; off by default).
inline constexpr std::string_view kReplayGhost = "ReplayGhost";
inline constexpr int kReplayGhostDefault = 0;

// int: vehicle number 1-9 chosen in the garage.
inline constexpr std::string_view kSelectedBus = "Selected Bus";
inline constexpr int kSelectedBusDefault = 1;

// int flag, per vehicle: vehicle N is owned. Key: busKey(vehicle).
inline constexpr std::string_view kBusPrefix = "Bus";
inline constexpr int kBusDefault = 0;

// int: in-level control scheme, 1 (steering wheel off) or 2 (on).
inline constexpr std::string_view kSelectedControls = "SelectedControls";
inline constexpr int kSelectedControlsDefault = 1;

// The player's control choices beside the game's own keys: with "SteeringTilt" 1 and scheme 1, the tilt steers
// instead of the arrow buttons (the scheme key keeps its two values).
// int flag: the first level's control chooser has been answered.
inline constexpr std::string_view kControlsChosen = "ControlsChosen";
inline constexpr int kControlsChosenDefault = 0;
// int flag: steer by tilting the device (with scheme 1).
inline constexpr std::string_view kSteeringTilt = "SteeringTilt";
inline constexpr int kSteeringTiltDefault = 0;
// int flag: the main camera looks back while the vehicle reverses.
inline constexpr std::string_view kRearViewCamera = "RearViewCamera";
inline constexpr int kRearViewCameraDefault = 1;
// string: the player's desktop keys and gamepad buttons (InputBindings text); empty = the defaults.
inline constexpr std::string_view kKeyBindings = "KeyBindings";
inline constexpr std::string_view kKeyBindingsDefault = "";

// int flag: a pedestrian was run over; consumed by the next level-failure dialog.
inline constexpr std::string_view kHitWithMan = "hitWithMan";
inline constexpr int kHitWithManDefault = 0;

// int flag: a level checkpoint has been reached.
inline constexpr std::string_view kCheckPointStatus = "CheckPointStatus";
inline constexpr int kCheckPointStatusDefault = 0;

// string: the scene the loading screen loads.
inline constexpr std::string_view kNextScene = "NextScene";
inline constexpr std::string_view kNextSceneDefault = "";

// int flag: background music switch (PlayerPrefTags::isSoundOn).
inline constexpr std::string_view kSound = "Sound";
inline constexpr int kSoundDefault = 1;

// int flag: sound-effect switch (PlayerPrefTags::isMusicOn).
inline constexpr std::string_view kMusic = "Music";
inline constexpr int kMusicDefault = 1;

// int flag: the consent question has been answered (either way).
inline constexpr std::string_view kConsentAccepted = "ConsentAccepted";
inline constexpr int kConsentAcceptedDefault = 0;

// int flag: the answer, 1 = consent given, 0 = refused.
inline constexpr std::string_view kConsentValue = "ConsentValue";
inline constexpr int kConsentValueDefault = 0;

// int flag: the first-level dashboard tutorial has been shown.
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr int kTutorialDefault = 0;

// int: how many times the first-level hint image has been shown.
inline constexpr std::string_view kOnceAnim = "OnceAnim";
inline constexpr int kOnceAnimDefault = 0;

// string: time of the last daily-reward claim (round-trip date-time text); empty = never claimed.
inline constexpr std::string_view kLastRewardTime = "LastRewardTime";
inline constexpr std::string_view kLastRewardTimeDefault = "";

// int: last daily-reward day claimed in the current cycle.
inline constexpr std::string_view kLastReward = "LastReward";
inline constexpr int kLastRewardDefault = 0;

// int: whole hours of test offset added to the clock at the last daily-reward claim.
inline constexpr std::string_view kDebugTime = "DebugTime";
inline constexpr int kDebugTimeDefault = 0;

// int flag: the daily-reward window has opened by itself once.
inline constexpr std::string_view kIsfirsttimeReward = "IsfirsttimeReward";
inline constexpr int kIsfirsttimeRewardDefault = 0;

// float: the driven vehicle's speed in km/h, published by the vehicle kit every frame.
inline constexpr std::string_view kCarSpeed = "CarSpeed";
inline constexpr float kCarSpeedDefault = 0.0f;

// int: the number of levels the level-selection star display shows stars for.
inline constexpr std::string_view kLevelsUnlocked = "Levels Unlocked";
inline constexpr int kLevelsUnlockedDefault = 1;

// int, per level: stars earned in that level. Key: sceneStarsKey(level).
inline constexpr std::string_view kSceneStarsPrefix = "scene";
inline constexpr std::string_view kSceneStarsSuffix = "Stars";
inline constexpr int kSceneStarsDefault = 0;

// int, per chapter and level: the best stars (1-3) earned in that level, never lowered; absent until the level is
// completed. Key: levelStarsKey(chapter, level). Apart from the "scene" keys above, which nothing writes.
inline constexpr std::string_view kLevelStarsPrefix = "LevelStars";
inline constexpr int kLevelStarsDefault = 0;

// "TotalLevelsUnlocked" + chapter: unlockLevelsKey(2) == "TotalLevelsUnlocked2".
std::string unlockLevelsKey(int chapter);
// "Bus" + vehicle: busKey(7) == "Bus7".
std::string busKey(int vehicle);
// "scene" + level + "Stars": sceneStarsKey(3) == "scene3Stars".
std::string sceneStarsKey(int level);
// "LevelStars" + chapter + "_" + level: levelStarsKey(1, 3) == "LevelStars1_3" (two numbers need a separator).
std::string levelStarsKey(int chapter, int level);

}  // namespace bl::keys
