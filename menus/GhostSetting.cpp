/*
 * Holds no copy of the flag: both looks are redrawn from the store on enabling and after each
 * toggle.
 */
#include "menus/GhostSetting.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl {

// A missing store reads as off. Any non-zero value counts as on.
bool GhostSetting::ghostOn() const {
  const Store* store = engine().services().get<Store>();
  return store != nullptr && store->getInt(keys::kReplayGhost, keys::kReplayGhostDefault) != 0;
}

void GhostSetting::ToggleGhost() {
  if (Store* store = engine().services().get<Store>()) store->setInt(keys::kReplayGhost, ghostOn() ? 0 : 1);
  show();
}

void GhostSetting::onEnable() { show(); }

void GhostSetting::show() const {
  const bool shown = ghostOn();
  if (on) on->setActive(shown);
  if (off) off->setActive(!shown);
}

}  // namespace bl
