#include "level/GameplayScript.h"

// Sections: helpers / creation, enabling, start-up / lighting and controls / clock / outcomes / cash count-ups /
// leaving and the rate prompt / pause and driving / rewarded offers.

#include <climits>
#include <cmath>

#include "ads/AdsUtility.h"
#include "platform/adservice/AdService.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehiclekit/MobileInput.h"
#include "platform/vehiclekit/VehicleCamera.h"
#include "platform/vehiclekit/VehicleController.h"
#include "platform/vehiclekit/VehicleKit.h"
#include "startup/CustomAnalytics.h"
#include "state/Cash.h"
#include "state/GameConstant.h"
#include "state/PlayerPrefTags.h"
#include "state/PrefKeys.h"
#include "vehicle/AllEngineSounds.h"
#include "vehicle/DashBoardControls.h"
#include "vehicle/FinalSelectedBus.h"

namespace bl {

// ---- helpers

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kLastBusVariant = 3;   // vehicles 1-3 drive the shared bus body
constexpr int kSubstituteAbove = 4;  // vehicle numbers above this never play levels 1, 3, 7 and 8
constexpr int kLowMemoryMB = 256;
constexpr int kHighMemoryMB = 258;

void setActive(const Handle<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}
void setActive(GameObject* object, bool active) {
  if (object != nullptr) object->setActive(active);
}
void play(const Handle<AudioSource>& source) {
  if (source) source->play();
}
void playGated(const Handle<AudioSource>& source) {
  if (PlayerPrefTags::isMusicOn) play(source);
}
void stop(const Handle<AudioSource>& source) {
  if (source) source->stop();
}
void setText(const Handle<Text>& text, std::string_view value) {
  if (text) text->setText(value);
}
void setColour(const Handle<Text>& text, const glm::vec4& colour) {
  if (text) text->setColour(colour);
}
void setFill(const Handle<Image>& image, float fill) {
  if (image) image->setFillAmount(fill);
}

// Entry i of a per-chapter or per-level list, or null.
GameObject* at(const std::vector<Handle<GameObject>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[index].get();
}
GameObject* childOf(GameObject* parent, int index) {
  if (parent == nullptr || index < 0 || static_cast<std::size_t>(index) >= parent->transform().childCount()) {
    return nullptr;
  }
  return &parent->transform().child(index).gameObject();
}
void freeze(GameObject* object, bool frozen) {
  if (object == nullptr) return;
  if (auto* body = object->getComponent<Rigidbody>()) body->setKinematic(frozen);
}
void playAnimation(const Handle<GameObject>& object) {
  if (!object) return;
  object->setActive(true);
  if (auto* animation = object->getComponent<Animation>()) animation->play();
}
void logLevelEvent(const char* prefix, int level) {
  CustomAnalytics::logDesignEvent(std::string(prefix) + std::to_string(level));
}
void showBigBanner() {
  AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
  AdsUtility::showBanner(AdsUtility::BigBannerViewRectangle, AdPlacement::AppExit);
}
// While driving only the strip shows: the rectangle belongs over dialogs, and driving controls lie in its slot.
void showDrivingBanner() {
  AdsUtility::hideBanner(AdsUtility::BigBannerViewRectangle);
  AdsUtility::showBanner(AdsUtility::BannerViewNormal, AdPlacement::AppExit);
}
bool isSubstitutedLevel(int level) { return level == 1 || level == 3 || level == 7 || level == 8; }

}  // namespace

Store& GameplayScript::store() const { return engine().services().require<Store>(); }

VehicleKit* GameplayScript::controlHandling() const { return engine().services().get<VehicleKit>(); }

GameObject* GameplayScript::drivenVehicle() const {
  const int n = GameConstant::vehicleNo;
  if (n <= kLastBusVariant) return BUS.get();
  FinalSelectedBus* selection = FinalSelectedBus::Sbh.get();
  return selection != nullptr ? at(selection->Vehicles, n) : nullptr;
}

