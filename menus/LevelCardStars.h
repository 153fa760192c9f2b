#pragma once
// LevelCardStars: the best stars of one level on its card in the level list (state/Stars.h), read from the store
// each time the card is shown. The row shows only once the level has stars stored: a save from before stars, or a
// level not completed yet, shows none. Main thread only; needs the Store service.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class LevelCardStars : public Component {
 public:
  int chapter = 0;
  int level = 1;
  Handle<GameObject> row;               // holds the stars; hidden while the level has none stored
  std::vector<Handle<GameObject>> lit;  // the first, second and third lit star, over their dim slots

  void onEnable() override;
};

}  // namespace bl
