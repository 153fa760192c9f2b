#pragma once
// RewardTimer: the countdown on a rewarded offer's dialog. The first activation freezes the driven vehicle
// (GameplayScript::VehiclePaused) and shows TimerVal. Each activation then ticks once a second (the warning beep on
// the first two ticks; TimerVal - 1 and the display updated while the countdown runs), blinks TimerText every 0.5 s,
// and watches every 0.5 s for TimerVal to reach 0: then the countdown stops, the beep stops, and the level fails with
// the health text when the health bar is empty, otherwise with "Time Over!!!"; the countdown panel (TimerText's
// parent) hides, and so does `dialog`. Hiding the dialog (the offer taken or declined) stops all three; TimerVal keeps
// its value. A level that has ended already is not failed again. Needs GameplayScript::gsh. Main thread only.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class Text;

class RewardTimer : public Component {
 public:
  static constexpr float kTickSeconds = 1.0f;
  static constexpr float kWatchSeconds = 0.5f;
  static constexpr float kBlinkSeconds = 0.5f;
  static constexpr int kBeepTicks = 2;

  Handle<Text> TimerText;  // its parent is the countdown panel
  float TimerVal = 10.0f;  // seconds left
  bool mm_ss = false;      // minutes and seconds ("01:05") instead of plain seconds
  bool Stop = false;       // the countdown has run out
  // The offer's dialog, closed when the countdown runs out so that the fail dialog shows alone; may be unwired.
  Handle<GameObject> dialog;

  void onEnable() override;

  // The display for a value: "{0:00}:{1:00}" in minutes and seconds, or the shortest plain decimal ("9", "8.5").
  static std::string format(float value, bool minutesAndSeconds);

 private:
  Routine tick();
  Routine watch();
  Routine blink();
  void show();

  bool started_ = false;
  int counter = 0;
};

}  // namespace bl
