#pragma once
// The start-up scene (build index 0): the studio splash, then the consent object with its dialog, over the game's
// title on a plain background. The splash flags and the two links come from the game's configuration.

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "startup/GameConfig.h"

namespace bl::content {

inline constexpr std::string_view kStartupSceneName = "Startup";
inline constexpr int kStartupBuildIndex = 0;

struct StartupSceneSettings {
  GameConfig config{};
  // No splash, whatever the configuration says (`--skip-splash`).
  bool skipSplash = false;
  // ConsentScript's scene data.
  bool enableRewarded = true;
  bool analyticsCheck = true;
};

void registerStartupScene(Engine& engine, StartupSceneSettings settings);
Status buildStartupScene(Scene& scene, const StartupSceneSettings& settings);

}  // namespace bl::content
