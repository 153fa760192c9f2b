#pragma once
// Placements: where in the game an advert is asked for. The test service serves every placement from the same
// loaded advert of a kind; the placement travels with requests and notifications so that they can be told apart.
// A value the service has no name for (the exit prompt asks with 0) is accepted and named by its number.

#include <string>

namespace bl {

enum class AdPlacement : int {
  Default = 1,
  MainMenu = 2,
  SelectionScene = 3,
  Pause = 4,
  LevelEnd = 5,
  AppExit = 6,
  Reward = 7,
};

// "Default", "MainMenu", ... ; an unnamed value gives its decimal number ("0").
std::string placementName(AdPlacement placement);

}  // namespace bl
