#pragma once
// DailyRewardsInterface: the daily-reward window. It opens by itself the first time the menu is ever shown
// ("IsfirsttimeReward"), makes one card per reward day at start, shows which day can be claimed (with the claim
// button) or how long until the next ("Come back in HH:MM:SS for your next reward"), and grants the claimed day:
//
//   day 1: "XP" + 600   day 2: vehicle 2 ("Bus2" = 1)   day 3: "XP" + 1500   day 4: vehicle 5 ("Bus5" = 1)
//   day 5: "XP" + 3000  other days: the message only
//
// each with the analytics event "Reward_Given " + day, and the menu's balance label refreshed after cash.
// The buttons' actions are attached at start; the scene only wires the buttons. The debug panel (advance a day or an
// hour, forget the claims, reload the scene) shows with isDebug.
//
// Subscriptions: the claim and initialisation notifications of the DailyRewards on the same object, and the ad
// service's rewarded-video-shown notification (a handler that grants nothing: the menu controller grants the menu's
// videos), while enabled. Services: Store (required), AdService (optional). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adservice/AdPlacement.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Signal.h"

namespace bl {

class AudioSource;
class Button;
class DailyRewards;
class DailyRewardUI;
class Image;
class MainMenuScript;
class ScrollRect;
class Sprite;
class Text;

class DailyRewardsInterface : public Component {
 public:
  static constexpr int kDay1Cash = 600;
  static constexpr int kDay3Cash = 1500;
  static constexpr int kDay5Cash = 3000;
  static constexpr int kDay2Vehicle = 2;
  static constexpr int kDay4Vehicle = 5;

  // Makes one day card under the given parent.
  using CardTemplate = std::function<DailyRewardUI&(Transform& parent)>;

  Handle<GameObject> canvas;  // the window
  CardTemplate dailyRewardTemplate;
  bool isDebug = false;
  Handle<GameObject> panelDebug;
  Handle<Button> buttonAdvanceDay;
  Handle<Button> buttonAdvanceHour;
  Handle<Button> buttonReset;
  Handle<Button> buttonReloadScene;
  Handle<GameObject> panelReward;  // the reward message
  Handle<Text> textReward;
  Handle<Button> buttonCloseReward;
  Handle<Image> imageReward;
  Handle<Button> buttonClaim;
  Handle<Button> buttonClose;
  Handle<Button> buttonCloseWindow;
  Handle<Text> textTimeDue;
  Handle<GameObject> dailyRewardsGroup;  // holds the cards
  Handle<ScrollRect> scrollRect;
  Handle<DailyRewards> dailyRewards;  // taken from the same object at creation
  // The menu controller whose balance label follows the cash; unwired or gone: MainMenuScript::mms.
  Handle<MainMenuScript> mms;
  Handle<AudioSource> buttonClickSound;
  Handle<AudioSource> dialogueClickSound;
  std::shared_ptr<const Sprite> WatchVideo;  // read by no operation
  std::shared_ptr<const Sprite> Getit;       // read by no operation

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  void UpdateUI();
  void SnapToReward();
  void RewardedVideoShow();

  bool isReadyToClaim() const { return readyToClaim; }
  const std::vector<Handle<DailyRewardUI>>& cards() const { return dailyRewardsUI; }

 private:
  void OnClaimPrize(int day);
  void OnInitialize(bool error, const std::string& errorMessage);
  void GiveReward(AdPlacement placement);
  void countdown();
  void addCash(int amount);
  void attachButtons();
  MainMenuScript* menu() const;

  bool readyToClaim = false;
  std::vector<Handle<DailyRewardUI>> dailyRewardsUI;
  Connection claimConnection_;
  Connection initializeConnection_;
  Connection shownConnection_;
};

}  // namespace bl