void GameplayScript::setVehicleFrozen(bool frozen) { freeze(drivenVehicle(), frozen); }

void GameplayScript::placeVehicle(GameObject& vehicle, const GameObject& pose) {
  vehicle.transform().setPosition(pose.transform().position());
  vehicle.transform().setEulerAngles(pose.transform().eulerAngles());
}

// ---- creation, enabling, start-up

void GameplayScript::onCreate() {
  gsh = this;
  if (istesting) GameConstant::currentChapter = chapterindex;
  if (!Modes.empty() && at(Modes, GameConstant::currentChapter) == nullptr) {
    log::warn("GameplayScript: chapter {} has no levels in this scene; chapter 0 is played",
              GameConstant::currentChapter);
    GameConstant::currentChapter = 0;
  }
  setActive(at(env, GameConstant::currentChapter), true);
  if (GameConstant::currentChapter == 1) {
    // Chapter 1's world is larger: the minimap shows more of it, with bigger dots.
    if (Minimapcam) Minimapcam->settings().orthographicSize = kChapter1MinimapSize;
    for (const Handle<GameObject>& dot : playerdot) {
      if (dot) dot->transform().setLocalScale(glm::vec3(kChapter1PlayerDotScale));
    }
  }
  showDrivingBanner();
}

void GameplayScript::onEnable() {
  if (auto* ads = engine().services().get<AdService>()) {
    rewardConnection_ = ads->rewardedVideoCompleted().connect([this](AdPlacement placement) { Reward(placement); });
  }
}

void GameplayScript::onDisable() {
  rewardConnection_.disconnect();
  // The cash is stored already; the count-ups cut short have nothing more to show.
  pendingCountUps_ = 0;
  uncountedCash_ = 0;
  ++cashEpoch_;
}

void GameplayScript::onStart() {
  if (!mirror) mirror = engine().findWithTag("mirror");
  setActive(mirror, false);
  isForward = true;

  const int chapter = GameConstant::currentChapter;
  if (istesting) {
    chapterindex = chapter;
  } else {
    levelNumber = store().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault);
    chapterindex = chapter;
  }
  const auto levels = static_cast<int>(levelTime.size());
  if (levelNumber < 1 || (!levelTime.empty() && levelNumber > levels) ||
      (!levelobj.empty() && levelNumber > static_cast<int>(levelobj.size()))) {
    log::warn("GameplayScript: level {} does not exist in chapter {}; level 1 is played", levelNumber, chapter);
    levelNumber = 1;
  }

  bool substituted = false;
  if (isSubstitutedLevel(levelNumber) && GameConstant::vehicleNo > kSubstituteAbove) {
    levelNumber = 2;
    substituted = true;
  }
  if (!substituted && levelNumber == 3) {
    setActive(ObjectiveDialog, false);
    setActive(childOf(at(Modes_Anim_camears, chapter), 0), true);
    setActive(Canvas, false);
    level3IntroRunning_ = true;
    startRoutine(Wait_for_3rdlevelAnim());
  }
  if (!substituted && levelNumber == 8) {
    setActive(sidecollider_1truck, true);
    setActive(sidecollider_2truck, true);
    setActive(sidecollider_3truck, true);
    setActive(woodlogs, true);
  }
  setActive(childOf(at(Modes, chapter), levelNumber - 1), true);
  if (static_cast<std::size_t>(levelNumber) <= levelTime.size()) totalTime = levelTime[levelNumber - 1];

  GameObject* vehicle = drivenVehicle();
  const GameObject* pose = childOf(at(modesSpawnpoints, chapter), levelNumber - 1);
  if (vehicle != nullptr && pose != nullptr) placeVehicle(*vehicle, *pose);

  isTrailerAttached = false;
  IsGameStarted = false;
  selectedControls = store().getInt(keys::kSelectedControls, keys::kSelectedControlsDefault);
  if (selectedControls != 1 && selectedControls != 2) {
    log::warn("GameplayScript: \"SelectedControls\" {} is not a control scheme; scheme 1 is used", selectedControls);
    selectedControls = keys::kSelectedControlsDefault;
  }
  SetControls();
  isGameComplete = false;

  switch (levelNumber) {
    case 3:
      NightScene();  // the intro routine shows the objective
      break;
    case 1:
    case 2:
    case 6:
    case 8:
      ShowObjectiveDialog();
      DayScene();
      break;
    case 7:
    case 9:
      ShowObjectiveDialog();
      NightScene();
      break;
    case 4:
    case 10:
      ShowObjectiveDialog();
      DayScene();
      Raining();
      break;
    case 5:
      ShowObjectiveDialog();
      Raining();
      NightScene();
      if (SceneEnvironment* environment = sceneEnvironment.get(); environment != nullptr && rainySkyBox) {
        environment->setSky(rainySkyBox);
      }
      break;
    default: ShowObjectiveDialog(); break;
  }
  logLevelEvent("User_Started_LevelNo_", levelNumber);
  applyFarClip();
}

