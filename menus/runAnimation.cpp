/*
 * onStart sets the speed and schedules fillIt, which grows the bar and hands over once to
 * switchLevel and its loadNextScene routine. The repeating call is not cancelled here, so goGoGo
 * is what keeps later ticks from starting a second load.
 */
#include "menus/runAnimation.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "state/PrefKeys.h"

namespace bl {

namespace {
constexpr const char* kLevelSelectionScene = "LevelSelection";
}

void runAnimation::onStart() {
  if (scene().name() != kLevelSelectionScene) speed = 15.0f;
  invokeRepeating(&runAnimation::fillIt, 1.0f, 1.0f);
}

void runAnimation::fillIt() {
  if (!fillImage) return;
  // From an empty bar, with steady 0.02 s frames and speed 15, a tick adds 0.3, so the second one
  // passes kSwitchFill.
  fillImage->setFillAmount(fillImage->fillAmount() + time().deltaTime() * speed);
  if (fillImage->fillAmount() > kSwitchFill && goGoGo) {
    goGoGo = false;
    switchLevel();
  }
}

void runAnimation::switchLevel() { startRoutine(loadNextScene()); }

Routine runAnimation::loadNextScene() {
  const std::string next = menus_detail::store(engine()).getString(keys::kNextScene, keys::kNextSceneDefault);
  std::shared_ptr<AsyncSceneLoad> load = engine().scenes().loadSceneAsync(next);
  load->allowSceneActivation = false;
  async_ = load;
  co_await seconds(scene().name() == kLevelSelectionScene ? 5.0 : 2.5);
  if (fillImage) fillImage->setFillAmount(1.0f);
  load->allowSceneActivation = true;
}

}  // namespace bl
