/*
 * Starts the background load of the next scene and paints its progress. onEnable registers this
 * object as a drawer, onStart fixes the bar's size in pixels and begins the load, and onGui reads
 * the load's progress afresh at each call until onDisable disconnects it.
 */
#include "startup/LoadingScript.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"
#include "state/Utilss.h"

namespace bl {

void LoadingScript::onEnable() {
  if (UiSystem* ui = engine().services().get<UiSystem>()) drawing_ = ui->addGuiDrawer(*this);
}

void LoadingScript::onDisable() { drawing_.disconnect(); }

void LoadingScript::onStart() {
  const glm::ivec2 screen = Utilss::screenSize(engine());
  x = Utilss::getX(x, screen);
  y = Utilss::getY(y, screen);
  width = Utilss::getX(width, screen);
  height = Utilss::getY(height, screen);

  const Store& store = engine().services().require<Store>();
  SyncLoadLevel(store.getString(keys::kNextScene, keys::kNextSceneDefault));
}

void LoadingScript::SyncLoadLevel(std::string_view levelName) {
  // An unknown name returns before async is touched, so a load already under way stays the one
  // shown.
  if (!engine().scenes().isRegistered(levelName)) {
    log::warn("loading: \"{}\" names no scene of the game; nothing to load", levelName);
    return;
  }
  async = engine().scenes().loadSceneAsync(levelName);
}

void LoadingScript::onGui(Gui& gui) {
  if (!async) return;
  drawBar(gui, {x - 0.5f * width, y - 0.5f * height, width, height}, async->progress(), emptyProgressBar,
          fullProgressBar);
}

void LoadingScript::drawBar(Gui& gui, const Rect& bar, float progress, const std::shared_ptr<const Sprite>& empty,
                            const std::shared_ptr<const Sprite>& full) {
  gui.drawTexture(bar, empty);
  // The group's narrower width cuts the full-size sprite off instead of squeezing it: at progress
  // 0.25 a bar 600 wide shows its left 150 pixels.
  gui.beginGroup({bar.x, bar.y, bar.width * std::clamp(progress, 0.0f, 1.0f), bar.height});
  gui.drawTexture({0.0f, 0.0f, bar.width, bar.height}, full);
  gui.endGroup();
}

}  // namespace bl
