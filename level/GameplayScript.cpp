/*
 * Runs one level from loading to its end. onCreate settles the chapter; onStart settles the level,
 * vehicle, controls and lighting and shows the objective; okButtonClicked sets IsGameStarted, and
 * from then on onUpdate runs the clock and the fuel down. The outcome operations set
 * isGameComplete, which stops that countdown, and then open a dialog with its cash, stars and
 * adverts. Rewarded offers go through RewardType to Reward, which can put time, fuel, health or
 * cargo back. Other components reach the controller through gsh, and missing scene objects are
 * skipped by the helpers below.
 */
#include "level/GameplayScript.h"

#include "platform/core/Assert.h"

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
#include "state/Stars.h"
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
// The two bounds leave 257 MB between them, where applyFarClip keeps the camera's own far clip.
constexpr int kLowMemoryMB = 256;
constexpr int kHighMemoryMB = 258;

// These small helpers skip an empty handle, so a scene may leave out parts it does not have;
// onCreate logs what is not wired.
void setActive(const Handle<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}
void setActive(GameObject* object, bool active) {
  if (object != nullptr) object->setActive(active);
}
void play(const Handle<AudioSource>& source) {
  if (source) source->play();
}
// The click, win, fail and star sounds follow the music switch, while the ambience in DayScene and
// NightScene follows the sound switch.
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
  // Negative indices are tested first because callers pass n - 1, and the cast would turn -1 into
  // a huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[index].get();
}
GameObject* childOf(GameObject* parent, int index) {
  if (parent == nullptr || index < 0 || static_cast<std::size_t>(index) >= parent->transform().childCount()) {
    return nullptr;
  }
  return &parent->transform().child(index).gameObject();
}
// A kinematic body is not moved by forces, so the vehicle stays where it is until it is made
// dynamic again.
void freeze(GameObject* object, bool frozen) {
  if (object == nullptr) return;
  if (auto* body = object->getComponent<Rigidbody>()) body->setKinematic(frozen);
}
void playAnimation(const Handle<GameObject>& object) {
  if (!object) return;
  // Activated first, as these objects are kept hidden until their moment.
  object->setActive(true);
  if (auto* animation = object->getComponent<Animation>()) animation->play();
}
void logLevelEvent(const char* prefix, int level) {
  CustomAnalytics::logDesignEvent(std::string(prefix) + std::to_string(level));
}
void showBigBanner() {
  // The strip goes before the rectangle comes, so that the two do not show together;
  // showDrivingBanner does the reverse.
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

// A vehicle that the level has the player drive first takes precedence over the chosen one.
// Freezing and respawning go through here, so they act on the one being driven.
GameObject* GameplayScript::drivenVehicle() const {
  if (GameObject* substitute = FinalSelectedBus::substitute()) return substitute;
  return chosenVehicle();
}

GameObject* GameplayScript::chosenVehicle() const {
  const int n = GameConstant::vehicleNo;
  if (n <= kLastBusVariant) return vehicles.BUS.get();
  FinalSelectedBus* selection = FinalSelectedBus::Sbh.get();
  // The vehicle number is itself the index, without the usual minus one: vehicle 5 is Vehicles[5].
  // A number beyond the list gives null.
  return selection != nullptr ? at(selection->Vehicles, n) : nullptr;
}

void GameplayScript::setVehicleFrozen(bool frozen) { freeze(drivenVehicle(), frozen); }

void GameplayScript::placeVehicle(GameObject& vehicle, const GameObject& pose) {
  // Position and rotation are copied, not scale, so a scaled marker in the scene does not resize
  // the vehicle.
  vehicle.transform().setPosition(pose.transform().position());
  vehicle.transform().setEulerAngles(pose.transform().eulerAngles());
}

UnwiredList GameplayScript::unwiredFields() const {
  // Each group of handles appends the names of its empty fields to the same list. A new group has
  // to be added here to be reported.
  UnwiredList missing;
  levels.unwired(missing);
  vehicles.unwired(missing);
  dialogs.unwired(missing);
  hud.unwired(missing);
  lighting.unwired(missing);
  sounds.unwired(missing);
  cargo.unwired(missing);
  return missing;
}

// ---- creation, enabling, start-up

void GameplayScript::onCreate() {
  // Set at creation so that components which look the level up from their own start or update find
  // it.
  gsh = this;
  // The operations skip what is missing, so a forgotten handle would otherwise only show as something not happening.
  for (const std::string& field : unwiredFields()) log::error("GameplayScript: {} is not wired", field);
  // In test mode the component's own chapterindex picks the chapter, and onStart likewise leaves
  // levelNumber as set instead of reading the store.
  if (istesting) GameConstant::currentChapter = chapterindex;
  if (!levels.Modes.empty() && at(levels.Modes, GameConstant::currentChapter) == nullptr) {
    log::warn("GameplayScript: chapter {} has no levels in this scene; chapter 0 is played",
              GameConstant::currentChapter);
    // The shared value itself is changed, so that later lookups of levels, spawn points and unlock
    // keys agree on chapter 0.
    GameConstant::currentChapter = 0;
  }
  // Comes after the fallback above; before it, the scenery of a chapter without levels could be
  // switched on.
  setActive(at(levels.env, GameConstant::currentChapter), true);
  if (GameConstant::currentChapter == 1) {
    // Chapter 1's world is larger: the minimap shows more of it, with bigger dots.
    if (hud.Minimapcam) hud.Minimapcam->settings().orthographicSize = kChapter1MinimapSize;
    for (const Handle<GameObject>& dot : hud.playerdot) {
      if (dot) dot->transform().setLocalScale(glm::vec3(kChapter1PlayerDotScale));
    }
  }
  showDrivingBanner();
}

void GameplayScript::onEnable() {
  if (auto* ads = engine().services().get<AdService>()) {
    // The callback holds a bare pointer to this controller, so onDisable must cut the connection.
    rewardConnection_ = ads->rewardedVideoCompleted().connect([this](AdPlacement placement) { Reward(placement); });
  }
}

void GameplayScript::onDisable() {
  rewardConnection_.disconnect();
  // The cash is stored already; the count-ups cut short have nothing more to show.
  pendingCountUps_ = 0;
  uncountedCash_ = 0;
  // Count-ups still waiting hold the old number and leave at their next step; otherwise they would
  // subtract from the counters just set to zero.
  ++cashEpoch_;
}

void GameplayScript::onStart() {
  // The mirror is looked up by tag only when the scene did not wire it. It stays hidden until
  // GearButtonClicked selects reverse.
  if (!hud.mirror) hud.mirror = engine().findWithTag("mirror");
  setActive(hud.mirror, false);
  isForward = true;

  const int chapter = GameConstant::currentChapter;
  if (istesting) {
    chapterindex = chapter;
  } else {
    levelNumber = store().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault);
    chapterindex = chapter;
  }
  const auto levelCount = static_cast<int>(levels.levelTime.size());
  // The level must lie within both lists, and an empty list sets no limit. With ten times listed,
  // a stored level 11 becomes level 1.
  if (levelNumber < 1 || (!levels.levelTime.empty() && levelNumber > levelCount) ||
      (!levels.levelobj.empty() && levelNumber > static_cast<int>(levels.levelobj.size()))) {
    log::warn("GameplayScript: level {} does not exist in chapter {}; level 1 is played", levelNumber, chapter);
    levelNumber = 1;
  }

  bool substituted = false;
  if (isSubstitutedLevel(levelNumber) && GameConstant::vehicleNo > kSubstituteAbove) {
    // Vehicle 6 on level 7 plays level 2 instead. The stored level stays 7, and the unlock and the
    // stars are counted for that one.
    levelNumber = 2;
    substituted = true;
  }
  if (!substituted && levelNumber == 3) {
    setActive(dialogs.ObjectiveDialog, false);
    setActive(childOf(at(levels.Modes_Anim_camears, chapter), 0), true);
    setActive(hud.Canvas, false);
    // Holds the back key off while the canvas is hidden. Wait_for_3rdlevelAnim clears it and
    // brings the canvas and the objective back.
    level3IntroRunning_ = true;
    startRoutine(Wait_for_3rdlevelAnim());
  }
  if (!substituted && levelNumber == 8) {
    setActive(cargo.sidecollider_1truck, true);
    setActive(cargo.sidecollider_2truck, true);
    setActive(cargo.sidecollider_3truck, true);
    setActive(cargo.woodlogs, true);
  }
  // Levels count from 1 and children from 0, so the children of a chapter object must stand in
  // level order. The spawn points below follow the same order.
  setActive(childOf(at(levels.Modes, chapter), levelNumber - 1), true);
  // Without an entry for the level, totalTime keeps the value the component was given.
  if (static_cast<std::size_t>(levelNumber) <= levels.levelTime.size()) totalTime = levels.levelTime[levelNumber - 1];

  // The chosen vehicle, also where a level has the player drive another one first (it waits at the spawn point).
  GameObject* vehicle = chosenVehicle();
  const GameObject* pose = childOf(at(levels.modesSpawnpoints, chapter), levelNumber - 1);
  if (vehicle != nullptr && pose != nullptr) placeVehicle(*vehicle, *pose);

  isTrailerAttached = false;
  IsGameStarted = false;
  selectedControls = store().getInt(keys::kSelectedControls, keys::kSelectedControlsDefault);
  if (selectedControls != 1 && selectedControls != 2) {
    log::warn("GameplayScript: \"SelectedControls\" {} is not a control scheme; scheme 1 is used", selectedControls);
    selectedControls = keys::kSelectedControlsDefault;
  }
  // Must be read before SetControls, which decides by it whether the arrow buttons show.
  tiltSteering_ = store().getInt(keys::kSteeringTilt, keys::kSteeringTiltDefault) != 0;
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
      // Rain comes after the day lighting here, because Raining replaces the sky that DayScene has
      // just set.
      Raining();
      break;
    case 5:
      ShowObjectiveDialog();
      Raining();
      NightScene();
      if (SceneEnvironment* environment = lighting.sceneEnvironment.get();
          environment != nullptr && lighting.rainySkyBox) {
        // NightScene ran after Raining and put the night sky in, so the rainy sky is set once more
        // over the night lighting.
        environment->setSky(lighting.rainySkyBox);
      }
      break;
    // Levels above 10 keep the lighting the scene was built with.
    default: ShowObjectiveDialog(); break;
  }
  logLevelEvent("User_Started_LevelNo_", levelNumber);
  applyFarClip();
}

