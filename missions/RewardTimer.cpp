/*
 * Runs an offer's countdown as three parallel routines: tick lowers TimerVal, watch looks for its
 * end and fails the level, and blink toggles the text. They share TimerVal and Stop, which
 * onEnable leaves as they are, so a reopened offer goes on from the seconds left.
 */
#include "missions/RewardTimer.h"

#include <cmath>
#include <cstdio>

#include "level/GameplayScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bl {

std::string RewardTimer::format(float value, bool minutesAndSeconds) {
  char text[32];
  if (minutesAndSeconds) {
    // 65 gives 1 minute and 5 seconds, shown as "01:05".
    const float minutes = std::floor(value / 60.0f);
    const float seconds = std::fmod(value, 60.0f);
    std::snprintf(text, sizeof text, "%02.0f:%02.0f", minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  }
  return text;
}

void RewardTimer::show() {
  if (TimerText) TimerText->setText(format(TimerVal, mm_ss));
}

void RewardTimer::onEnable() {
  // Only the first activation pauses the vehicle and refreshes the text; later ones just restart
  // the routines.
  if (!started_) {
    started_ = true;
    if (GameplayScript* level = GameplayScript::gsh.get()) level->VehiclePaused();
    show();
  }
  counter = 0;
  startRoutine(tick());
  startRoutine(watch());
  startRoutine(blink());
}

Routine RewardTimer::tick() {
  while (true) {
    co_await seconds(kTickSeconds);
    ++counter;
    GameplayScript* level = GameplayScript::gsh.get();
    // The beep depends on counter, not on Stop, and counter restarts with each activation.
    if (counter <= kBeepTicks && level != nullptr && level->sounds.warninigSound) level->sounds.warninigSound->play();
    if (!Stop) {
      TimerVal -= 1.0f;
      show();
    }
  }
}

Routine RewardTimer::watch() {
  do {
    // The wait comes before the check, so even a TimerVal of 0 takes half a second to end the
    // offer.
    co_await seconds(kWatchSeconds);
  } while (TimerVal > 0.0f);
  Stop = true;
  GameplayScript* level = GameplayScript::gsh.get();
  if (level != nullptr) {
    if (level->sounds.warninigSound) level->sounds.warninigSound->stop();
    // An ended level gets no second ending, but the panel and dialog below still close.
    if (!level->isGameComplete) {
      if (level->hud.healthBar && level->hud.healthBar->fillAmount() <= 0.0f) {
        level->Gameover_HealthLost();
      } else {
        level->TimeOver();
      }
    }
  }
  if (TimerText) {
    if (Transform* panel = TimerText->gameObject().transform().parent()) panel->gameObject().setActive(false);
  }
  // Last: closing the offer stops this routine.
  if (dialog) dialog->setActive(false);
}

Routine RewardTimer::blink() {
  while (true) {
    co_await seconds(kBlinkSeconds);
    if (TimerText) TimerText->setEnabled(!TimerText->enabled());
  }
}

}  // namespace bl
