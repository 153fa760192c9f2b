#pragma once
// TaxiSelectionScript: a smaller garage of four vehicles with the main garage's carousel. When it is created it SETS
// the balance to 30000 (replacing whatever was saved) and marks vehicle 1 as owned, so no shipped scene carries it.
// When it starts it shows the saved "Selected Bus" (a value outside 1 to 4 is taken as 1, with a log line).
// Differences from MainMenuScript's garage: labels "$ " + balance and "Use $ price to unlock this Bus", no bars, no
// slide sound, a silent buy when the balance is short, 300 on every rewarded-video-shown notification (subscribed
// from creation until disabled), Select loads "GamePlay" itself.
// Services: Store (required); AdService and TweenSystem optional. Main thread only.

#include <vector>

#include "platform/adservice/AdPlacement.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"

namespace bl {

class AudioSource;
class Text;

class TaxiSelectionScript : public Component {
 public:
  static constexpr int kVehicleCount = 4;
  static constexpr int kStartingBalance = 30000;
  static constexpr int kVideoCash = 300;
  static constexpr float kVehicleSpacing = 10.0f;
  static constexpr float kSlideSeconds = 1.0f;

  Handle<GameObject> buses;
  Handle<GameObject> leftButton;   // carries an Image
  Handle<GameObject> rightButton;  // carries an Image
  Handle<GameObject> loading;
  Handle<GameObject> lockedImg;
  Handle<GameObject> SelectButton;
  Handle<Text> costText;
  Handle<Text> XPText;
  std::vector<int> cost;  // price of vehicle n at n - 1
  Handle<AudioSource> buttonClickSound;
  Handle<AudioSource> SSsound;  // the background track
  Handle<GameObject> vehiclestuff;
  Handle<GameObject> VehicleScreen;
  Handle<GameObject> LSSScreen;
  Handle<GameObject> VideoButton;  // read by no operation

  void onCreate() override;
  void onStart() override;
  void onDisable() override;

  void LeftNavButton_OnClick();
  void RightNavButton_OnClick();
  void BuyButtonClicked();
  void VideoButtonClicked();
  void SelectButtonClicked();
  void BackButtonClicked();
  void CheckForUnlock();
  void onRewardedVideoAdShown(AdPlacement placement);
  void updateBusMovingFlag();

  int shownVehicle() const { return selectedBusNum; }
  bool isSliding() const { return isMovingBus; }

 private:
  void slide(float offset);
  Routine loadGameplay();

  int selectedBusNum = 0;
  bool isMovingBus = false;
  Connection shownConnection_;
};

}  // namespace bl
