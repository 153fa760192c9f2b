#include "world/NightLook.h"

#include "platform/core/Engine.h"
#include "platform/render/SceneEnvironment.h"
#include "state/GameConstant.h"

namespace bl {

void NightLook::onStart() { onUpdate(); }

void NightLook::onUpdate() {
  const int night = GameConstant::sceneChange == 1 ? 1 : 0;
  if (night == shown_) return;
  const bool first = shown_ < 0;
  shown_ = night;
  if (setNight_) setNight_(night == 1);
  // By night the haze on the horizon is dark too, whatever fog the weather set.
  if (SceneEnvironment* environment = engine().findObjectOfType<SceneEnvironment>()) {
    Fog& fog = environment->settings().fog;
    if (night == 1) {
      fog.colour *= kNightFogShade;
    } else if (!first) {
      fog.colour /= kNightFogShade;
    }
  }
}

}  // namespace bl
