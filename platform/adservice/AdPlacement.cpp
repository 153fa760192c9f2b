/*
 * Gives AdService the text for a placement in its log lines.
 */
#include "platform/adservice/AdPlacement.h"

namespace bl {

std::string placementName(AdPlacement placement) {
  switch (placement) {
    case AdPlacement::Default: return "Default";
    case AdPlacement::MainMenu: return "MainMenu";
    case AdPlacement::SelectionScene: return "SelectionScene";
    case AdPlacement::Pause: return "Pause";
    case AdPlacement::LevelEnd: return "LevelEnd";
    case AdPlacement::AppExit: return "AppExit";
    case AdPlacement::Reward: return "Reward";
  }
  // The enum has a fixed underlying type, so it may hold unlisted values; 0 matches no case and
  // comes out as "0".
  return std::to_string(static_cast<int>(placement));
}

}  // namespace bl
