// MainMenuScript: creation, the per-frame step, screen switching, settings, the balance, links and the rate dialog.
// The garage is in MainMenuScriptGarage.cpp, chapter and level selection in MainMenuScriptLevels.cpp.

#include "menus/MainMenuScript.h"

#include "ads/AdsUtility.h"
#include "menus/NumberFormat.h"
#include "menus/internal/MenuHelpers.h"
#include "platform/adservice/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/CustomAnalytics.h"
#include "state/Cash.h"
#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "state/PrefKeys.h"

namespace bl {

using menus_detail::playClick;
using menus_detail::setActive;

// ---- hooks

void MainMenuScript::onCreate() {
  AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
  AdsUtility::showBanner(AdsUtility::BannerViewNormal, AdPlacement::AppExit);
  mms = this;

  Store& store = menus_detail::store(engine());
  // Just 1 and 0 change the sound flag. With another stored value the flag stays as it stood, and
  // the second pass below draws the faces from it.
  const int sound = store.getInt(keys::kSound, keys::kSoundDefault);
  if (sound == 1) {
    PlayerPrefTags::isSoundOn = true;
    setActive(soundOn, true);
    setActive(soundOff, false);
  } else if (sound == 0) {
    PlayerPrefTags::isSoundOn = false;
    setActive(soundOn, false);
    setActive(soundOff, true);
  }
  // Unlike "Sound", any nonzero value counts as on here, so the music flag is assigned on both
  // paths.
  if (store.getInt(keys::kMusic, keys::kMusicDefault) != 0) {
    setActive(musicOn, true);
    setActive(musicOff, false);
    PlayerPrefTags::isMusicOn = true;
  } else {
    PlayerPrefTags::isMusicOn = false;
    setActive(musicOn, false);
    setActive(musicOff, true);
  }

  // Once more from the flags, so that the faces match them also when "Sound" held something unexpected.
  if (PlayerPrefTags::isSoundOn) {
    // The track follows the sound flag; the music flag has no part in starting it.
    menus_detail::play(MMSound);
    setActive(soundOn, true);
    setActive(soundOff, false);
  } else {
    setActive(soundOff, true);
    setActive(soundOn, false);
  }
  setActive(musicOn, PlayerPrefTags::isMusicOn);
  setActive(musicOff, !PlayerPrefTags::isMusicOn);

  // Captured before onStart runs LevelsPrefCheck, which moves this same content to 550 units left
  // of the captured x for each unlocked level past the first: with 3 unlocked, x - 1100. Read
  // after such a move, the value would already contain the shift and the next placement would add
  // it again.
  if (RectPos_Parent) ScrolViewInitPosX = RectPos_Parent->transform().localPosition().x;
  // The balance shows from the menu's first frame, whichever screen it opens on.
  Cash_UI_Update();

  if (GameConstant::screenNo == 0) {
    setActive(MainMenuScreen, true);
    setActive(LSSScreen, false);
    setActive(menuLiveData, true);
  } else if (GameConstant::screenNo == 1) {
    setActive(MainMenuScreen, false);
    setActive(LSSScreen, true);
    // shownChapter falls back to 0, which is a valid index only if there is at least one list,
    // hence the test for an empty vector.
    if (!chapters.empty()) setActive(chapters[static_cast<std::size_t>(shownChapter())], true);
    setActive(menuLiveData, false);
  }
}

void MainMenuScript::onEnable() {
  if (AdService* ads = engine().services().get<AdService>()) {
    // The placement does not decide the reward: WatchVideoReward goes by
    // GameConstant::isWatchVedioLevel, which the button that asked for the video has set. The
    // lambda holds a bare this, so the connection has to be cut in onDisable.
    rewardConnection_ = ads->rewardedVideoCompleted().connect([this](AdPlacement name) { WatchVideoReward(name); });
  }
}

void MainMenuScript::onDisable() { rewardConnection_.disconnect(); }

void MainMenuScript::onStart() { LevelsPrefCheck(); }

void MainMenuScript::onUpdate() {
  if (RenderWorld* world = RenderWorld::of(engine())) {
    if (SceneEnvironment* environment = world->environment(); environment != nullptr && environment->sky()) {
      // The angle is set from the total game time, not added up per frame, so the turning speed
      // does not depend on the frame rate.
      environment->sky()->setFloat("_Rotation", static_cast<float>(time().time()));
    }
  }
  if (const InputSystem* input = engine().services().get<InputSystem>(); input != nullptr && input->backPressed()) {
    setActive(ShowExitAd, true);
  }
}

// ---- the shell

void MainMenuScript::PlayButtonClicked() {
  playClick(buttonClickSound);
  AdsUtility::showAd(AdPlacement::MainMenu);
  setActive(ChappterSelection, true);
  setActive(MainMenuScreen, false);
  setActive(menuLiveData, false);
}

void MainMenuScript::GarageButtonClicked() {
  playClick(buttonClickSound);
  setActive(vehiclestuff, true);
  setActive(VehicleScreen, true);
  setActive(MainMenuScreen, false);
  setActive(menuLiveData, false);
  // Clears truckLevel, so the limit of a level chosen earlier does not carry over into browsing.
  // The row is put back at vehicle 1 and slides from there: for stored vehicle 4 by 10 - 40 = -30.
  showSelectedVehicle();
}

void MainMenuScript::BackButtonClicked() {
  playClick(buttonClickSound);
  setActive(menuLiveData, true);
  // SelectChapter activates its own list and hides no other, so a list left on here would show
  // together with the next chapter's. A running garage slide is not stopped here; the next garage
  // set-up ends it.
  for (const auto& list : chapters) setActive(list, false);
  setActive(ChappterSelection, false);
  setActive(MainMenuScreen, true);
  setActive(LSSScreen, false);
  setActive(vehiclestuff, false);
  setActive(VehicleScreen, false);
}

void MainMenuScript::SettingButtonClicked() {
  playClick(buttonClickSound);
  setActive(SettingDialogue, true);
}

void MainMenuScript::HideDialogue(GameObject& obj) {
  playClick(buttonClickSound);
  obj.setActive(false);
}

// Flag, faces, track and stored value change together, so that the next onCreate restores the
// state the player left.
void MainMenuScript::SoundFunction() {
  Store& store = menus_detail::store(engine());
  if (PlayerPrefTags::isSoundOn) {
    setActive(soundOn, false);
    setActive(soundOff, true);
    if (MMSound) MMSound->stop();
    PlayerPrefTags::isSoundOn = false;
    store.setInt(keys::kSound, 0);
  } else {
    setActive(soundOn, true);
    setActive(soundOff, false);
    menus_detail::play(MMSound);
    PlayerPrefTags::isSoundOn = true;
    store.setInt(keys::kSound, 1);
  }
}

// No audio source is touched: the menu track belongs to SoundFunction, and the new flag counts
// from the next sound that asks for it.
void MainMenuScript::musicFunction() {
  Store& store = menus_detail::store(engine());
  if (PlayerPrefTags::isMusicOn) {
    PlayerPrefTags::isMusicOn = false;
    setActive(musicOn, false);
    setActive(musicOff, true);
    store.setInt(keys::kMusic, 0);
  } else {
    setActive(musicOn, true);
    setActive(musicOff, false);
    PlayerPrefTags::isMusicOn = true;
    store.setInt(keys::kMusic, 1);
  }
}

void MainMenuScript::setQualitySettings_Manually(int settingsNumber) {
  BL_ASSERT(settingsNumber >= 0 && static_cast<std::size_t>(settingsNumber) < qualitySettingTick.size(),
            "quality buttons pass a level that has a tick");
  playClick(buttonClickSound);
  menus_detail::setQualityLevel(engine(), settingsNumber, false);
  // Clearing every tick first leaves exactly one on, whichever level was ticked before.
  for (const auto& tick : qualitySettingTick) setActive(tick, false);
  setActive(qualitySettingTick[static_cast<std::size_t>(settingsNumber)], true);
}

// Reads the store afresh instead of keeping a copy, so it can be called after any change to the
// balance.
void MainMenuScript::Cash_UI_Update() { showBalance(cash::balance(menus_detail::store(engine()))); }

void MainMenuScript::ClickSound() { menus_detail::play(buttonClickSound); }

void MainMenuScript::privacyLink() { menus_detail::openLink(engine(), privacyPolicyLink, "privacy policy"); }

void MainMenuScript::moreButtonClicked() {
  playClick(buttonClickSound);
  const AdService* ads = engine().services().get<AdService>();
  // The ad service is optional; without it openLink is still called, with an empty link.
  menus_detail::openLink(engine(), ads != nullptr ? ads->moreGamesLink() : std::string(), "more games");
}

void MainMenuScript::MoreAppsButtonClicked() { moreButtonClicked(); }

void MainMenuScript::aboutUsButtonClicked() { playClick(buttonClickSound); }

void MainMenuScript::HideaboutUsButtonClicked() { playClick(buttonClickSound); }

// ---- the rate dialog

void MainMenuScript::RateDialogueActive() {
  playClick(buttonClickSound);
  setActive(RateDialog, true);
}

void MainMenuScript::RatebuttonClicked() {
  playClick(buttonClickSound);
  CustomAnalytics::logDesignEvent("RateUsMenu");
  const AdService* ads = engine().services().get<AdService>();
  menus_detail::openLink(engine(), ads != nullptr ? ads->rateLink() : std::string(), "rate");
}

void MainMenuScript::NotNowButtonClicked() {
  playClick(buttonClickSound);
  setActive(PlayButton, true);
  setActive(SettingButton, true);
  setActive(RateDialog, false);
}

void MainMenuScript::neverButtonClicked() { NotNowButtonClicked(); }

// ---- shared

void MainMenuScript::showBalance(int balance) {
  // Takes the balance as an argument so that a caller which has just changed it, such as
  // onRewardedVideoXp, can show the result without a second read.
  if (XPText) XPText->setText(formatN0(balance));
}

int MainMenuScript::shownChapter() const {
  const int chapter = GameConstant::currentChapter;
  // The sign is tested before the cast, since a negative number would turn into a huge unsigned
  // one. With 3 lists, chapters 0 to 2 pass and 3 gives 0. currentChapter itself is left
  // uncorrected, so the warning repeats on each call.
  if (chapter >= 0 && static_cast<std::size_t>(chapter) < chapters.size()) return chapter;
  log::warn("main menu: chapter {} has no level list; chapter 0 is shown", chapter);
  return 0;
}

// The number alone decides, whatever the chapter. LevelButtonClicked keeps the answer in
// truckLevel, which makes the garage open on vehicle 1 instead of 4. For level 3, moving on to
// vehicle 4 hides SelectButton and shows recomendedText.
bool MainMenuScript::isTruckLevel(int levelno) { return levelno == 1 || levelno == 3 || levelno == 7 || levelno == 8; }

}  // namespace bl
