#pragma once
// StatesHandler: one vehicle's statistics as the garage shows them, four bar fills in 0-1 set on the scene.

#include "platform/core/Component.h"

namespace bl {

class StatesHandler : public Component {
 public:
  float sterngth = 0.0f;
  float speed = 0.0f;
  float handling = 0.0f;
  float accelaration = 0.0f;
};

}  // namespace bl
