#pragma once
// handleRateUs: the five-star rating dialog. A star lights itself and those left of it and shows the confirm
// button; confirming with 4 or 5 stars opens the store's rating page (1 to 3 stars are thanked only); the thanks
// note's button closes the dialog (the object carrying this component). Main thread only.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class AudioSource;
class Image;
class Sprite;

class handleRateUs : public Component {
 public:
  static constexpr int kStarCount = 5;

  int starNumber = 0;
  std::shared_ptr<const Sprite> whiteStar;
  std::shared_ptr<const Sprite> YellowStar;
  std::vector<Handle<Image>> Stars;  // five, left to right
  Handle<GameObject> RateUsButton;
  Handle<GameObject> ThanksNote;
  Handle<AudioSource> buttonClickSound;

  // i: the number of stars, 1 to 5 (the star buttons pass their own).
  void StarClicked(int i);
  void RateNow();
  void DismisThanksNote();
};

}  // namespace bl
