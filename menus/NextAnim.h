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

  void PlayAnim();                    // NOLINT(readability-identifier-naming): the menu controller's PlayButton
  void CarSelectionAnim();            // NOLINT(readability-identifier-naming): "carselection"
  void RateAnim();                    // NOLINT(readability-identifier-naming): "rate"
  void LogoAnim();                    // NOLINT(readability-identifier-naming): "RateLogo"
  void LikeButtonAnim();              // NOLINT(readability-identifier-naming): "RateButton"
  void NotNowButtonAnim();            // NOLINT(readability-identifier-naming): "NotnowButton"
  void FeedbackButtonAnim();          // NOLINT(readability-identifier-naming): "FeedBackButton"
  void LevelSelectionSelectButton();  // NOLINT(readability-identifier-naming): "Selectbutton"
  void rightleftbuttonanim();         // "Left" and "Right", each if present
  void LevelBackBtnanim();            // NOLINT(readability-identifier-naming): "backButton"
  void MoreAnim();                    // NOLINT(readability-identifier-naming): nothing
  // Plays the audio source of "ScrollSound".
  void PlayScrollSound();  // NOLINT(readability-identifier-naming)

 private:
  void startByName(std::string_view name, bool required);
};

}  // namespace bl
