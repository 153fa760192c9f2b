#pragma once
// LevelSelectionScript: the level list of a stand-alone scene named "LevelSelection": locks of the unlocked levels
// hidden, a level-unlock video that unlocks at once (and once more when the advert is then shown), the level choice
// and the way back. No shipped scene carries it.
//
// The handler videoAdShown is subscribed to the ad service's rewarded-video-shown notification from creation until
// the component is disabled. Services: Store (required), AdService (optional). Main thread only.

#include <vector>

#include "platform/adservice/AdPlacement.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Signal.h"

namespace bl {

class AudioSource;

class LevelSelectionScript : public Component {
 public:
  std::vector<Handle<GameObject>> Locks;  // the lock of level i + 1 at i
  Handle<AudioSource> buttonClickSound;
  Handle<AudioSource> MM;  // the background track
  Handle<GameObject> MainMenuScreen;
  Handle<GameObject> LSSScreen;
  Handle<GameObject> VehicleScreen;
  Handle<GameObject> vehiclestuff;
  Handle<GameObject> menuLiveData;
  Handle<GameObject> loading;  // read by no operation

  void onCreate() override;
  void onStart() override;
  void onDisable() override;

  // A rewarded video, then at once the unlock, without waiting for the advert.
  void watchVideo();
  // One more level of the current chapter, then the scene "LevelSelection" again. The placement is ignored.
  void videoAdShown(AdPlacement name);
  void LevelButtonClicked(int levelno);
  void BackButtonClicked();

 private:
  Connection shownConnection_;
};

}  // namespace bl
