#pragma once
// AudioListener: the ears of the scene, usually on the main camera. Sources are heard only while an enabled listener
// on an active object exists; spatial sources are attenuated by their distance to it. With several, the one enabled
// last is used. Main thread only.

#include "platform/core/Component.h"

namespace bl {

class AudioListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
