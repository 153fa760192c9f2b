/*
 * Runs a small vehicle shop around selectedBusNum, the vehicle now in view. The start and both
 * arrows shift the row with slide and then call CheckForUnlock, which reads ownership from the
 * Store and shows either the lock and price or the Select button. While isMovingBus is set the
 * arrows do nothing; the end of the slide clears it. Balance, ownership and the chosen vehicle are
 * kept in the Store, so a purchase has to be written there before the display is refreshed.
 */
#include "menus/TaxiSelectionScript.h"

#include "ads/AdsUtility.h"
#include "menus/NumberFormat.h"
#include "menus/internal/MenuHelpers.h"
#include "platform/adservice/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Cash.h"
#include "state/PlayerPrefTags.h"
#include "state/PrefKeys.h"

namespace bl {

using menus_detail::playClick;
using menus_detail::setActive;

namespace {

// Switches only the Image component and does not deactivate the object. An unset handle or an
// object without an Image is passed over.
void setImageEnabled(const Handle<GameObject>& object, bool enabled) {
  if (!object) return;
  if (Image* image = object->getComponent<Image>()) image->setEnabled(enabled);
}

}  // namespace

void TaxiSelectionScript::onCreate() {
  Store& store = menus_detail::store(engine());
  store.setInt(keys::kXp, kStartingBalance);
  store.setInt(keys::busKey(1), 1);
  if (AdService* ads = engine().services().get<AdService>()) {
    // The handler captures this, so the connection is kept as a member for onDisable to cut.
    shownConnection_ = ads->rewardedVideoShown().connect([this](AdPlacement name) { onRewardedVideoAdShown(name); });
  }
  if (PlayerPrefTags::isSoundOn) menus_detail::play(SSsound);
}

void TaxiSelectionScript::onDisable() { shownConnection_.disconnect(); }

void TaxiSelectionScript::onStart() {
  Store& store = menus_detail::store(engine());
  selectedBusNum = store.getInt(keys::kSelectedBus, keys::kSelectedBusDefault);
  if (selectedBusNum < 1 || selectedBusNum > kVehicleCount) {
    log::warn("taxi garage: \"Selected Bus\" {} is not one of its vehicles; vehicle 1 is shown", selectedBusNum);
    selectedBusNum = keys::kSelectedBusDefault;
  }
  // At either end of the row the arrow that leads nowhere has its image switched off; vehicles 2
  // and 3 show both.
  setImageEnabled(leftButton, selectedBusNum != 1);
  setImageEnabled(rightButton, selectedBusNum != kVehicleCount);
  if (XPText) XPText->setText("$ " + formatN0(cash::balance(store)));
  // The offset is 10 - 10 x n: 0 for vehicle 1, -20 for vehicle 3. It is added to the row's
  // present position, so the scene must have the row placed for vehicle 1.
  slide(kVehicleSpacing - kVehicleSpacing * static_cast<float>(selectedBusNum));
  CheckForUnlock();
}

// Refreshes the lock, price and Select button for the vehicle in view. Call it after
// selectedBusNum or the stored ownership changes.
void TaxiSelectionScript::CheckForUnlock() {
  const int n = selectedBusNum;
  BL_ASSERT(n >= 1 && n <= kVehicleCount && cost.size() >= static_cast<std::size_t>(n),
            "cost holds a price for every vehicle of the row");
  Store& store = menus_detail::store(engine());
  if (store.getInt(keys::busKey(n), keys::kBusDefault) != 0) {
    setActive(lockedImg, false);
    setActive(SelectButton, true);
    if (costText) costText->setText("");
    // Only an owned vehicle is saved as the selection, so browsing past a locked one leaves the
    // earlier choice in place.
    store.setInt(keys::kSelectedBus, n);
  } else {
    setActive(lockedImg, true);
    setActive(SelectButton, false);
    if (costText) {
      costText->setText("Use $ " + formatN0(cost[static_cast<std::size_t>(n - 1)]) + " to unlock this Bus");
    }
  }
}

// The click plays even when the press is then ignored, during a slide or at vehicle 1.
void TaxiSelectionScript::LeftNavButton_OnClick() {
  playClick(buttonClickSound);
  if (isMovingBus || selectedBusNum <= 1) return;
  // Must come before slide: without a row or a tween system, slide clears the flag before it
  // returns, and setting it afterwards would leave the arrows blocked.
  isMovingBus = true;
  slide(kVehicleSpacing);
  --selectedBusNum;
  if (selectedBusNum == 1) setImageEnabled(leftButton, false);
  // Arriving at 3 from the right means vehicle 4 was in view, where the right arrow's image was
  // off. The literal is kVehicleCount - 1 and has to change with it.
  if (selectedBusNum == 3) setImageEnabled(rightButton, true);
  CheckForUnlock();
}

void TaxiSelectionScript::RightNavButton_OnClick() {
  playClick(buttonClickSound);
  if (isMovingBus || selectedBusNum >= kVehicleCount) return;
  isMovingBus = true;
  // Moving on to a higher number shifts the row the negative way, the mirror of the left arrow.
  slide(-kVehicleSpacing);
  ++selectedBusNum;
  if (selectedBusNum == kVehicleCount) setImageEnabled(rightButton, false);
  if (selectedBusNum == 2) setImageEnabled(leftButton, true);
  CheckForUnlock();
}

void TaxiSelectionScript::updateBusMovingFlag() { isMovingBus = false; }

// Shifts the row by offset relative to where it stands. Without a tween system the row jumps there
// at once, and without a row nothing moves; both cases still clear the moving flag, as the tween
// does on completion.
void TaxiSelectionScript::slide(float offset) {
  GameObject* row = buses.get();
  TweenSystem* tweens = menus_detail::tweens(engine(), "taxi garage");
  if (row == nullptr || tweens == nullptr) {
    if (row != nullptr) row->transform().setLocalPosition(row->transform().localPosition() + glm::vec3(offset, 0, 0));
    updateBusMovingFlag();
    return;
  }
  tweens->moveBy(row->transform(), {.amount = {offset, 0.0f, 0.0f},
                                    .durationSeconds = kSlideSeconds,
                                    .ease = Ease::OutExpo,
                                    .space = Space::Self,
                                    .onComplete = [this] { updateBusMovingFlag(); },
                                    .link = this});
}

void TaxiSelectionScript::BuyButtonClicked() {
  const int n = selectedBusNum;
  if (n < 1 || static_cast<std::size_t>(n) > cost.size()) return;
  Store& store = menus_detail::store(engine());
  const int balance = cash::balance(store);
  const int price = cost[static_cast<std::size_t>(n - 1)];
  // A balance equal to the price is enough: 5000 against a price of 5000 leaves 0.
  if (balance < price) return;
  store.setInt(keys::kXp, balance - price);
  if (XPText) XPText->setText("$ " + std::to_string(balance - price));
  setActive(lockedImg, false);
  setActive(SelectButton, true);
  store.setInt(keys::busKey(n), 1);
  // Runs after ownership is stored, so it takes the owned branch, which empties the price label
  // and saves this vehicle as the selected one.
  CheckForUnlock();
}

// No cash is added here; that happens in onRewardedVideoAdShown when the ad service reports the
// video as shown.
void TaxiSelectionScript::VideoButtonClicked() { AdsUtility::showRewardedVideo(AdPlacement::Reward); }

void TaxiSelectionScript::onRewardedVideoAdShown(AdPlacement /*placement*/) {
  const int balance = cash::add(menus_detail::store(engine()), kVideoCash);
  if (XPText) XPText->setText("$ " + formatN0(balance));
}

void TaxiSelectionScript::SelectButtonClicked() {
  playClick(buttonClickSound);
  setActive(loading, true);
  startRoutine(loadGameplay());
}

Routine TaxiSelectionScript::loadGameplay() {
  co_await nextFrame();  // the overlay is drawn once before the menu goes
  engine().scenes().loadScene("GamePlay");
}

void TaxiSelectionScript::BackButtonClicked() {
  playClick(buttonClickSound);
  setActive(LSSScreen, true);
  setActive(vehiclestuff, false);
  setActive(VehicleScreen, false);
}

}  // namespace bl
