#pragma once
// RatePromptOpener: asks for a rating over the complete dialog of some levels, delaySeconds after the cash has
// been counted: the prompt's buttons bring the complete dialog back (or just close the prompt), so the player always
// ends on it. Once per level played.

#include <vector>

#include "platform/core/Component.h"

namespace bl {

class RatePromptOpener : public Component {
 public:
  std::vector<int> levels{3, 7};
  float delaySeconds = 1.5f;

  void onUpdate() override;

 private:
  float waited_ = 0.0f;
  bool done_ = false;
};

}  // namespace bl
