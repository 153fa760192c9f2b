/*
 * Keeps the reward cards in step with the DailyRewards component on the same object. Each frame
 * advances that component's clock and, while nothing can be claimed, rewrites the countdown; once
 * the time left reaches zero, UpdateUI reads the claim state again and sorts the cards. Pressing
 * claim only asks DailyRewards to claim: the grant is made in OnClaimPrize, reached through the
 * onClaimPrize signal. readyToClaim is the switch between the two phases, set by UpdateUI from the
 * cards. onStart builds the cards before its own UpdateUI, because a day without a card cannot
 * count as claimable.
 */
#include "menus/DailyRewardsInterface.h"

#include <chrono>
#include <cstdio>

#include "ads/AdsUtility.h"
#include "menus/DailyRewardUI.h"
#include "menus/DailyRewards.h"
#include "menus/GridLayout.h"
#include "menus/MainMenuScript.h"
#include "menus/internal/MenuHelpers.h"
#include "platform/adservice/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "startup/CustomAnalytics.h"
#include "state/Cash.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl {

using menus_detail::setActive;

namespace {

void showButton(const Handle<Button>& button, bool shown) {
  if (button) button->gameObject().setActive(shown);
}

}  // namespace

// The flag is stored as soon as the window opens, so a later creation finds it non-zero and starts
// with the window hidden. dailyRewards is looked up here because onEnable connects to its signals.
void DailyRewardsInterface::onCreate() {
  Store& store = menus_detail::store(engine());
  if (store.getInt(GameConstant::IsfirsttimeReward, keys::kIsfirsttimeRewardDefault) == 0) {
    setActive(canvas, true);
    menus_detail::play(dialogueClickSound);
    store.setInt(GameConstant::IsfirsttimeReward, 1);
  } else {
    setActive(canvas, false);
  }
  dailyRewards = gameObject().getComponent<DailyRewards>();
}

// The handlers capture this, so onDisable has to drop the connections that are made here. Without
// an AdService the third connection simply stays empty.
void DailyRewardsInterface::onEnable() {
  if (DailyRewards* rewards = dailyRewards.get()) {
    claimConnection_ = rewards->onClaimPrize.connect([this](int day) { OnClaimPrize(day); });
    initializeConnection_ =
        rewards->onInitialize.connect([this](bool error, const std::string& message) { OnInitialize(error, message); });
  }
  if (AdService* ads = engine().services().get<AdService>()) {
    shownConnection_ = ads->rewardedVideoShown().connect([this](AdPlacement placement) { GiveReward(placement); });
  }
}

void DailyRewardsInterface::onDisable() {
  claimConnection_.disconnect();
  initializeConnection_.disconnect();
  shownConnection_.disconnect();
}

void DailyRewardsInterface::onStart() {
  DailyRewards* rewards = dailyRewards.get();
  if (rewards != nullptr && dailyRewardTemplate && dailyRewardsGroup) {
    for (int day = 1; day <= static_cast<int>(rewards->rewards.size()); ++day) {
      DailyRewardUI& card = dailyRewardTemplate(dailyRewardsGroup->transform());
      card.transform().setLocalScale({1.0f, 1.0f, 0.0f});
      card.day = day;
      card.reward = rewards->GetReward(day);
      card.Initialize();
      // Only a handle is kept, so UpdateUI and SnapToReward check each card for null before using
      // it.
      dailyRewardsUI.emplace_back(card);
    }
  }
  setActive(panelDebug, isDebug);
  // Hidden first because UpdateUI returns early without a DailyRewards; in that case the button
  // stays hidden. Otherwise UpdateUI decides.
  showButton(buttonClose, false);
  attachButtons();
  UpdateUI();
}