void GameplayScript::applyFarClip() {
  const Device* device = engine().services().get<Device>();
  Camera* camera = vehicleCam ? vehicleCam->getComponent<Camera>() : nullptr;
  if (device == nullptr || camera == nullptr) return;
  const int memory = device->graphicsMemorySizeMb();
  if (memory <= kLowMemoryMB) camera->settings().farClip = kLowMemoryFarClip;
  if (memory >= kHighMemoryMB) camera->settings().farClip = kHighMemoryFarClip;
}

void GameplayScript::ShowObjectiveDialog() {
  HideControls();
  setActive(ObjectiveDialog, true);
  if (static_cast<std::size_t>(levelNumber - 1) < levelobj.size()) setText(objectiveText, levelobj[levelNumber - 1]);
}

void GameplayScript::HideObjectiveDialog() { setActive(ObjectiveDialog, false); }

void GameplayScript::okButtonClicked() {
  playGated(buttonClickSound);
  setActive(ObjectiveDialog, false);
  IsGameStarted = true;
  freeze(truck.get(), false);
  startRoutine(slideMenuOut());
}

Routine GameplayScript::slideMenuOut() {
  co_await seconds(kSlidingMenuDelaySeconds);
  // Through the dashboard, whose in / out tabs must follow the menu: a tab left showing "Out" would do nothing.
  if (auto* dashboard = engine().findObjectOfType<DashBoardControls>()) {
    dashboard->PlayoutANim();
    co_return;
  }
  if (Animator* animator = sliding_menu ? sliding_menu->getComponent<Animator>() : nullptr) {
    animator->setBool("IsInAnim", false);
    animator->setBool("IsOutAnim", true);
  }
}

Routine GameplayScript::Wait_for_3rdlevelAnim() {
  co_await seconds(kLevel3IntroSeconds);
  level3IntroRunning_ = false;
  setActive(childOf(at(Modes_Anim_camears, GameConstant::currentChapter), 0), false);
  setActive(Canvas, true);
  setText(ObjectiveText, kLevel3Objective);
  setActive(ObjectiveDialog, true);
}

// ---- lighting and controls

void GameplayScript::applyLighting(const std::shared_ptr<Material>& sky, const std::array<glm::vec3, 3>& ambient,
                                   bool day) {
  GameConstant::sceneChange = day ? 0 : 1;
  if (!sceneEnvironment) sceneEnvironment = engine().findObjectOfType<SceneEnvironment>();
  if (SceneEnvironment* environment = sceneEnvironment.get()) {
    if (sky) environment->setSky(sky);
    environment->setAmbientGradient(ambient[0], ambient[1], ambient[2]);
  }
  setActive(directionallight_day, day);
  setActive(directionalLight_night, !day);
}

void GameplayScript::DayScene() {
  applyLighting(DaySkyBox, dayAmbient, true);
  if (PlayerPrefTags::isSoundOn && GPSound) {
    GPSound->setClip(GPSound1);
    GPSound->play();
  }
}

