// MainMenuScript: the garage carousel, purchases, the statistic bars and the menu's rewarded videos.

#include <cmath>

#include "ads/AdsUtility.h"
#include "menus/MainMenuScript.h"
#include "menus/NumberFormat.h"
#include "menus/internal/MenuHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/CustomAnalytics.h"
#include "state/Cash.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"
#include "vehicle/StatesHandler.h"

namespace bl {

using menus_detail::playClick;
using menus_detail::setActive;

namespace {

// Where a level's garage set-up places the row: vehicle 1 in front of the showroom camera.
const glm::vec3 kRowStart{0.0f, 1.0f, 90.0f};

void setImageEnabled(const Handle<GameObject>& object, bool enabled) {
  if (!object) return;
  if (Image* image = object->getComponent<Image>()) image->setEnabled(enabled);
}

}  // namespace

// ---- set-up for a chosen level

void MainMenuScript::CheckBusAwake() {
  Store& store = menus_detail::store(engine());
  store.setInt(keys::busKey(1), 1);
  store.setInt(keys::busKey(4), 1);
  if (truckLevel) {
    selectedBusNum = 1;
    setImageEnabled(leftButton, false);
  } else {
    selectedBusNum = 4;
  }
}

void MainMenuScript::VehiclePrefsCheck() {
  Cash_UI_Update();
  ShowSelectedBus();
}

void MainMenuScript::ShowSelectedBus() {
  selectedBusNum = truckLevel ? 1 : 4;
  slideBuses(kVehicleSpacing - kVehicleSpacing * static_cast<float>(selectedBusNum));
  CheckForUnlock();
}

void MainMenuScript::CheckForUnlock() {
  const int n = selectedBusNum;
  BL_ASSERT(n >= 1 && n <= kVehicleCount, "the shown vehicle stays within 1 to 9");
  BL_ASSERT(cost.size() >= static_cast<std::size_t>(n) && states.size() >= static_cast<std::size_t>(n),
            "cost and states hold an entry for every vehicle of the row");
  const auto index = static_cast<std::size_t>(n - 1);
  Store& store = menus_detail::store(engine());
  if (store.getInt(keys::busKey(n), keys::kBusDefault) != 0) {
    setActive(lockedImg, false);
    setActive(SelectButton, true);
    if (costText) costText->setText("0");
    store.setInt(keys::kSelectedBus, n);
  } else {
    setActive(lockedImg, true);
    setActive(SelectButton, false);
    if (costText) costText->setText(formatN0(cost[index]));
  }

  if (const GameObject* record = states[index].get()) {
    if (const StatesHandler* stats = record->getComponent<StatesHandler>()) {
      startRoutine(FillToAmount(Acceleration, stats->accelaration));
      startRoutine(FillToAmount(Speed, stats->speed));
      startRoutine(FillToAmount(Strength, stats->sterngth));
      startRoutine(FillToAmount(Handling, stats->handling));
    }
  }

  setImageEnabled(leftButton, n != 1);
  setImageEnabled(rightButton, n != kVehicleCount);

  if (truckLevel && n > 3) {
    setActive(recomendedText, true);
    setActive(SelectButton, false);
  } else {
    setActive(recomendedText, false);
  }
}

void MainMenuScript::showSelectedVehicle() {
  // Browsing from the title: no level is chosen, so no vehicle is recommended against.
  truckLevel = false;
  int n = menus_detail::store(engine()).getInt(keys::kSelectedBus, keys::kSelectedBusDefault);
  if (n < 1 || n > kVehicleCount) {
    log::warn("\"{}\" is {}, not a vehicle of the garage: showing vehicle {}", keys::kSelectedBus, n,
              keys::kSelectedBusDefault);
    n = keys::kSelectedBusDefault;
  }
  if (GameObject* row = buses.get()) {
    // A slide still running from an earlier visit would carry the row past the placement below.
    if (auto* tweens = engine().services().get<TweenSystem>()) tweens->killTweensOf(row->transform());
    isMovingBus = false;
    row->transform().setLocalPosition(kRowStart);
  }
  selectedBusNum = n;
  Cash_UI_Update();
  slideBuses(kVehicleSpacing - kVehicleSpacing * static_cast<float>(n));
  CheckForUnlock();
}

// ---- navigation

void MainMenuScript::LeftNavButton_OnClick() {
  playClick(buttonClickSound);
  // Also the end of the row: its image is off there, and the shown number must stay within 1 to 9.
  if (isMovingBus || selectedBusNum <= 1) return;
  isMovingBus = true;
  slideBuses(kVehicleSpacing);
  menus_detail::play(scrollSound);
  --selectedBusNum;
  CheckForUnlock();
}

void MainMenuScript::RightNavButton_OnClick() {
  playClick(buttonClickSound);
  if (isMovingBus || selectedBusNum >= kVehicleCount) return;
  isMovingBus = true;
  slideBuses(-kVehicleSpacing);
  menus_detail::play(scrollSound);
  ++selectedBusNum;
  CheckForUnlock();
}

void MainMenuScript::updateBusMovingFlag() { isMovingBus = false; }

void MainMenuScript::slideBuses(float offset) {
  GameObject* row = buses.get();
  TweenSystem* tweens = menus_detail::tweens(engine(), "garage");
  if (row == nullptr || tweens == nullptr) {
    // Nothing to animate: the slide is over at once.
    if (row != nullptr) row->transform().setLocalPosition(row->transform().localPosition() + glm::vec3(offset, 0, 0));
    updateBusMovingFlag();
    return;
  }
  MoveBySettings slide{.amount = {offset, 0.0f, 0.0f},
                       .durationSeconds = kSlideSeconds,
                       .ease = Ease::OutExpo,
                       .space = Space::Self,
                       .link = this};
  // The set-up's slide does not hold the flag, but its end clears it like every slide's.
  slide.onComplete = [this] { updateBusMovingFlag(); };
  tweens->moveBy(row->transform(), std::move(slide));
}

// ---- buying

void MainMenuScript::BuyButtonClicked() {
  const int n = selectedBusNum;
  if (n < 1 || static_cast<std::size_t>(n) > cost.size()) return;  // no garage set-up yet
  Store& store = menus_detail::store(engine());
  const int balance = cash::balance(store);
  const int price = cost[static_cast<std::size_t>(n - 1)];
  if (balance < price) {
    setActive(notEnoughDialogue, true);
  } else {
    store.setInt(keys::kXp, balance - price);
    if (XPText) XPText->setText(std::to_string(balance - price));
    setActive(lockedImg, false);
    setActive(SelectButton, true);
    store.setInt(keys::busKey(n), 1);
  }
  CheckForUnlock();
}

// ---- statistic bars

// The fill of a bar that one of the garage's bars is not goes in the last slot; it has no other fill to stop.
std::size_t MainMenuScript::barSlot(const Image& img) const {
  const Handle<Image>* bars[] = {&Strength, &Speed, &Handling, &Acceleration};
  for (std::size_t i = 0; i < std::size(bars); ++i) {
    if (bars[i]->get() == &img) return i;
  }
  return barFills_.size() - 1;
}

Routine MainMenuScript::FillToAmount(Handle<Image> img, float desiredVal) {
  if (!img) co_return;
  // A new fill of a bar ends the one before: left running, an older fill that ends last would leave the previous
  // vehicle's value on the bar.
  const std::size_t slot = barSlot(*img);
  const unsigned fillId = ++barFills_[slot];
  const float target = desiredVal;
  const float start = img->fillAmount();
  const float step = std::fabs(target - start) / 10.0f;
  const bool rising = target > start;
  float fill = rising ? start + step : start - step;
  while (true) {
    img->setFillAmount(fill);
    const float remaining = target >= start ? target - fill : fill - target;
    if (remaining < 0.025f) co_return;
    co_await nextFrame();
    if (!img || barFills_[slot] != fillId) co_return;
    fill = rising ? fill + step : fill - step;
  }
}

// ---- rewarded videos

void MainMenuScript::VideoButtonClicked() {
  AdsUtility::showRewardedVideo(AdPlacement::Reward);
  CustomAnalytics::logDesignEvent("Rewarded_Video");
}

void MainMenuScript::watchVideo() { AdsUtility::showRewardedVideo(AdPlacement::Reward); }

void MainMenuScript::WatchVideoButtonForXP() {
  GameConstant::isWatchVedioLevel = false;
  watchVideo();
}

void MainMenuScript::WatchVideoReward(AdPlacement /*name*/) {
  if (GameConstant::isWatchVedioLevel) {
    videoAdShownLevel();
  } else {
    onRewardedVideoXp();
  }
}

void MainMenuScript::StartWatchVideo() { WatchVideoReward(AdPlacement::Reward); }

void MainMenuScript::onRewardedVideoXp() {
  GameConstant::isWatchVedioLevel = false;
  showBalance(cash::add(menus_detail::store(engine()), kVideoCash));
}

}  // namespace bl