void DailyRewardsInterface::attachButtons() {
  if (buttonClaim) {
    buttonClaim->onClick.add(*this, [this] {
      menus_detail::play(buttonClickSound);
      // The claim comes before UpdateUI, which then works readyToClaim out again from the new
      // state. The explicit false matters when dailyRewards is gone and UpdateUI returns early.
      if (dailyRewards) dailyRewards->ClaimPrize();
      readyToClaim = false;
      UpdateUI();
    });
  }
  if (buttonCloseReward) {
    buttonCloseReward->onClick.add(*this, [this] {
      menus_detail::play(buttonClickSound);
      setActive(panelReward, false);
      // The window outlives the message only while the DailyRewards exists and has keepOpen set.
      setActive(canvas, dailyRewards && dailyRewards->keepOpen);
    });
  }
  if (buttonClose) buttonClose->onClick.add(*this, [this] { setActive(canvas, false); });
  if (buttonCloseWindow) {
    buttonCloseWindow->onClick.add(*this, [this] {
      menus_detail::play(buttonClickSound);
      setActive(canvas, false);
    });
  }
  if (buttonAdvanceDay) {
    buttonAdvanceDay->onClick.add(*this, [this] {
      if (dailyRewards) dailyRewards->debugTime += std::chrono::hours(24);
      UpdateUI();
    });
  }
  if (buttonAdvanceHour) {
    buttonAdvanceHour->onClick.add(*this, [this] {
      if (dailyRewards) dailyRewards->debugTime += std::chrono::hours(1);
      UpdateUI();
    });
  }
  if (buttonReset) {
    buttonReset->onClick.add(*this, [this] {
      if (dailyRewards) dailyRewards->Reset();
      // With the flag cleared, the next onUpdate runs countdown, which redraws the cards once the
      // time left is zero or less.
      readyToClaim = false;
    });
  }
  if (buttonReloadScene) {
    buttonReloadScene->onClick.add(*this, [this] { engine().scenes().loadScene(scene().name()); });
  }
}

// The clock ticks even while a reward waits. The countdown is skipped then, so it cannot overwrite
// the claim text that UpdateUI has set.
void DailyRewardsInterface::onUpdate() {
  if (dailyRewards) dailyRewards->TickTime();
  if (!readyToClaim) countdown();
}

void DailyRewardsInterface::countdown() {
  DailyRewards* rewards = dailyRewards.get();
  if (rewards == nullptr) return;
  const Ticks left = rewards->GetTimeDifference();
  if (left > Ticks::zero()) {
    // The components of the time left, as a clock shows them (hours 0 to 23), without allocating.
    const long long totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    // Whole days drop out: 93784 seconds are 26 h 3 min 4 s and show as 02:03:04. Fractions are
    // cut off, so the last second before the reward shows 00:00:00.
    const long long hoursPart = totalSeconds / 3600 % 24;
    const long long minutesPart = totalSeconds / 60 % 60;
    const long long secondsPart = totalSeconds % 60;
    char text[64];
    std::snprintf(text, sizeof text, "Come back in %02lld:%02lld:%02lld for your next reward", hoursPart, minutesPart,
                  secondsPart);
    if (textTimeDue) textTimeDue->setText(text);
  } else {
    // UpdateUI replaces this value with what the cards say. If no card is claimable it becomes
    // false again, and the next frame comes back here.
    readyToClaim = true;
    UpdateUI();
    SnapToReward();
  }
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewards* rewards = dailyRewards.get();
  if (rewards == nullptr) return;
  // CheckRewards has to run first, since the loop compares the cards with availableReward and
  // lastReward.
  rewards->CheckRewards();
  bool claimable = false;
  for (const auto& handle : dailyRewardsUI) {
    DailyRewardUI* card = handle.get();
    if (card == nullptr) continue;
    // With lastReward 2 and availableReward 3, days 1 and 2 are claimed, day 3 is available and
    // later days are not. The available day is tested first, so it wins even when it is not above
    // lastReward.
    if (card->day == rewards->availableReward) {
      card->state = DailyRewardState::UNCLAIMED_AVAILABLE;
      claimable = true;
    } else if (card->day <= rewards->lastReward) {
      card->state = DailyRewardState::CLAIMED;
    } else {
      card->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    }
    card->Refresh();
  }
  // Claim and close exclude each other: while a reward waits, buttonClose is hidden.
  // buttonCloseWindow is not affected.
  showButton(buttonClaim, claimable);
  showButton(buttonClose, !claimable);
  if (claimable) {
    SnapToReward();
    if (textTimeDue) textTimeDue->setText("You can claim your reward!");
  }
  readyToClaim = claimable;
}

