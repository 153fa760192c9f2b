#pragma once
// DailyRewardUI: one day card of the daily-reward window: "Day N", the reward's amount and name, its picture, and
// a badge over the card for its state (none on the day that can be claimed, LockImage on later days, ClaimImage on
// claimed ones, each at its native size). Main thread only.

#include <memory>

#include <glm/glm.hpp>

#include "menus/DailyRewardState.h"
#include "menus/Reward.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Image;
class Sprite;
class Text;

class DailyRewardUI : public Component {
 public:
  bool showRewardName = false;
  Handle<Text> textDay;
  Handle<Text> textReward;
  Handle<Image> imageRewardBackground;
  Handle<Image> imageReward;
  glm::vec4 colorClaim{1.0f};  // read by no operation
  std::shared_ptr<const Sprite> LockImage;
  std::shared_ptr<const Sprite> ClaimImage;
  int day = 0;
  Reward reward;
  DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

  void onCreate() override;
  void Initialize();
  void Refresh();

  const glm::vec4& unclaimedColour() const { return colorUnclaimed; }

 private:
  glm::vec4 colorUnclaimed{1.0f};
};

}  // namespace bl