void GameplayScript::NightScene() {
  applyLighting(nightSkyBox, nightAmbient, false);
  if (PlayerPrefTags::isSoundOn && GPSound) {
    GPSound->setClip(GPSound2);
    GPSound->setVolume(kNightAmbienceVolume);
    GPSound->play();
  }
}

void GameplayScript::Raining() {
  if (!sceneEnvironment) sceneEnvironment = engine().findObjectOfType<SceneEnvironment>();
  if (SceneEnvironment* environment = sceneEnvironment.get()) {
    if (rainySkyBox) environment->setSky(rainySkyBox);
    Fog& fog = environment->settings().fog;
    fog.enabled = true;
    fog.colour = rainFogColour;
    fog.startMeters = rainFogStartMeters;
    fog.endMeters = rainFogEndMeters;
  }
  if (ParticleSystem* rain = rainEffect.get()) {
    rain->gameObject().setActive(true);
    rain->setEnabled(true);
    rain->play();
  }
  play(rainsound);  // not gated by either switch
}

void GameplayScript::SetControls() {
  store().setInt(keys::kSelectedControls, selectedControls);
  setActive(at(controlsArr, selectedControls - 1), true);
  Image* face = ControlsButton ? ControlsButton->getComponent<Image>() : nullptr;
  VehicleKit* kit = controlHandling();
  if (selectedControls == 2) {
    if (face != nullptr) face->setSprite(control1);
    if (kit != nullptr) kit->setSteeringWheelEnabled(true);
  } else if (selectedControls == 1) {
    if (face != nullptr) face->setSprite(control2);
    if (kit != nullptr) kit->setSteeringWheelEnabled(false);
  }
}

// ---- clock

std::string GameplayScript::ToMinuteSeconds(float time) {
  const auto minutes = static_cast<int>(time / 60.0f);
  const auto seconds = static_cast<int>(std::fmod(time, 60.0f));
  return std::to_string(minutes) + (seconds >= 10 ? " : " : " : 0") + std::to_string(seconds);
}

void GameplayScript::HideTimeBar() { setActive(TimeBar, false); }

void GameplayScript::onUpdate() {
  // The level-3 intro hides the canvas: a pause dialog then would be invisible, with nothing to close it.
  const InputSystem* input = engine().services().get<InputSystem>();
  if (input != nullptr && input->backPressed() && !level3IntroRunning_) {
    // The back key closes the pause dialog it opened.
    if (pauseDialog && pauseDialog->activeInHierarchy()) {
      resumeButtonClicked();
    } else {
      pauseButtonClicked();
    }
  }
  if (isGameComplete || !IsGameStarted) return;

  const float dt = time().deltaTime();
  if (totalTime >= 0.0f) {
    if (!isTimeStoped) totalTime -= dt;
    // The text changes once a second; rebuilding it only then keeps the frame free of allocations.
    const int shown = static_cast<int>(totalTime / 60.0f) * 1000 + static_cast<int>(std::fmod(totalTime, 60.0f));
    if (shown != clockShown_ || !TimeText || TimeText->text().empty()) {
      setText(TimeText, ToMinuteSeconds(totalTime));
      clockShown_ = shown;
    }
    if (!onceWarning && totalTime < kWarningSeconds) {
      setColour(TimeText, kRed);
      play(warninigSound);
      onceWarning = true;
    }
    if (GasFiller) GasFiller->setFillAmount(GasFiller->fillAmount() - kFuelDrainPerSecond * dt);
  } else if (isRewardedVideo) {
    if (!isGameComplete) TimeOver();
    onceWarning = false;
  } else if (!once) {
    setActive(RewardedVideoDialogue, true);
    once = true;
  }
  if (isTimeEnd) {
    if (!isGameComplete) TimeOver();
    onceWarning = false;
  }
  if (GasFiller && GasFiller->fillAmount() == 0.0f && !isGameComplete) ShowRanOutFuelDialog();
}

// ---- outcomes