void DailyRewardsInterface::SnapToReward() {
  GameObject* group = dailyRewardsGroup.get();
  DailyRewards* rewards = dailyRewards.get();
  if (group == nullptr || rewards == nullptr || dailyRewardsUI.empty()) return;
  if (GridLayout* grid = group->getComponent<GridLayout>()) grid->rebuild();
  // lastReward counts from 1 and the vector from 0, so the index points at the card after the last
  // claimed one: lastReward 2 gives index 2, day 3. With five cards, lastReward 5 is held at index
  // 4. A negative value is raised to 0 before the cast, which would otherwise make it huge.
  const std::size_t index =
      std::min(static_cast<std::size_t>(std::max(rewards->lastReward, 0)), dailyRewardsUI.size() - 1);
  const DailyRewardUI* card = dailyRewardsUI[index].get();
  ScrollRect* view = scrollRect.get();
  RectTransform* content = view != nullptr ? view->content() : nullptr;
  const auto* viewport = view != nullptr ? view->gameObject().getComponent<RectTransform>() : nullptr;
  if (card == nullptr || content == nullptr || viewport == nullptr) return;
  // The vertical position 0 (bottom) to 1 (top) of the scroll view is the card's place among the grid's children
  // divided by their number; content no taller than the view does not scroll.
  const float position =
      static_cast<float>(card->transform().siblingIndex()) / static_cast<float>(group->transform().childCount());
  const float overflow = content->size().y - viewport->size().y;
  if (overflow <= 0.0f) return;
  // Movement left over from a drag would otherwise carry the content away from the position set
  // next.
  view->stopMovement();
  // For sibling 2 of 5 children and an overflow of 300, position is 0.4 and y becomes 0.6 * 300 =
  // 180. The horizontal position is kept.
  content->setAnchoredPosition({content->anchoredPosition().x, (1.0f - position) * overflow});
}

void DailyRewardsInterface::RewardedVideoShow() { AdsUtility::showRewardedVideo(AdPlacement::Reward); }

// An error leaves the cards and texts as they were. On success the countdown text is filled in at
// once instead of on the next frame.
void DailyRewardsInterface::OnInitialize(bool error, const std::string& /*errorMessage*/) {
  if (error) return;
  UpdateUI();
  SnapToReward();
  if (!readyToClaim) countdown();
}

void DailyRewardsInterface::GiveReward(AdPlacement /*placement*/) {}

MainMenuScript* DailyRewardsInterface::menu() const {
  if (MainMenuScript* wired = mms.get()) return wired;
  return MainMenuScript::mms.get();
}

// The amount is stored whether or not a menu controller exists; without one, only the label
// refresh is skipped.
void DailyRewardsInterface::addCash(int amount) {
  cash::add(menus_detail::store(engine()), amount);
  if (MainMenuScript* controller = menu()) controller->Cash_UI_Update();
}

// The message comes from the DailyRewards entry, but the grant comes from the switch on the day. A
// changed reward list therefore alters the text only, and the constants must be changed along with
// it.
void DailyRewardsInterface::OnClaimPrize(int day) {
  setActive(panelReward, true);
  menus_detail::play(dialogueClickSound);
  const Reward shown = dailyRewards ? dailyRewards->GetReward(day) : Reward{};
  if (imageReward) imageReward->setSprite(shown.sprite);
  if (textReward) {
    // An amount below 1 is left out: 600 with unit "XP" reads "You got 600 XP!", while 0 reads
    // "You got XP!".
    textReward->setText(shown.reward >= 1 ? "You got " + std::to_string(shown.reward) + " " + shown.unit + "!"
                                          : "You got " + shown.unit + "!");
  }
  Store& store = menus_detail::store(engine());
  switch (day) {
    case 1: addCash(kDay1Cash); break;
    // Storing 1 again changes nothing, whereas addCash adds on every call, so a cash day must be
    // notified once per claim.
    case 2: store.setInt(keys::busKey(kDay2Vehicle), 1); break;
    case 3: addCash(kDay3Cash); break;
    case 4: store.setInt(keys::busKey(kDay4Vehicle), 1); break;
    case 5: addCash(kDay5Cash); break;
    // Returning here skips the analytics event for days that grant nothing.
    default: return;
  }
  CustomAnalytics::logDesignEvent("Reward_Given " + std::to_string(day));
}

}  // namespace bl
