#pragma once
// CutsceneTweener: the menu camera's loop of cuts. Each activation starts at cut 0: the camera jumps to the cut's
// start, flies to its end (position and rotation together, the shortest way, in scaled time), holds one second of
// real time, jumps to the next cut's start, and so on round the list for as long as the object stays active.
// Deactivation ends the running flight. Every frame it also turns the scene's sky ("_Rotation" = game time x 0.4).
//
// Needs at least one cut with both transforms (otherwise it does nothing, with a log line) and the TweenSystem
// service. Main thread only.

#include <vector>

#include "menus/TransitionTween.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace bl {

class CutsceneTweener : public Component {
 public:
  static constexpr float kSkyDegreesPerSecond = 0.4f;
  static constexpr float kHoldSeconds = 1.0f;

  Handle<GameObject> cameraObject;
  std::vector<TransitionTween> CameraTransform;  // the cuts, in order

  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;

  int currentCut() const { return index; }

 private:
  bool cutsUsable() const;
  void placeAtStart();
  void startCut();
  Routine nextCut();

  int index = 0;
  Sequence flight_;
};

}  // namespace bl
