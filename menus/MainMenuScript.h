#pragma once
// MainMenuScript: the main menu's controller. It owns the four screens (title, chapter selection, level selection,
// garage), switches between them on button presses, keeps the sound, music and quality settings, shows the
// balance, turns the sky, opens the exit prompt on the back key, runs the garage carousel, the chapter and level
// choice with the start of a level, the menu's rewarded videos and the rate dialog.
//
// Sections: statics / scene wiring (shell; garage; level selection; rate dialog; configuration) / hooks /
// operations (shell; garage; level selection; rate dialog) / queries.
//
// Contract
// - Creation (onCreate): banners, mms, the sound and music flags from "Sound" and "Music", the toggles' faces, the
//   background track, the level list's initial x, the balance in XPText, and the opening screen from
//   GameConstant::screenNo (0: title, 1: the level list of currentChapter, anything else: as the scene has it).
// - Start (onStart): LevelsPrefCheck. Every frame: the sky's "_Rotation" follows the game time (1 degree per
//   second); the back key activates ShowExitAd (again on every press).
// - The reward handler WatchVideoReward is subscribed to the ad service's rewarded-video-completed notification
//   exactly while the component is enabled.
// - Button operations play the click first where the design says so (PlayerPrefTags::isMusicOn gates it).
// - Damaged saves: a GameConstant::currentChapter without a level list is taken as chapter 0 with a log line.
// - Services: Store (required); AdService (rewards), InputSystem (back key), TweenSystem (the slide), Device
//   (links, quality), RenderWorld (the sky) are optional.
// Fields are wired by the scene builder before the hooks run; unwired ones are skipped. Main thread only.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/adservice/AdPlacement.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"
#include "state/GameState.h"

namespace bl {

class AudioSource;
class Image;
class RectTransform;
class Text;

class MainMenuScript : public Component {
 public:
  // ---- statics

  // The live instance; set when the component is created, null once its scene is gone.
  inline static Handle<MainMenuScript>& mms = gameState().values.mms;  // held in the game state

  static constexpr float kSlideSeconds = 1.0f;
  static constexpr float kVehicleSpacing = 10.0f;  // row units between neighbouring vehicles
  static constexpr int kVehicleCount = 9;
  static constexpr int kVideoCash = 300;
  static constexpr float kLevelCardWidth = 550.0f;
  static constexpr float kLevelListY = -110.0f;

  // ---- scene wiring: the shell

  Handle<GameObject> MainMenuScreen;
  Handle<GameObject> menuLiveData;  // the header shown with the title screen only
  Handle<GameObject> ChappterSelection;
  Handle<GameObject> LSSScreen;
  std::vector<Handle<GameObject>> chapters;  // one level list per chapter
  Handle<GameObject> VehicleScreen;          // the garage's 2D controls
  Handle<GameObject> vehiclestuff;           // the garage's 3D set
  Handle<GameObject> SettingDialogue;
  Handle<GameObject> soundOn;
  Handle<GameObject> soundOff;
  Handle<GameObject> musicOn;
  Handle<GameObject> musicOff;
  std::vector<Handle<GameObject>> qualitySettingTick;  // one per quality level
  Handle<GameObject> ShowExitAd;                       // the exit prompt
  Handle<GameObject> PlayButton;
  Handle<GameObject> SettingButton;
  Handle<Text> XPText;                   // the balance
  Handle<RectTransform> RectPos_Parent;  // the level list's content
  float ScrolViewInitPosX = 0.0f;        // captured at creation
  Handle<AudioSource> buttonClickSound;
  Handle<AudioSource> MMSound;  // the looping menu track
  // Declared by the design and read by no operation.
  Handle<GameObject> noRewardedVideodialogue;
  Handle<GameObject> RateButton;
  Handle<GameObject> Loading;
  Handle<GameObject> VideoButton;
  Handle<AudioSource> SSsound;
  bool editor = false;

  // ---- scene wiring: the garage