void GameplayScript::applyFarClip() {
  const Device* device = engine().services().get<Device>();
  Camera* camera = vehicles.vehicleCam ? vehicles.vehicleCam->getComponent<Camera>() : nullptr;
  if (device == nullptr || camera == nullptr) return;
  const int memory = device->graphicsMemorySizeMb();
  // At 256 MB or less the view is cut to the low distance, from 258 MB it gets the high one.
  if (memory <= kLowMemoryMB) camera->settings().farClip = kLowMemoryFarClip;
  if (memory >= kHighMemoryMB) camera->settings().farClip = kHighMemoryFarClip;
}

void GameplayScript::ShowObjectiveDialog() {
  // The controls stay away until something calls ShowControls; okButtonClicked does not.
  HideControls();
  setActive(dialogs.ObjectiveDialog, true);
  if (static_cast<std::size_t>(levelNumber - 1) < levels.levelobj.size())
    setText(dialogs.objectiveText, levels.levelobj[levelNumber - 1]);
}

void GameplayScript::HideObjectiveDialog() { setActive(dialogs.ObjectiveDialog, false); }

void GameplayScript::okButtonClicked() {
  playGated(sounds.buttonClickSound);
  setActive(dialogs.ObjectiveDialog, false);
  // Lets onUpdate start the clock and the fuel drain.
  IsGameStarted = true;
  // A bus body that waits while the player drives another vehicle first stays frozen until it is handed over.
  if (FinalSelectedBus::substitute() == nullptr) freeze(vehicles.truck.get(), false);
  startRoutine(slideMenuOut());
}

