#pragma once
// MinimapFollow: keeps the minimap camera high above the driven vehicle, looking straight down, north up.

#include "platform/core/Component.h"

namespace bl {

class MinimapFollow : public Component {
 public:
  float heightMetres = 150.0f;
  void onStart() override;
  void onLateUpdate() override;
};

}  // namespace bl