  // The vehicle row: at local x 10 - 10 n it shows vehicle n; neighbours stand 10 units apart along its own x.
  Handle<GameObject> buses;
  bool truckLevel = false;                 // the chosen level admits only vehicles 1 to 3
  std::vector<int> cost;                   // price of vehicle n at n - 1
  std::vector<Handle<GameObject>> states;  // StatesHandler of vehicle n at n - 1
  Handle<Image> Strength;
  Handle<Image> Speed;
  Handle<Image> Handling;
  Handle<Image> Acceleration;
  Handle<GameObject> lockedImg;
  Handle<GameObject> SelectButton;
  Handle<Text> costText;
  Handle<GameObject> notEnoughDialogue;
  Handle<GameObject> recomendedText;
  Handle<GameObject> leftButton;   // carries an Image, switched off on vehicle 1
  Handle<GameObject> rightButton;  // carries an Image, switched off on vehicle 9
  Handle<AudioSource> scrollSound;

  // ---- scene wiring: level selection and the start of a level

  Handle<GameObject> loading;  // shown while the gameplay scene loads

  // ---- scene wiring: the rate dialog

  Handle<GameObject> RateDialog;

  // ---- configuration

  std::string privacyPolicyLink;

  // ---- hooks

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  // ---- the shell

  void PlayButtonClicked();
  void GarageButtonClicked();
  void BackButtonClicked();
  void SettingButtonClicked();
  void HideDialogue(GameObject& obj);
  void SoundFunction();
  void musicFunction();
  void setQualitySettings_Manually(int settingsNumber);
  void Cash_UI_Update();
  void ClickSound();
  void privacyLink();
  void moreButtonClicked();
  void MoreAppsButtonClicked();
  void aboutUsButtonClicked();
  void HideaboutUsButtonClicked();

  // ---- the garage

  void LeftNavButton_OnClick();
  void RightNavButton_OnClick();
  void BuyButtonClicked();
  void VideoButtonClicked();
  void WatchVideoButtonForXP();
  void watchVideo();
  void StartWatchVideo();
  void CheckBusAwake();
  void VehiclePrefsCheck();
  void ShowSelectedBus();
  void CheckForUnlock();
  // Every completed rewarded video while enabled, whatever its placement.
  void WatchVideoReward(AdPlacement name);
  void onRewardedVideoXp();
  void updateBusMovingFlag();
  // Steps img's fill toward desiredVal once per frame, a tenth of the distance each step (see the .cpp); starting
  // it on a bar ends the fill running there.
  Routine FillToAmount(Handle<Image> img, float desiredVal);

  // ---- level selection

  void SelectChapter(int modeID);
  void LevelsPrefCheck();
  void LevelButtonClicked(int levelno);
  void SelectButtonClicked();
  void WatchVideoButtonForLevel();
  void videoAdShownLevel();

  // ---- the rate dialog

  void RateDialogueActive();
  void RatebuttonClicked();
  void NotNowButtonClicked();
  void neverButtonClicked();

  // ---- queries (autopilot, tests)

  // The vehicle shown in the garage, 1 to 9; 0 before the first garage set-up.
  int shownVehicle() const { return selectedBusNum; }
  bool isSliding() const { return isMovingBus; }
  // The level buttons of a chapter's list (child i: level i + 1); empty for a chapter without a list.
  std::vector<GameObject*> levelButtons(int chapter) const;
  // Whether a level number admits only vehicles 1 to 3.
  static bool isTruckLevel(int levelno);

 private:
  // The chapter whose list is shown: GameConstant::currentChapter, or 0 (logged) when it has no list.
  int shownChapter() const;
  // The garage opened from the title: the row slides to the stored "Selected Bus" (a damaged value: vehicle 1).
  void showSelectedVehicle();
  // Moves the row by offset along its own x over a second; every slide's end clears isMovingBus.
  void slideBuses(float offset);
  void makeInteractable(int chapter, int count);
  Routine loadGameplay();
  void showBalance(int balance);
  std::size_t barSlot(const Image& img) const;

  // Per statistic bar (and one slot for any other image), the number of the fill last started on it.
  std::array<unsigned, 5> barFills_{};

  int selectedBusNum = 0;
  bool isMovingBus = false;
  Connection rewardConnection_;
};

}  // namespace bl
