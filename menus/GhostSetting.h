#pragma once
// GhostSetting: the settings screen's switch for the best-run ghost ("ReplayGhost", off by default). Its toggle's
// click flips the stored flag; the on and off looks show the flag whenever the screen is shown.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class GhostSetting : public Component {
 public:
  Handle<GameObject> on;
  Handle<GameObject> off;

  void ToggleGhost();
  bool ghostOn() const;

  void onEnable() override;

 private:
  void show() const;
};

}  // namespace bl
