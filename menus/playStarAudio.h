#pragma once
// playStarAudio: counts the star animation's events since it started. It plays no sound.

#include "platform/core/Component.h"

namespace bl {

class playStarAudio : public Component {
 public:
  int numPlay = 0;
  void onStart() override { numPlay = 0; }
  void playAudio() { ++numPlay; }
};

}  // namespace bl
