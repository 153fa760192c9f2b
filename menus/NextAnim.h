#pragma once
// NextAnim: the relay of the menu's intro animations. Each operation is an animation event at a key frame; it sets
// the bool parameter "start" on the Animator of the next element, found in the scene by name (active objects only).
// A target that is missing, or has no Animator, fails that event alone with a log line; "Left" and "Right" are
// skipped quietly when absent. Main thread only.

#include <string_view>

#include "platform/core/Component.h"

namespace bl {

class NextAnim : public Component {
 public:
  static constexpr std::string_view kParameter = "start";

  void PlayAnim();                    // the menu controller's PlayButton
  void CarSelectionAnim();            // "carselection"
  void RateAnim();                    // "rate"
  void LogoAnim();                    // "RateLogo"
  void LikeButtonAnim();              // "RateButton"
  void NotNowButtonAnim();            // "NotnowButton"
  void FeedbackButtonAnim();          // "FeedBackButton"
  void LevelSelectionSelectButton();  // "Selectbutton"
  void rightleftbuttonanim();         // "Left" and "Right", each if present
  void LevelBackBtnanim();            // "backButton"
  void MoreAnim();                    // nothing
  // Plays the audio source of "ScrollSound".
  void PlayScrollSound();

 private:
  void startByName(std::string_view name, bool required);
};

}  // namespace bl
