#pragma once
// LampBlink: blinks its lamps while its object is active (turn indicators): lit for the first half of each
// periodSeconds, starting lit whenever the object is enabled. Touches a renderer only when it changes.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class MeshRenderer;

class LampBlink : public Component {
 public:
  std::vector<Handle<MeshRenderer>> lamps;
  float periodSeconds = 0.8f;

  void onEnable() override;
  void onUpdate() override;

 private:
  float phase_ = 0.0f;
};

}  // namespace bl