Routine GameplayScript::slideMenuOut() {
  co_await seconds(kSlidingMenuDelaySeconds);
  // Through the dashboard, whose in / out tabs must follow the menu: a tab left showing "Out" would do nothing.
  if (auto* dashboard = engine().findObjectOfType<DashBoardControls>()) {
    dashboard->PlayoutANim();
    co_return;
  }
  // Without a dashboard there are no tabs to keep in step, so the menu's animator is driven
  // directly.
  if (Animator* animator = hud.sliding_menu ? hud.sliding_menu->getComponent<Animator>() : nullptr) {
    animator->setBool("IsInAnim", false);
    animator->setBool("IsOutAnim", true);
  }
}

Routine GameplayScript::Wait_for_3rdlevelAnim() {
  co_await seconds(kLevel3IntroSeconds);
  // From here to the end nothing waits, so the back key, the canvas and the objective return in
  // the same frame.
  level3IntroRunning_ = false;
  setActive(childOf(at(levels.Modes_Anim_camears, GameConstant::currentChapter), 0), false);
  setActive(hud.Canvas, true);
  setText(dialogs.ObjectiveText, kLevel3Objective);
  setActive(dialogs.ObjectiveDialog, true);
}

// ---- lighting and controls

void GameplayScript::applyLighting(const std::shared_ptr<Material>& sky, const std::array<glm::vec3, 3>& ambient,
                                   bool day) {
  // Shared beyond this scene as 0 for day and 1 for night.
  GameConstant::sceneChange = day ? 0 : 1;
  // Kept in the handle once found, so the scene is searched once at most when a environment
  // exists.
  if (!lighting.sceneEnvironment) lighting.sceneEnvironment = engine().findObjectOfType<SceneEnvironment>();
  if (SceneEnvironment* environment = lighting.sceneEnvironment.get()) {
    // Without a sky material the present sky stays, while the ambient colours are still applied.
    if (sky) environment->setSky(sky);
    environment->setAmbientGradient(ambient[0], ambient[1], ambient[2]);
  }
  setActive(lighting.directionallight_day, day);
  setActive(lighting.directionalLight_night, !day);
}

void GameplayScript::DayScene() {
  applyLighting(lighting.DaySkyBox, lighting.dayAmbient, true);
  if (PlayerPrefTags::isSoundOn && sounds.GPSound) {
    sounds.GPSound->setClip(sounds.GPSound1);
    sounds.GPSound->play();
  }
}

void GameplayScript::NightScene() {
  applyLighting(lighting.nightSkyBox, lighting.nightAmbient, false);
  if (PlayerPrefTags::isSoundOn && sounds.GPSound) {
    // The clip is chosen before play, since one source serves both the day and the night ambience.
    sounds.GPSound->setClip(sounds.GPSound2);
    sounds.GPSound->setVolume(kNightAmbienceVolume);
    sounds.GPSound->play();
  }
}

// Laid over DayScene or NightScene: it changes the sky and the fog and leaves their lights and
// ambient colours alone.
void GameplayScript::Raining() {
  if (!lighting.sceneEnvironment) lighting.sceneEnvironment = engine().findObjectOfType<SceneEnvironment>();
  if (SceneEnvironment* environment = lighting.sceneEnvironment.get()) {
    if (lighting.rainySkyBox) environment->setSky(lighting.rainySkyBox);
    // A reference into the environment's settings, so the assignments below take effect without
    // being written back.
    Fog& fog = environment->settings().fog;
    fog.enabled = true;
    fog.colour = lighting.rainFogColour;
    fog.startMeters = lighting.rainFogStartMeters;
    fog.endMeters = lighting.rainFogEndMeters;
  }
  if (ParticleSystem* rain = lighting.rainEffect.get()) {
    rain->gameObject().setActive(true);
    rain->setEnabled(true);
    rain->play();
  }
  play(sounds.rainsound);  // not gated by either switch
}