void GameplayScript::GameComplete() {
  isGameComplete = true;
  setVehicleFrozen(true);

  Store& s = store();
  const int completed = s.getInt(keys::kCurrentLevel, keys::kCurrentLevelCompletionDefault);
  const GameObject* levels = at(Modes, GameConstant::currentChapter);
  const int levelCount = levels != nullptr ? static_cast<int>(levels->transform().childCount()) : 0;
  // Any next level that exists can be unlocked, the chapter's last one included.
  if (completed + 1 <= levelCount) {
    const int current = s.getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault);
    const std::string unlockKey = keys::unlockLevelsKey(GameConstant::currentChapter);
    const int unlocked = s.getInt(unlockKey, keys::kUnlockLevelsDefault);
    if (current == unlocked) s.setInt(unlockKey, unlocked + 1);
  }
  // Stored with the unlock, in the same frame and so the same commit: a save never holds one without the other.
  storeLevelCash();
  // A later two-stage level starts at its first stage.
  s.setInt(keys::kCheckPointStatus, 0);

  stop(GPSound);
  if (PlayerPrefTags::isMusicOn) {
    play(LevelCompeleteSound);
    play(buttonClickSound);
  }
  ShowLevelCompleteDialog();
}

void GameplayScript::ShowLevelCompleteDialog() {
  HideControls();
  setActive(truck, false);
  const bool first = !completionShown_;
  completionShown_ = true;
  if (first) {
    logLevelEvent("User_Completed_LevelNo_", store().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault));
  }
  setActive(completePackage, true);
  stop(warninigSound);
  setActive(LevelCompleteDialog, true);
  // Shown again from the rate prompt, the dialog pays nothing more.
  if (first) {
    storeLevelCash();
    startRoutine(CashCalculate());
  }
  showAds();
  showBigBanner();
}

void GameplayScript::ShowGameOverDialog() {
  isGameComplete = true;
  stop(GPSound);
  if (auto* sounds = engine().findObjectOfType<AllEngineSounds>()) sounds->DisableAllSounds();
  logLevelEvent("User_Failed_LevelNo_", store().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault));
  playGated(LevelFailSound);
  HideControls();
  setActive(truck, false);
  setActive(LevelFailDialog, true);
  if (store().getInt(keys::kHitWithMan, keys::kHitWithManDefault) == 1) {
    setText(GameOverText, kPedestrianText);
    store().setInt(keys::kHitWithMan, 0);
  }
  showAds();
  showBigBanner();
}

void GameplayScript::TimeOver() {
  stop(GPSound);
  playGated(LevelFailSound);
  isGameComplete = true;
  ShowGameOverDialog();
  setText(GameOverText, kTimeOverText);
  stop(warninigSound);
  invoke(&GameplayScript::ShowGameGameOverAd, kGameOverAdDelaySeconds);
}

void GameplayScript::Gameover_HealthLost() {
  stop(GPSound);
  stop(warninigSound);
  playGated(LevelFailSound);
  isGameComplete = true;
  ShowGameOverDialog();
  setText(GameOverText, kHealthLostText);
  invoke(&GameplayScript::ShowGameGameOverAd, kGameOverAdDelaySeconds);
}

void GameplayScript::Gameover_HitMan() {
  stop(GPSound);
  playGated(LevelFailSound);
  isGameComplete = true;
  ShowGameOverDialog();
  stop(warninigSound);
  setText(GameOverText, kHitManText);
  invoke(&GameplayScript::ShowGameGameOverAd, kGameOverAdDelaySeconds);
}

void GameplayScript::GameOver() {
  isGameComplete = true;
  ShowGameOverDialog();
  stop(warninigSound);
  invoke(&GameplayScript::ShowGameGameOverAd, kGameOverAdDelaySeconds);
}

void GameplayScript::ShowRanOutFuelDialog() {
  isGameComplete = true;
  ShowGameOverDialog();
  invoke(&GameplayScript::ShowGameGameOverAd, kGameOverAdDelaySeconds);
}

