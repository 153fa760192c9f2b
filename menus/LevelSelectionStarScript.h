#pragma once
// LevelSelectionStarScript: the stars earned per level on a level list. When it starts it hides the star holders of
// the locked levels among the first ten and lights, per unlocked level, as many stars as "scene" + level + "Stars"
// holds (1 to 3; anything else lights none). Nothing in the game writes "Levels Unlocked" or the star keys.
//
// A holder's children 1, 2 and 3 carry the images of the first, second and third star. Damaged saves: levels
// beyond the holders are skipped and a negative "Levels Unlocked" is taken as 1, each with a log line.
// Services: Store (required). Main thread only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class LevelSelectionStarScript : public Component {
 public:
  static constexpr int kListedLevels = 10;

  std::vector<Handle<GameObject>> Stars;  // holder of level i + 1 at i
  int UnlockedLevels = 0;

  void onStart() override;
};

}  // namespace bl