// Stores the scheme and shows its group but does not hide the other one. Callers that change
// scheme hide the old group first, while selectedControls still names it.
void GameplayScript::SetControls() {
  store().setInt(keys::kSelectedControls, selectedControls);
  setActive(at(hud.controlsArr, selectedControls - 1), true);
  Image* face = hud.ControlsButton ? hud.ControlsButton->getComponent<Image>() : nullptr;
  VehicleKit* kit = controlHandling();
  if (selectedControls == 2) {
    if (face != nullptr) face->setSprite(hud.control1);
    if (kit != nullptr) kit->setSteeringWheelEnabled(true);
  } else if (selectedControls == 1) {
    if (face != nullptr) face->setSprite(hud.control2);
    if (kit != nullptr) kit->setSteeringWheelEnabled(false);
  }
  // Tilting steers in place of the arrow buttons, which then stay hidden.
  const bool tilt = tiltSteering_ && selectedControls == 1;
  if (tilt) setActive(at(hud.controlsArr, 0), false);
  // Told in both cases, so that leaving tilt steering also switches it off in the input.
  if (MobileInput* mobile = vehicles.mobileButtonsHandler.get()) mobile->setTiltSteering(tilt);
}

void GameplayScript::chooseControls(int scheme, bool tilt) {
  BL_ASSERT(scheme == 1 || scheme == 2, "a control scheme is 1 or 2");
  // Must come before the assignment below, after which the old scheme's group could no longer be
  // found.
  setActive(at(hud.controlsArr, selectedControls - 1), false);
  selectedControls = scheme;
  // Tilt goes with scheme 1 alone; asking for the wheel with tilt gives the plain wheel.
  tiltSteering_ = tilt && scheme == 1;
  store().setInt(keys::kSteeringTilt, tiltSteering_ ? 1 : 0);
  SetControls();
}

// ---- clock

std::string GameplayScript::ToMinuteSeconds(float time) {
  // For 125.7 seconds this gives 2 minutes and 5 seconds, shown as "2 : 05": fractions are dropped
  // and the seconds padded to two digits.
  const auto minutes = static_cast<int>(time / 60.0f);
  const auto seconds = static_cast<int>(std::fmod(time, 60.0f));
  return std::to_string(minutes) + (seconds >= 10 ? " : " : " : 0") + std::to_string(seconds);
}

void GameplayScript::HideTimeBar() { setActive(hud.TimeBar, false); }

void GameplayScript::onUpdate() {
  // The level-3 intro hides the canvas: a pause dialog then would be invisible, with nothing to close it.
  const InputSystem* input = engine().services().get<InputSystem>();
  if (input != nullptr && input->backPressed() && !level3IntroRunning_) {
    // The back key closes the pause dialog it opened.
    if (dialogs.pauseDialog && dialogs.pauseDialog->activeInHierarchy()) {
      resumeButtonClicked();
    } else {
      pauseButtonClicked();
    }
  }
  // Below this point the level is running: the objective was confirmed and no outcome has been
  // reached.
  if (isGameComplete || !IsGameStarted) return;

  const float dt = time().deltaTime();
  if (totalTime >= 0.0f) {
    // A stopped clock holds the time still, but the fuel further down goes on draining.
    if (!isTimeStoped) totalTime -= dt;
    // The text changes once a second; rebuilding it only then keeps the frame free of allocations.
    const int shown = static_cast<int>(totalTime / 60.0f) * 1000 + static_cast<int>(std::fmod(totalTime, 60.0f));
    if (shown != clockShown_ || !hud.TimeText || hud.TimeText->text().empty()) {
      setText(hud.TimeText, ToMinuteSeconds(totalTime));
      clockShown_ = shown;
    }
    if (!onceWarning && totalTime < kWarningSeconds) {
      // Done once, guarded by onceWarning, so the warning sound does not start again in every
      // frame of the last seconds.
      setColour(hud.TimeText, kRed);
      play(sounds.warninigSound);
      onceWarning = true;
    }
    if (hud.GasFiller) hud.GasFiller->setFillAmount(hud.GasFiller->fillAmount() - kFuelDrainPerSecond * dt);
  } else if (isRewardedVideo) {
    // The extra time was already granted once, so running out again ends the level without another
    // offer.
    if (!isGameComplete) TimeOver();
    onceWarning = false;
  } else if (!once) {
    // The first time the clock runs out, more time is offered. The flag keeps the dialog from
    // being opened again each frame while the player decides.
    setActive(dialogs.RewardedVideoDialogue, true);
    once = true;
  }
  if (isTimeEnd) {
    // Set by cross() when the player turns the offer down. The test is repeated because the branch
    // above may have ended the level in this same frame.
    if (!isGameComplete) TimeOver();
    onceWarning = false;
  }
  if (hud.GasFiller && hud.GasFiller->fillAmount() == 0.0f && !isGameComplete) ShowRanOutFuelDialog();
}

// ---- outcomes

