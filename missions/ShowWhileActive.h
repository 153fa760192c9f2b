#pragma once
// ShowWhileActive: shows a HUD object while its own object is active, hides it when that object is switched off (a
// level's hint lives under that level's mission object, the hint's panel under the canvas). Nothing happens while the
// shown object is gone.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GameObject;

class ShowWhileActive : public Component {
 public:
  Handle<GameObject> shown;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
