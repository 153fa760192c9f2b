#pragma once
// ChapterProgress: "3 of 10 levels open" on a chapter card, read from the store each time the card is shown; a
// stored count outside 1..levels shows clamped into it. With `starsLabel` wired, the chapter's stars beside it:
// the sum of its levels' best stars out of three per level ("7 / 30").

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Text;

class ChapterProgress : public Component {
 public:
  Handle<Text> label;
  Handle<Text> starsLabel;  // optional
  int chapter = 0;
  int levels = 10;

  void onEnable() override;
};

}  // namespace bl