void GameplayScript::GameComplete() {
  isGameComplete = true;
  // Keeps the vehicle from rolling on behind the dialog.
  setVehicleFrozen(true);

  Store& s = store();
  const int completed = s.getInt(keys::kCurrentLevel, keys::kCurrentLevelCompletionDefault);
  const GameObject* chapterLevels = at(levels.Modes, GameConstant::currentChapter);
  // The number of levels is the number of children under the chapter's object; a missing chapter
  // object gives 0 and so unlocks nothing.
  const int levelCount = chapterLevels != nullptr ? static_cast<int>(chapterLevels->transform().childCount()) : 0;
  // Any next level that exists can be unlocked, the chapter's last one included.
  if (completed + 1 <= levelCount) {
    const int current = s.getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault);
    const std::string unlockKey = keys::unlockLevelsKey(GameConstant::currentChapter);
    const int unlocked = s.getInt(unlockKey, keys::kUnlockLevelsDefault);
    // Moves on only from the furthest unlocked level: finishing level 4 with 4 unlocked opens 5,
    // while replaying level 2 leaves it at 4.
    if (current == unlocked) s.setInt(unlockKey, unlocked + 1);
  }
  // Stored with the unlock, in the same frame and so the same commit: a save never holds one without the other.
  storeLevelCash();
  storeStars();
  // A later two-stage level starts at its first stage.
  s.setInt(keys::kCheckPointStatus, 0);

  stop(sounds.GPSound);
  if (PlayerPrefTags::isMusicOn) {
    play(sounds.LevelCompeleteSound);
    play(sounds.buttonClickSound);
  }
  ShowLevelCompleteDialog();
}

void GameplayScript::ShowLevelCompleteDialog() {
  HideControls();
  setActive(vehicles.truck, false);
  // The rate prompt's answers open this dialog again, so the event, the cash count-up and the
  // stars are tied to the first showing.
  const bool first = !completionShown_;
  completionShown_ = true;
  if (first) {
    logLevelEvent("User_Completed_LevelNo_", store().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault));
  }
  setActive(dialogs.completePackage, true);
  stop(sounds.warninigSound);
  setActive(dialogs.LevelCompleteDialog, true);
  // Shown again from the rate prompt, the dialog pays nothing more.
  if (first) {
    // Has no effect after GameComplete, which already stored it; it pays when the dialog is opened
    // by another way.
    storeLevelCash();
    startRoutine(CashCalculate(CountUp::LevelCash));
    startRoutine(popStars());
  }
  showAds();
  showBigBanner();
}

void GameplayScript::ShowGameOverDialog() {
  // Set here as well as in the callers, so that opening this dialog by itself also stops the
  // clock.
  isGameComplete = true;
  stop(sounds.GPSound);
  if (auto* engines = engine().findObjectOfType<AllEngineSounds>()) engines->DisableAllSounds();
  logLevelEvent("User_Failed_LevelNo_", store().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault));
  playGated(sounds.LevelFailSound);
  HideControls();
  setActive(vehicles.truck, false);
  setActive(dialogs.LevelFailDialog, true);
  // The stored flag says that a pedestrian was hit. It is cleared after use so that the next
  // failure does not show this text again.
  if (store().getInt(keys::kHitWithMan, keys::kHitWithManDefault) == 1) {
    setText(dialogs.GameOverText, kPedestrianText);
    store().setInt(keys::kHitWithMan, 0);
  }
  showAds();
  showBigBanner();
}

void GameplayScript::TimeOver() {
  stop(sounds.GPSound);
  playGated(sounds.LevelFailSound);
  isGameComplete = true;
  ShowGameOverDialog();
  // Written after ShowGameOverDialog, which may have put the pedestrian text there; the later text
  // stands.
  setText(dialogs.GameOverText, kTimeOverText);
  stop(sounds.warninigSound);
  // ShowGameOverDialog has already started an advert routine, and this starts a second later on.
  // displayAdsOnce lets the first to finish waiting show its advert and turns the other away.
  invoke(&GameplayScript::ShowGameGameOverAd, kGameOverAdDelaySeconds);
}

void GameplayScript::Gameover_HealthLost() {
  stop(sounds.GPSound);
  stop(sounds.warninigSound);
  playGated(sounds.LevelFailSound);
  isGameComplete = true;
  ShowGameOverDialog();
  setText(dialogs.GameOverText, kHealthLostText);
  invoke(&GameplayScript::ShowGameGameOverAd, kGameOverAdDelaySeconds);
}

void GameplayScript::Gameover_HitMan() {
  stop(sounds.GPSound);
  playGated(sounds.LevelFailSound);
  isGameComplete = true;
  ShowGameOverDialog();
  stop(sounds.warninigSound);
  setText(dialogs.GameOverText, kHitManText);
  invoke(&GameplayScript::ShowGameGameOverAd, kGameOverAdDelaySeconds);
}

void GameplayScript::GameOver() {
  // Sets no text of its own, so a caller with a reason to show writes it afterwards, as crossCargo
  // does.
  isGameComplete = true;
  ShowGameOverDialog();
  stop(sounds.warninigSound);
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
  // Tested after the wait, not before it: of two routines waiting together, the second then sees
  // what the first did. The pause dialog uses the same flag.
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
  if (!dialogs.totalxpText) return;
  // With 1300 stored and 300 still to count, the total reads 1000 and climbs to 1300. It is held
  // at 0 in case the balance falls below what is left to count.
  const int shown = cash::balance(store()) - uncountedCash_;
  dialogs.totalxpText->setText(std::to_string(shown < 0 ? 0 : shown));
}

void GameplayScript::storeLevelCash() {
  // GameComplete and the complete dialog both call this; the flag makes sure the level pays once.
  if (levelCashStored_) return;
  levelCashStored_ = true;
  cash::add(store(), kCashPerLevel);
}

