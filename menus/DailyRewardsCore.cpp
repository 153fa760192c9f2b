/*
 * Keeps the shared instance and the clock that reward timing is based on. InitializeDate must run
 * before TickTime has any effect, and a resume replaces the ticked time with a fresh device
 * reading.
 */
#include "menus/DailyRewardsCore.h"

#include "menus/WallClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bl {

void DailyRewardsCore::onCreate() {
  if (isSingleton) {
    if (gameObject().transform().parent() == nullptr) {
      engine().dontDestroyOnLoad(gameObject());
    } else {
      log::warn("daily rewards on \"{}\": only a root object can outlive its scene", gameObject().name());
    }
    // The first instance stays; a later one destroys its whole game object, not just this
    // component.
    if (!instance) {
      instance = this;
    } else if (instance.get() != this) {
      engine().destroy(gameObject());
    }
  } else {
    instance = this;
  }
}

LocalDateTime DailyRewardsCore::deviceNow() const {
  if (const WallClock* clock = engine().services().get<WallClock>()) return clock->now();
  return systemNow();
}

void DailyRewardsCore::InitializeDate() {
  now = deviceNow();
  isInitialized = true;
  initializedFrame_ = time().frameCount();
}

void DailyRewardsCore::TickTime() {
  // The initialising frame is skipped, since its duration would be added to a reading already up
  // to date.
  if (!isInitialized || time().frameCount() == initializedFrame_) return;
  now = now + std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(time().unscaledDeltaTime()));
}

void DailyRewardsCore::OnApplicationPause(bool paused) {
  if (paused) return;
  // Must come before onResume, whose override may calculate with now.
  now = deviceNow();
  onResume();
}

}  // namespace bl
