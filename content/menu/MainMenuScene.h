#pragma once
// The main-menu scene "MainMenu" (build index 1): the title screen over a 3D street, settings, chapter and level
// selection, the garage with its showroom, the rate and about pages, the daily rewards, the exit prompt with the
// cross-promotion cards, the loading overlay, the intro animations and the menu music. The links and the promoted
// games come from the game's configuration; chapter names and level objectives from the level data (when it cannot
// be read, two chapters of ten levels with plain names).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "startup/GameConfig.h"

namespace bl::content {

inline constexpr std::string_view kMainMenuSceneName = "MainMenu";
inline constexpr int kMainMenuBuildIndex = 1;

// What the level lists say about a chapter.
struct MenuChapter {
  std::string name;
  std::vector<std::string> objectives;  // one per level
};

struct MainMenuSceneSettings {
  GameConfig config{};
  // The daily rewards' debug panel (`--debug-rewards`).
  bool debugRewards = false;
  // Chapters as the level data has them; empty: read from assetsDir's level files at registration.
  std::vector<MenuChapter> chapters{};
  std::filesystem::path assetsDir{};
};

// Reads chapter names and objectives from the level files; two plain chapters of ten levels if they cannot be read
// (logged).
std::vector<MenuChapter> menuChaptersFrom(const std::filesystem::path& assetsDir);

void registerMainMenuScene(Engine& engine, MainMenuSceneSettings settings);
Status buildMainMenuScene(Scene& scene, const MainMenuSceneSettings& settings);

}  // namespace bl::content
