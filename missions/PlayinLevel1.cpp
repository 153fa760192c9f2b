/*
 * Shows a hint for a limited number of activations, with the count held in the store rather than
 * in the component.
 */
#include "missions/PlayinLevel1.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

void PlayinLevel1::onEnable() {
  Store* store = engine().services().get<Store>();
  if (store == nullptr) return;
  const int shown = store->getInt(keys::kOnceAnim, keys::kOnceAnimDefault);
  if (shown >= kMostShows) return;
  if (GameObject* hint = image.get()) hint->setActive(true);
  // Counted even if image is empty; a stored 2 becomes 3, which ends the showing.
  store->setInt(keys::kOnceAnim, shown + 1);
  startRoutine(hideLater());
}

Routine PlayinLevel1::hideLater() {
  co_await seconds(kShowSeconds);
  if (GameObject* hint = image.get()) hint->setActive(false);
}

}  // namespace bl
