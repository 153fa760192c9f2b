#pragma once
// The gameplay scene ("GamePlay"): every chapter's world, level objects and spawn points from assets/levels, the nine
// vehicles, the follow, minimap and mirror cameras, day / night / rain lighting, the level's sounds, the HUD and
// dialogs, and the game's components (GameplayScript, FinalSelectedBus, DashBoardControls, AllEngineSounds) wired
// to them. The level controller then sets the chosen chapter and level up when the scene starts.
//
// Level data that cannot be read (a missing field, a wrong type, a level without a destination) stops the build
// with a message naming the file, the level and the field; the scene manager then keeps the running scene and
// reports the error (SceneManager::setOnLoadFailed). Building writes nothing to the store.
//
// Services used when provided: ClipLibrary (sounds; silent without), UiSystem (sprites). Main thread only.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"

namespace bl::content {

inline constexpr const char* kGameplaySceneName = "GamePlay";

struct GameplaySceneSettings {
  std::filesystem::path assetsDir;  // holds levels/chapter0.json, chapter1.json, ...
  // Asked between pieces of the build, which is one long call: when it says yes (a stop signal arrived), the build
  // gives up with an error and the scene manager keeps the running scene. Empty: never.
  std::function<bool()> stopRequested{};
  // Called first thing in every build, before anything of the scene exists (a replay's recording begins there, or
  // its playing puts the run's start back). Empty: nothing.
  std::function<void()> beforeBuild{};
  // Every level's traffic instead of what the level data asks for (benchmarks); empty: the level data.
  std::optional<int> trafficVehicles{};
  std::optional<int> trafficPedestrians{};
};

// The error of a build given up on a stop request.
inline constexpr const char* kGameplayBuildStopped = "the build was stopped";

Status buildGameplayScene(Scene& scene, const GameplaySceneSettings& settings);
void registerGameplayScene(Engine& engine, const GameplaySceneSettings& settings, int buildIndex);

}  // namespace bl::content
