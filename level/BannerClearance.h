#pragma once
// BannerClearance: keeps a dialog's card (centred in its canvas) out of the rectangle banner's slot (AdOverlay.h),
// which shows over the level's dialogs: where the centred card would overlap the slot (a narrow or a short screen),
// it moves up or right, whichever is shorter and stays on screen. Its position is worked out again when the screen
// changes.

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace bl {

class BannerClearance : public Component {
 public:
  float marginUnits = 12.0f;

  void onEnable() override;
  void onLateUpdate() override;

 private:
  void place();

  std::optional<glm::vec2> home_;
  glm::vec2 placedFor_{0.0f};
};

}  // namespace bl
