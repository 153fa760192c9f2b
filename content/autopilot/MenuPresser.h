#pragma once
// MenuPresser: presses the menus' buttons for the autopilot and the menu tour the way a finger does, through the UI's
// virtual pointer: only a button that can be pressed now (shown, interactable, grown to full size by its intro
// animation, and the topmost thing under its centre), and one press at a time with a short pause between presses so
// that each screen settles. An interstitial advert over the screen is closed by its own close button; a rewarded video
// is left to play to its end. Main thread only.

#include <memory>

#include "platform/core/Engine.h"

namespace bl {
class GameObject;
class VirtualPointer;
}  // namespace bl

namespace bl::content {

class MenuPresser {
 public:
  static constexpr double kPressIntervalSeconds = 0.25;

  MenuPresser(Engine& engine, int pointerId);
  ~MenuPresser();

  bool pressable(const GameObject* button) const;
  // True when a press was made.
  bool press(GameObject* button);
  // An advert is up (an interstitial gets closed); nothing else should be pressed meanwhile.
  bool advertShowing();
  // Seconds of real time of the last press (or the last time a rewarded video was seen playing), -1 before any.
  double lastAction() const { return lastAction_; }

  VirtualPointer* pointer() { return pointer_.get(); }

 private:
  Engine& engine_;
  std::unique_ptr<VirtualPointer> pointer_;
  double lastPress_ = -1.0;
  double lastAction_ = -1.0;
};

}  // namespace bl::content
