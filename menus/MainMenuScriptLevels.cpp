// MainMenuScript: chapter choice, the level list, the level-unlock video and the start of a level.

#include <algorithm>

#include "ads/AdsUtility.h"
#include "menus/MainMenuScript.h"
#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl {

using menus_detail::playClick;
using menus_detail::setActive;

namespace {

constexpr const char* kGameplayScene = "GamePlay";
const glm::vec3 kRowSetUpPosition{0.0f, 1.0f, 90.0f};

}  // namespace

std::vector<GameObject*> MainMenuScript::levelButtons(int chapter) const {
  std::vector<GameObject*> buttons;
  if (chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size()) return buttons;
  const GameObject* list = chapters[static_cast<std::size_t>(chapter)].get();
  // A list's first child's first child holds the buttons, level i + 1 at child i.
  if (list == nullptr || list->transform().childCount() == 0) return buttons;
  const Transform& first = list->transform().child(0);
  if (first.childCount() == 0) return buttons;
  const Transform& container = first.child(0);
  for (std::size_t i = 0; i < container.childCount(); ++i) buttons.push_back(&container.child(i).gameObject());
  return buttons;
}

void MainMenuScript::makeInteractable(int chapter, int count) {
  const std::vector<GameObject*> buttons = levelButtons(chapter);
  const std::size_t unlocked = std::min(buttons.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < unlocked; ++i) {
    if (Button* button = buttons[i]->getComponent<Button>()) button->setInteractable(true);
    if (buttons[i]->transform().childCount() > 0) buttons[i]->transform().child(0).gameObject().setActive(false);
  }
}

void MainMenuScript::SelectChapter(int modeID) {
  AdsUtility::showAd(AdPlacement::MainMenu);
  GameConstant::currentChapter = modeID;
  setActive(ChappterSelection, false);
  setActive(LSSScreen, true);
  setActive(VehicleScreen, false);
  if (!chapters.empty()) setActive(chapters[static_cast<std::size_t>(shownChapter())], true);
  LevelsPrefCheck();
}

void MainMenuScript::LevelsPrefCheck() {
  const int chapter = chapters.empty() ? 0 : shownChapter();
  const int unlocked = menus_detail::store(engine()).getInt(keys::unlockLevelsKey(chapter), keys::kUnlockLevelsDefault);
  makeInteractable(chapter, unlocked);
  if (RectPos_Parent) {
    RectPos_Parent->transform().setLocalPosition(
        {ScrolViewInitPosX - kLevelCardWidth * static_cast<float>(unlocked - 1), kLevelListY, 0.0f});
  }
}

void MainMenuScript::LevelButtonClicked(int levelno) {
  AdsUtility::showAd(AdPlacement::SelectionScene);
  playClick(buttonClickSound);
  menus_detail::store(engine()).setInt(keys::kCurrentLevel, levelno);
  truckLevel = isTruckLevel(levelno);
  setActive(vehiclestuff, true);
  setActive(VehicleScreen, true);
  if (GameObject* row = buses.get()) {
    // A slide still running from an earlier visit would carry the row past the placement below.
    if (auto* tweens = engine().services().get<TweenSystem>()) tweens->killTweensOf(row->transform());
    isMovingBus = false;
    row->transform().setLocalPosition(kRowSetUpPosition);
  }
  setActive(LSSScreen, false);
  CheckBusAwake();
  VehiclePrefsCheck();
}

void MainMenuScript::SelectButtonClicked() {
  AdsUtility::showAd(AdPlacement::SelectionScene);
  playClick(buttonClickSound);
  setActive(loading, true);
  startRoutine(loadGameplay());
}

Routine MainMenuScript::loadGameplay() {
  // One frame with the overlay on screen first: a load asked for during the frame's input would replace the menu
  // before the overlay is ever drawn, and the player would look at a frozen garage while the level builds.
  co_await nextFrame();
  engine().scenes().loadScene(kGameplayScene);
}

void MainMenuScript::WatchVideoButtonForLevel() {
  GameConstant::isWatchVedioLevel = true;
  watchVideo();
}

void MainMenuScript::videoAdShownLevel() {
  GameConstant::isWatchVedioLevel = true;
  const int chapter = chapters.empty() ? 0 : shownChapter();
  Store& store = menus_detail::store(engine());
  const int current = store.getInt(keys::unlockLevelsKey(chapter), keys::kUnlockLevelsDefault);
  const int buttonCount = static_cast<int>(levelButtons(chapter).size());
  const int n = current + 1;
  makeInteractable(chapter, n);
  // With every level unlocked there is nothing more to unlock.
  if (current < buttonCount || buttonCount == 0) store.setInt(keys::unlockLevelsKey(chapter), n);
  setActive(LSSScreen, true);
}

}  // namespace bl