void GameplayScript::storeStars() {
  // Stars already earned are kept, so a second call does not record them again.
  if (starsEarned_ > 0) return;
  // A level without a listed time passes a limit of 0.
  const float limit = static_cast<std::size_t>(levelNumber - 1) < levels.levelTime.size()
                          ? levels.levelTime[static_cast<std::size_t>(levelNumber - 1)]
                          : 0.0f;
  starsEarned_ = stars::earned({.secondsLeft = totalTime,
                                .timeLimitSeconds = limit,
                                .healthLost = crashDamageTaken_,
                                .offerTaken = offerTaken_});
  // The card the player chose, like the unlock: a substituted level 2 earns for the level chosen.
  stars::record(store(), GameConstant::currentChapter, store().getInt(keys::kCurrentLevel, keys::kCurrentLevelDefault),
                starsEarned_);
}

Routine GameplayScript::popStars() {
  // Hidden first, so that the stars appear one after another. The loop below stops at the stars
  // earned or at the stars wired, whichever is fewer.
  for (const Handle<GameObject>& star : dialogs.earnedStars) setActive(star, false);
  for (int i = 0; i < starsEarned_ && static_cast<std::size_t>(i) < dialogs.earnedStars.size(); ++i) {
    co_await seconds(kStarPopSeconds);
    playAnimation(dialogs.earnedStars[static_cast<std::size_t>(i)]);
    playGated(sounds.starSound);
  }
}

Routine GameplayScript::CashCalculate(CountUp kind) {
  const bool showEarned = kind == CountUp::LevelCash;
  const int epoch = cashEpoch_;
  ++pendingCountUps_;
  // The cash is already in the balance, so holding this amount back makes the total start at its
  // old value. Two count-ups may overlap, since each adds and takes off its own share.
  uncountedCash_ += kCashPerLevel;
  showTotal();
  co_await seconds(kCashPauseSeconds);

  int earned = 0;
  play(sounds.coinssound);
  if (showEarned) playAnimation(dialogs.Animation_Coins);
  playAnimation(dialogs.Animation_TotalCash);
  co_await seconds(kCashStepSeconds);
  for (int step = 0; step < kCashSteps; ++step) {
    if (step > 0) co_await seconds(kCashStepSeconds);
    if (epoch != cashEpoch_) co_return;  // the controller was disabled: nothing is left to show
    // Integer division: the level's cash has to divide evenly by the steps, or the total would
    // stop short. 300 in 7 steps would count 42 x 7 = 294.
    earned += kCashPerLevel / kCashSteps;
    uncountedCash_ -= kCashPerLevel / kCashSteps;
    // The earned figure belongs to the level's own cash; doubling moves the total alone.
    if (showEarned && dialogs.xpText) dialogs.xpText->setText(std::to_string(earned));
    showTotal();
  }
  stop(sounds.coinssound);
  --pendingCountUps_;
  co_await seconds(kCashPauseSeconds);
  if (auto* listener = vehicles.vehicleCam ? vehicles.vehicleCam->getComponent<AudioListener>() : nullptr)
    listener->setEnabled(false);
}

// ---- leaving the level, the rate prompt

void GameplayScript::NextButtonClicked() {
  isGameComplete = false;
  IsGameStarted = false;  // the clock must not run again in the frames before the load
  // Leaving from the pause dialog would otherwise keep the paused time scale, which belongs to the
  // engine and not to the scene.
  engine().time().setTimeScale(1.0f);
  playGated(sounds.buttonClickSound);
  // Tells the menu which screen to open: 1 after a finished level, 0 from homeButtonClicked.
  GameConstant::screenNo = 1;
  engine().scenes().loadScene("MainMenu");
}

void GameplayScript::restartButtonClicked() {
  isGameComplete = false;
  IsGameStarted = false;
  engine().time().setTimeScale(1.0f);
  playGated(sounds.buttonClickSound);
  const std::string running = scene().name();
  // Restarting leaves the checkpoint status alone, so a two-stage level can resume at its stage;
  // going home resets it.
  store().setString(keys::kNextScene, running);
  engine().scenes().loadScene(running);
}

void GameplayScript::homeButtonClicked() {
  store().setInt(keys::kCheckPointStatus, 0);
  isGameComplete = false;
  IsGameStarted = false;
  engine().time().setTimeScale(1.0f);
  playGated(sounds.buttonClickSound);
  GameConstant::screenNo = 0;
  engine().scenes().loadScene("MainMenu");
}

void GameplayScript::Respawn() {
  GameObject* vehicle = drivenVehicle();
  // The controller may sit on a child of the vehicle object, so the children are searched too.
  VehicleController* controller = vehicle != nullptr ? vehicle->getComponentInChildren<VehicleController>() : nullptr;
  if (controller != nullptr) controller->resetVehicle();
}

void GameplayScript::RateUsCliShowLevelCompleteDialogcked() {
  playGated(sounds.buttonClickSound);
  setActive(dialogs.RateUsDialogue, false);
  AdsUtility::openRateApp();
  // The dialog returns without paying again, because completionShown_ is already set.
  ShowLevelCompleteDialog();
}

void GameplayScript::NotNowClicked() {
  playGated(sounds.buttonClickSound);
  setActive(dialogs.RateUsDialogue, false);
  ShowLevelCompleteDialog();
}

void GameplayScript::DislikeClicked() {
  playGated(sounds.buttonClickSound);
  setActive(dialogs.RateUsDialogue, false);
}

