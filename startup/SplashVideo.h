#pragma once
// SplashVideo: the start-up scene's first step. When it starts it plays at most one studio splash (the first flag
// that is true, in the fixed order of the fields), which a touch, click or key cancels; then it activates the consent
// object and, when the consent question was answered in an earlier run, loads the main menu (build index 1).
//
// Contract
// - The splash plays through the Device service's video player; without a Device no splash plays (logged).
// - The consent object is activated once the splash has ended. Its ConsentScript starts at the next frame and only
//   then moves itself out of the scene, so the main menu is requested one frame after the activation, never before.
// - OnConsent requests the main menu once: both this component and ConsentScript ask for it on later runs, and the
//   second request changes nothing.
// Fields are wired by the scene builder before the component starts. Main thread only.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class SplashVideo : public Component {
 public:
  static constexpr int kMainMenuBuildIndex = 1;

  bool ormelSplash = false;
  bool krvSplash = false;
  bool merixSplash = false;
  bool draskelSplash = false;
  bool bQNSplash = false;
  // The object carrying ConsentScript; inactive until the splash has played.
  Handle<GameObject> consent;

  void onStart() override;

  // Loads the main menu (build index 1) at the next frame; later calls do nothing.
  void OnConsent();

  // The clip the flags choose ("Ormel.mp4", "KRV.mp4", "Merix.mp4", "Draskel.mp4", "BQN.mp4"); empty when no flag
  // is set.
  std::string_view chosenClip() const;
  bool mainMenuRequested() const { return mainMenuRequested_; }

 private:
  Routine playThenHandOver();

  bool mainMenuRequested_ = false;
};

}  // namespace bl