void GameplayScript::showAds() { startRoutine(showAdsRoutine()); }

Routine GameplayScript::showAdsRoutine() {
  co_await seconds(kLevelEndAdDelaySeconds);
  if (displayAdsOnce) co_return;
  displayAdsOnce = true;
  AdsUtility::showAd(AdPlacement::LevelEnd);
}

void GameplayScript::ShowGameGameOverAd() { showAds(); }

void GameplayScript::ShowGameCompleteAd() { showAds(); }

// ---- cash count-ups

// The cash is in the store before a count-up starts; the count-ups only show it arriving. The total shown is the
// stored balance less what the running count-ups have still to show, so cash from elsewhere shows at once.
void GameplayScript::showTotal() {
  if (!totalxpText) return;
  const int shown = cash::balance(store()) - uncountedCash_;
  totalxpText->setText(std::to_string(shown < 0 ? 0 : shown));
}

void GameplayScript::storeLevelCash() {
  if (levelCashStored_) return;
  levelCashStored_ = true;
  cash::add(store(), kCashPerLevel);
}

Routine GameplayScript::CashCalculate() { return countUp(true); }

Routine GameplayScript::CashCalculate_double() { return countUp(false); }

// The level's count-up shows the earned cash and the total; the double-cash one only the total.
Routine GameplayScript::countUp(bool showEarned) {
  const int epoch = cashEpoch_;
  ++pendingCountUps_;
  uncountedCash_ += kCashPerLevel;
  showTotal();
  co_await seconds(kCashPauseSeconds);

  int earned = 0;
  play(coinssound);
  if (showEarned) playAnimation(Animation_Coins);
  playAnimation(Animation_TotalCash);
  co_await seconds(kCashStepSeconds);
  for (int step = 0; step < kCashSteps; ++step) {
    if (step > 0) co_await seconds(kCashStepSeconds);
    if (epoch != cashEpoch_) co_return;  // the controller was disabled: nothing is left to show
    earned += kCashPerLevel / kCashSteps;
    uncountedCash_ -= kCashPerLevel / kCashSteps;
    if (showEarned && xpText) xpText->setText(std::to_string(earned));
    showTotal();
  }
  stop(coinssound);
  --pendingCountUps_;
  co_await seconds(kCashPauseSeconds);
  if (auto* listener = vehicleCam ? vehicleCam->getComponent<AudioListener>() : nullptr) listener->setEnabled(false);
}

// ---- leaving the level, the rate prompt

void GameplayScript::NextButtonClicked() {
  isGameComplete = false;
  IsGameStarted = false;  // the clock must not run again in the frames before the load
  engine().time().setTimeScale(1.0f);
  playGated(buttonClickSound);
  GameConstant::screenNo = 1;
  engine().scenes().loadScene("MainMenu");
}

void GameplayScript::restartButtonClicked() {
  isGameComplete = false;
  IsGameStarted = false;
  engine().time().setTimeScale(1.0f);
  playGated(buttonClickSound);
  const std::string running = scene().name();
  store().setString(keys::kNextScene, running);
  engine().scenes().loadScene(running);
}

void GameplayScript::homeButtonClicked() {
  store().setInt(keys::kCheckPointStatus, 0);
  isGameComplete = false;
  IsGameStarted = false;
  engine().time().setTimeScale(1.0f);
  playGated(buttonClickSound);
  GameConstant::screenNo = 0;
  engine().scenes().loadScene("MainMenu");
}

void GameplayScript::Respawn() {
  GameObject* vehicle = drivenVehicle();
  VehicleController* controller = vehicle != nullptr ? vehicle->getComponentInChildren<VehicleController>() : nullptr;
  if (controller != nullptr) controller->resetVehicle();
}

void GameplayScript::RateUsCliShowLevelCompleteDialogcked() {
  playGated(buttonClickSound);
  setActive(RateUsDialogue, false);
  AdsUtility::openRateApp();
  ShowLevelCompleteDialog();
}

