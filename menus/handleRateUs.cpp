/*
 * StarClicked stores the chosen count in starNumber and repaints the row, and RateNow later
 * branches on it, so before a first click it is 0 and confirming shows just the thanks note.
 */
#include "menus/handleRateUs.h"

#include "ads/AdsUtility.h"
#include "menus/internal/MenuHelpers.h"
#include "platform/core/Assert.h"
#include "platform/ui/Image.h"

namespace bl {

void handleRateUs::StarClicked(int i) {
  BL_ASSERT(i >= 1 && i <= kStarCount, "star buttons pass 1 to 5");
  starNumber = i;
  // Blanking the whole row first lets a change from 5 to 2 leave two stars lit.
  for (const auto& star : Stars) {
    if (star) star->setSprite(whiteStar);
  }
  for (int s = 0; s < starNumber && static_cast<std::size_t>(s) < Stars.size(); ++s) {
    if (const auto& star = Stars[static_cast<std::size_t>(s)]) star->setSprite(YellowStar);
  }
  menus_detail::setActive(RateUsButton, true);
}

void handleRateUs::RateNow() {
  if (starNumber > 3) {
    menus_detail::playClick(buttonClickSound);
    AdsUtility::openRateApp();
  }
  menus_detail::setActive(ThanksNote, true);
}

void handleRateUs::DismisThanksNote() { gameObject().setActive(false); }

}  // namespace bl
