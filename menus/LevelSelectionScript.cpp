/*
 * Turns the current chapter's stored unlock count into hidden locks, and adds one to it per
 * videoAdShown call. Locks are not updated in place: the scene is loaded again and its onStart
 * reads the new count. Choosing a level stores its number and swaps this list for the vehicle
 * screen.
 */
#include "menus/LevelSelectionScript.h"

#include <algorithm>

#include "ads/AdsUtility.h"
#include "menus/internal/MenuHelpers.h"
#include "platform/adservice/AdService.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl {

using menus_detail::playClick;
using menus_detail::setActive;

void LevelSelectionScript::onCreate() {
  if (AdService* ads = engine().services().get<AdService>()) {
    shownConnection_ = ads->rewardedVideoShown().connect([this](AdPlacement name) { videoAdShown(name); });
  }
}

void LevelSelectionScript::onDisable() { shownConnection_.disconnect(); }

void LevelSelectionScript::onStart() {
  if (PlayerPrefTags::isSoundOn) menus_detail::play(MM);
  const int unlocked = menus_detail::store(engine()).getInt(keys::unlockLevelsKey(GameConstant::currentChapter),
                                                            keys::kUnlockLevelsDefault);
  // A negative count becomes 0 before the unsigned cast, and the list size caps the rest: 12
  // unlocked levels with 10 locks hide 10.
  const std::size_t count = std::min(Locks.size(), static_cast<std::size_t>(std::max(unlocked, 0)));
  for (std::size_t i = 0; i < count; ++i) setActive(Locks[i], false);
}

void LevelSelectionScript::watchVideo() {
  AdsUtility::showRewardedVideo(AdPlacement::Reward);
  videoAdShown(AdPlacement::Reward);
}

void LevelSelectionScript::videoAdShown(AdPlacement /*name*/) {
  Store& store = menus_detail::store(engine());
  const std::string key = keys::unlockLevelsKey(GameConstant::currentChapter);
  store.setInt(key, store.getInt(key, keys::kUnlockLevelsDefault) + 1);
  engine().scenes().loadScene("LevelSelection");
}

void LevelSelectionScript::LevelButtonClicked(int levelno) {
  playClick(buttonClickSound);
  // Stored before the vehicle screen becomes active, so whatever reads the level on being shown
  // finds the new one.
  menus_detail::store(engine()).setInt(keys::kCurrentLevel, levelno);
  setActive(vehiclestuff, true);
  setActive(LSSScreen, false);
  setActive(VehicleScreen, true);
}

void LevelSelectionScript::BackButtonClicked() {
  playClick(buttonClickSound);
  setActive(menuLiveData, true);
  setActive(MainMenuScreen, true);
  setActive(LSSScreen, false);
}

}  // namespace bl