// ---- pause and driving controls

void GameplayScript::pauseButtonClicked() {
  playGated(sounds.buttonClickSound);
  // resumeButtonClicked and the operations that leave the level set the scale back to 1.
  engine().time().setTimeScale(kPausedTimeScale);
  ShowPauseDialog();
}

void GameplayScript::ShowPauseDialog() {
  // One advert per pause: the flag stays set while the dialog is open, and HidePauseDialog clears
  // it for the next one.
  if (!displayAdsOnce) {
    displayAdsOnce = true;
    AdsUtility::showAd(AdPlacement::Pause);
    showBigBanner();
  }
  // Like every dialog, the pause dialog puts the driving controls away; resuming brings them back.
  HideControls();
  setActive(dialogs.pauseDialog, true);
  CustomAnalytics::logDesignEvent("Pause_Button_Clicked");
}

void GameplayScript::resumeButtonClicked() {
  playGated(sounds.buttonClickSound);
  engine().time().setTimeScale(1.0f);
  HidePauseDialog();
}

void GameplayScript::HidePauseDialog() {
  // Back on the road, unless the pause was taken over the end of the level, whose dialog keeps the rectangle.
  if (!isGameComplete) showDrivingBanner();
  ShowControls();
  displayAdsOnce = false;
  setActive(dialogs.pauseDialog, false);
}

void GameplayScript::VehiclePaused() { setVehicleFrozen(true); }

void GameplayScript::VehicleResume() { setVehicleFrozen(false); }

void GameplayScript::HandBrakeOn() {
  if (GameConstant::vehicleNo <= kLastBusVariant) PressureBrakeSound();
  // The brake holds by making the body kinematic, not by brake force. HandBrakeOff must follow
  // before the vehicle can drive.
  setVehicleFrozen(true);
  GameObject* toggle = hud.handBrakToogle.get();
  // Child 0 is the toggle's released picture and child 1 its applied one; HandBrakeOff swaps them
  // back.
  setActive(childOf(toggle, 0), false);
  setActive(childOf(toggle, 1), true);
}

void GameplayScript::HandBrakeOff() {
  setVehicleFrozen(false);
  GameObject* toggle = hud.handBrakToogle.get();
  setActive(childOf(toggle, 0), true);
  setActive(childOf(toggle, 1), false);
}

void GameplayScript::PressureBrakeSound() {
  if (GameConstant::vehicleNo <= kLastBusVariant) playGated(sounds.brakesound);
}

void GameplayScript::GearButtonClicked() {
  isForward = !isForward;
  if (hud.GearButton) hud.GearButton->setSprite(isForward ? hud.gearF : hud.gearR);
  if (vehicles.mobileButtonsHandler)
    vehicles.mobileButtonsHandler->setThrottleDirectionFactor(isForward ? 1.0f : -1.0f);
  // The rear-view mirror shows while reversing.
  setActive(hud.mirror, !isForward);
  setActive(hud.mirror_bg, !isForward);
}

void GameplayScript::changeCamera() {
  if (!vehicles.vehicleCam) return;
  const Transform* parent = vehicles.vehicleCam->transform().parent();
  // The camera object hangs two levels below the object with the VehicleCamera, hence the parent's
  // parent. A camera mounted otherwise is left alone.
  const Transform* rig = parent != nullptr ? parent->parent() : nullptr;
  if (auto* camera = rig != nullptr ? rig->gameObject().getComponent<VehicleCamera>() : nullptr) {
    camera->changeCamera();
  }
}

void GameplayScript::ControlSelectedButtonClicked() {
  playGated(sounds.buttonClickSound);
  setActive(at(hud.controlsArr, selectedControls - 1), false);
  // Two schemes, so this swaps them: 1 becomes 2 and 2 becomes 1.
  selectedControls = selectedControls == 2 ? 1 : selectedControls + 1;
  // The in-level button cycles the on-screen schemes; it leaves tilt steering for them.
  if (tiltSteering_) {
    tiltSteering_ = false;
    store().setInt(keys::kSteeringTilt, 0);
  }
  SetControls();
}

void GameplayScript::HideControls() {
  // Puts away both schemes' controls, not just the selected one, so it works whatever was showing.
  // The time bar is not touched here.
  for (const Handle<GameObject>& control : hud.controls) setActive(control, false);
  for (const Handle<GameObject>& control : hud.remainingControls) setActive(control, false);
}

void GameplayScript::ShowControls() {
  setActive(hud.TimeBar, true);
  // Read from the store, where SetControls keeps the current scheme; a value other than 1 or 2
  // falls back to the default.
  int scheme = store().getInt(keys::kSelectedControls, keys::kSelectedControlsDefault);
  if (scheme != 1 && scheme != 2) scheme = keys::kSelectedControlsDefault;
  setActive(at(hud.controls, scheme - 1), true);
  for (const Handle<GameObject>& control : hud.remainingControls) setActive(control, true);
}

void GameplayScript::ShowEvadeUI() {
  setActive(hud.TimeBar, false);
  // Stops the clock and the fuel in onUpdate without marking the level as finished.
  IsGameStarted = false;
  setActive(hud.PauseButton, false);
}

void GameplayScript::StartEvading() {
  // Marks the level as over for the clock and the offers, but opens no dialog.
  isGameComplete = true;
  HideControls();
}

// ---- rewarded offers

