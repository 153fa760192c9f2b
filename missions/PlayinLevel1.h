#pragma once
// PlayinLevel1: the hint image of the first plays of a level. On activation, while the stored count "OnceAnim"
// (default 0) is at most 2, the image shows and the count grows by one; a shown image is hidden after 3 seconds of game
// time. So it shows on the first three plays, never from the fourth on.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameObject;

class PlayinLevel1 : public Component {
 public:
  static constexpr int kMostShows = 3;
  static constexpr float kShowSeconds = 3.0f;

  Handle<GameObject> image;

  void onEnable() override;

 private:
  Routine hideLater();
};

}  // namespace bl