void GameplayScript::NotNowClicked() {
  playGated(buttonClickSound);
  setActive(RateUsDialogue, false);
  ShowLevelCompleteDialog();
}

void GameplayScript::DislikeClicked() {
  playGated(buttonClickSound);
  setActive(RateUsDialogue, false);
}

// ---- pause and driving controls

void GameplayScript::pauseButtonClicked() {
  playGated(buttonClickSound);
  engine().time().setTimeScale(kPausedTimeScale);
  ShowPauseDialog();
}

void GameplayScript::ShowPauseDialog() {
  if (!displayAdsOnce) {
    displayAdsOnce = true;
    AdsUtility::showAd(AdPlacement::Pause);
    showBigBanner();
  }
  // Like every dialog, the pause dialog puts the driving controls away; resuming brings them back.
  HideControls();
  setActive(pauseDialog, true);
  CustomAnalytics::logDesignEvent("Pause_Button_Clicked");
}

void GameplayScript::resumeButtonClicked() {
  playGated(buttonClickSound);
  engine().time().setTimeScale(1.0f);
  HidePauseDialog();
}

void GameplayScript::HidePauseDialog() {
  // Back on the road, unless the pause was taken over the end of the level, whose dialog keeps the rectangle.
  if (!isGameComplete) showDrivingBanner();
  ShowControls();
  displayAdsOnce = false;
  setActive(pauseDialog, false);
}

void GameplayScript::VehiclePaused() { setVehicleFrozen(true); }

void GameplayScript::VehicleResume() { setVehicleFrozen(false); }

void GameplayScript::HandBrakeOn() {
  if (GameConstant::vehicleNo <= kLastBusVariant) PressureBrakeSound();
  setVehicleFrozen(true);
  GameObject* toggle = handBrakToogle.get();
  setActive(childOf(toggle, 0), false);
  setActive(childOf(toggle, 1), true);
}

void GameplayScript::HandBrakeOff() {
  setVehicleFrozen(false);
  GameObject* toggle = handBrakToogle.get();
  setActive(childOf(toggle, 0), true);
  setActive(childOf(toggle, 1), false);
}

void GameplayScript::PressureBrakeSound() {
  if (GameConstant::vehicleNo <= kLastBusVariant) playGated(brakesound);
}

void GameplayScript::GearButtonClicked() {
  isForward = !isForward;
  if (GearButton) GearButton->setSprite(isForward ? gearF : gearR);
  if (mobileButtonsHandler) mobileButtonsHandler->setThrottleDirectionFactor(isForward ? 1.0f : -1.0f);
  // The rear-view mirror shows while reversing.
  setActive(mirror, !isForward);
  setActive(mirror_bg, !isForward);
}

void GameplayScript::changeCamera() {
  if (!vehicleCam) return;
  const Transform* parent = vehicleCam->transform().parent();
  const Transform* rig = parent != nullptr ? parent->parent() : nullptr;
  if (auto* camera = rig != nullptr ? rig->gameObject().getComponent<VehicleCamera>() : nullptr) {
    camera->changeCamera();
  }
}

void GameplayScript::ControlSelectedButtonClicked() {
  playGated(buttonClickSound);
  setActive(at(controlsArr, selectedControls - 1), false);
  selectedControls = selectedControls == 2 ? 1 : selectedControls + 1;
  SetControls();
}

void GameplayScript::HideControls() {
  for (const Handle<GameObject>& control : controls) setActive(control, false);
  for (const Handle<GameObject>& control : remainingControls) setActive(control, false);
}

void GameplayScript::ShowControls() {
  setActive(TimeBar, true);
  int scheme = store().getInt(keys::kSelectedControls, keys::kSelectedControlsDefault);
  if (scheme != 1 && scheme != 2) scheme = keys::kSelectedControlsDefault;
  setActive(at(controls, scheme - 1), true);
  for (const Handle<GameObject>& control : remainingControls) setActive(control, true);
}

void GameplayScript::ShowEvadeUI() {
  setActive(TimeBar, false);
  IsGameStarted = false;
  setActive(PauseButton, false);
}