void GameplayScript::watchVideo(WatchVideoType type) {
  // Set before the advert is asked for, because Reward goes by this field and not by the placement
  // it is given.
  RewardType = type;
  stop(sounds.warninigSound);
  RewardedAd();
}

void GameplayScript::WatchVideoClicked_TimeEarn() { watchVideo(WatchVideoType::TimeReward); }
void GameplayScript::WatchVideoClicked_GasFilling() { watchVideo(WatchVideoType::GasReward); }
void GameplayScript::WatchVideoClicked_PlayerHealth() { watchVideo(WatchVideoType::HealthReward); }
void GameplayScript::WatchVideoClicked_DoubleReward() {
  // One press per complete dialog; a video watched to its end still grants its own count-up (Reward).
  if (doubleCashTaken_) return;
  doubleCashTaken_ = true;
  setActive(dialogs.doubleCashButton, false);
  watchVideo(WatchVideoType::DoubleCashReward);
}
void GameplayScript::WatchVideoClicked_CargoFall() { watchVideo(WatchVideoType::CargoFallReward); }

void GameplayScript::RewardedAd() {
  AdsUtility::showRewardedVideo(AdPlacement::Reward);
  // Granted at once whether or not a video plays; a video watched to its end grants it again.
  Reward(AdPlacement::Reward);
}

void GameplayScript::Reward(AdPlacement /*placement*/) {
  // Reached from RewardedAd and from the signal connected in onEnable, so a case here may run
  // twice for one offer and the seconds are then added twice.
  switch (RewardType) {
    case WatchVideoType::TimeReward:
      isTimeEnd = false;
      // The clock had just fallen below zero; the added seconds lift it back, and onUpdate counts
      // down again.
      totalTime += kTimeRewardSeconds;
      setColour(hud.TimeText, kWhite);
      setActive(dialogs.RewardedVideoDialogue, false);
      VehicleResume();
      // Marks the offer as used: the next time the clock runs out, onUpdate calls TimeOver.
      isRewardedVideo = true;
      offerTaken_ = true;
      CustomAnalytics::logDesignEvent("RewardedVideo_To_EarnTime");
      break;
    case WatchVideoType::GasReward:
      setActive(dialogs.NotEnoughCash, false);
      setFill(hud.GasFiller, kGasRewardFill);
      offerTaken_ = true;
      CustomAnalytics::logDesignEvent("RewardedVideo_To_GasFilling");
      break;
    case WatchVideoType::HealthReward:
      setActive(dialogs.RewardedVideoDialogue_health, false);
      VehicleResume();
      totalTime += kHealthRewardSeconds;
      setColour(hud.TimeText, kWhite);
      setFill(hud.healthBar, 1.0f);
      offerTaken_ = true;
      CustomAnalytics::logDesignEvent("RewardedVideo_To_EarnHealth");
      break;
    case WatchVideoType::DoubleCashReward:
      // Stored before the count-up starts, so leaving the dialog early loses nothing.
      cash::add(store(), kCashPerLevel);
      startRoutine(CashCalculate(CountUp::DoubleCash));
      CustomAnalytics::logDesignEvent("RewardedVideo_To_DoubleCash");
      break;
    case WatchVideoType::CargoFallReward: {
      const int chapter = GameConstant::currentChapter;
      // Always the bus body: only the buses carry cargo.
      if (GameObject* bus = vehicles.BUS.get()) {
        if (const GameObject* revive = at(levels.SpownPoint_3rdLevel, chapter)) placeVehicle(*bus, *revive);
        if (levelNumber == 8) {
          // Level 8 has a revive point of its own; placed second, it replaces the position set
          // just above.
          if (const GameObject* revive = at(levels.SpownPoint_8rdLevel, chapter)) placeVehicle(*bus, *revive);
        }
      }
      if (levelNumber == 3) setActive(cargo.drums_reward, true);
      if (levelNumber == 8) setActive(cargo.woodlogs_reward, true);
      cargofalls = false;
      afterreward_cargofal = true;
      // The bus body may have been frozen when the cargo fell, so it is released to drive on.
      freeze(vehicles.truck.get(), false);
      setActive(dialogs.RewardedVideoDialogue_cargofall, false);
      totalTime += kCargoRewardSeconds;
      offerTaken_ = true;
      CustomAnalytics::logDesignEvent("RewardedVideo_To_Revive ");
      break;
    }
  }
}

void GameplayScript::cross() {
  setActive(dialogs.RewardedVideoDialogue, false);
  // Ends nothing itself: onUpdate sees the flag in a later pass and calls TimeOver.
  isTimeEnd = true;
}

void GameplayScript::crossHealth() {
  setActive(dialogs.RewardedVideoDialogue_health, false);
  if (!isGameComplete) Gameover_HealthLost();
}

void GameplayScript::crossCargo() {
  setActive(dialogs.RewardedVideoDialogue_cargofall, false);
  // A level that is already over keeps its dialog and text.
  if (isGameComplete) return;
  GameOver();
  // Comes after GameOver, whose dialog may write the pedestrian text first.
  setText(dialogs.GameOverText, kCargoLostText);
}

void GameplayScript::NotEnoughCashDialgueActive() { setActive(dialogs.NotEnoughCash, true); }

void GameplayScript::NotEnoughCashDialgueDeActive() { setActive(dialogs.NotEnoughCash, false); }

}  // namespace bl
