#pragma once
// ChapterProgress: "3 of 10 levels open" on a chapter card, read from the store each time the card is shown; a
// stored count outside 1..levels shows clamped into it.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Text;

class ChapterProgress : public Component {
 public:
  Handle<Text> label;
  int chapter = 0;
  int levels = 10;

  void onEnable() override;
};

}  // namespace bl