void GameplayScript::StartEvading() {
  isGameComplete = true;
  HideControls();
}

// ---- rewarded offers

void GameplayScript::watchVideo(WatchVideoType type) {
  RewardType = type;
  stop(warninigSound);
  RewardedAd();
}

void GameplayScript::WatchVideoClicked_TimeEarn() { watchVideo(WatchVideoType::TimeReward); }
void GameplayScript::WatchVideoClicked_GasFilling() { watchVideo(WatchVideoType::GasReward); }
void GameplayScript::WatchVideoClicked_PlayerHealth() { watchVideo(WatchVideoType::HealthReward); }
void GameplayScript::WatchVideoClicked_DoubleReward() {
  // One press per complete dialog; a video watched to its end still grants its own count-up (Reward).
  if (doubleCashTaken_) return;
  doubleCashTaken_ = true;
  setActive(doubleCashButton, false);
  watchVideo(WatchVideoType::DoubleCashReward);
}
void GameplayScript::WatchVideoClicked_CargoFall() { watchVideo(WatchVideoType::CargoFallReward); }

void GameplayScript::RewardedAd() {
  AdsUtility::showRewardedVideo(AdPlacement::Reward);
  // Granted at once whether or not a video plays; a video watched to its end grants it again.
  Reward(AdPlacement::Reward);
}

void GameplayScript::Reward(AdPlacement /*placement*/) {
  switch (RewardType) {
    case WatchVideoType::TimeReward:
      isTimeEnd = false;
      totalTime += kTimeRewardSeconds;
      setColour(TimeText, kWhite);
      setActive(RewardedVideoDialogue, false);
      VehicleResume();
      isRewardedVideo = true;
      CustomAnalytics::logDesignEvent("RewardedVideo_To_EarnTime");
      break;
    case WatchVideoType::GasReward:
      setActive(NotEnoughCash, false);
      setFill(GasFiller, kGasRewardFill);
      CustomAnalytics::logDesignEvent("RewardedVideo_To_GasFilling");
      break;
    case WatchVideoType::HealthReward:
      setActive(RewardedVideoDialogue_health, false);
      VehicleResume();
      totalTime += kHealthRewardSeconds;
      setColour(TimeText, kWhite);
      setFill(healthBar, 1.0f);
      CustomAnalytics::logDesignEvent("RewardedVideo_To_EarnHealth");
      break;
    case WatchVideoType::DoubleCashReward:
      cash::add(store(), kCashPerLevel);
      startRoutine(CashCalculate_double());
      CustomAnalytics::logDesignEvent("RewardedVideo_To_DoubleCash");
      break;
    case WatchVideoType::CargoFallReward: {
      const int chapter = GameConstant::currentChapter;
      // Always the bus body: only the buses carry cargo.
      if (GameObject* bus = BUS.get()) {
        if (const GameObject* revive = at(SpownPoint_3rdLevel, chapter)) placeVehicle(*bus, *revive);
        if (levelNumber == 8) {
          if (const GameObject* revive = at(SpownPoint_8rdLevel, chapter)) placeVehicle(*bus, *revive);
        }
      }
      if (levelNumber == 3) setActive(drums_reward, true);
      if (levelNumber == 8) setActive(woodlogs_reward, true);
      cargofalls = false;
      afterreward_cargofal = true;
      freeze(truck.get(), false);
      setActive(RewardedVideoDialogue_cargofall, false);
      totalTime += kCargoRewardSeconds;
      CustomAnalytics::logDesignEvent("RewardedVideo_To_Revive ");
      break;
    }
  }
}

void GameplayScript::cross() {
  setActive(RewardedVideoDialogue, false);
  isTimeEnd = true;
}

void GameplayScript::NotEnoughCashDialgueActive() { setActive(NotEnoughCash, true); }

void GameplayScript::NotEnoughCashDialgueDeActive() { setActive(NotEnoughCash, false); }

}  // namespace bl
