/*
 * Fills one day card from its fields. Initialize writes the day, reward and picture, while Refresh
 * sets only the badge, so a change of state shows after the next Refresh.
 */
#include "menus/DailyRewardUI.h"

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bl {

void DailyRewardUI::onCreate() {
  if (imageRewardBackground) colorUnclaimed = imageRewardBackground->colour();
}

void DailyRewardUI::Initialize() {
  if (textDay) textDay->setText("Day " + std::to_string(day));
  if (textReward) {
    // An amount below 1 shows the unit alone, whatever showRewardName says.
    if (reward.reward >= 1) {
      textReward->setText(showRewardName ? std::to_string(reward.reward) + " " + reward.unit
                                         : std::to_string(reward.reward));
    } else {
      textReward->setText(reward.unit);
    }
  }
  if (imageReward) imageReward->setSprite(reward.sprite);
}

void DailyRewardUI::Refresh() {
  Image* background = imageRewardBackground.get();
  if (background == nullptr) return;
  switch (state) {
    // The badge image is switched off here, so the other two states must switch it on again.
    case DailyRewardState::UNCLAIMED_AVAILABLE: background->setEnabled(false); break;
    case DailyRewardState::UNCLAIMED_UNAVAILABLE:
      // The sprite is set first because the native size is taken from it.
      background->setSprite(LockImage);
      background->setNativeSize();
      background->setEnabled(true);
      break;
    case DailyRewardState::CLAIMED:
      background->setSprite(ClaimImage);
      background->setNativeSize();
      background->setEnabled(true);
      break;
  }
}

}  // namespace bl
