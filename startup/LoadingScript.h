#pragma once
// LoadingScript: the loading screen. When it starts it loads the scene named by "NextScene" in the background and,
// while the load runs, draws a horizontal progress bar with the UI's immediate drawing: the empty bar at full size,
// the full bar over it revealed from the left in proportion to the progress.
//
// Contract
// - x, y (the bar's centre), width and height are wired in the 960 x 640 design space, origin top-left, y down;
//   onStart converts them once to screen pixels (Utilss::getX / getY) of the screen at that moment.
// - "NextScene" empty or naming no registered scene: no load starts, nothing is drawn, and the screen stays until
//   SyncLoadLevel starts one. Nothing holds a load's activation: the loaded scene replaces this one once built.
// - Draws through the UiSystem service (none: nothing is drawn, the load still runs). Main thread only.

#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"

namespace bl {

class LoadingScript : public Component, public GuiDrawer {
 public:
  std::shared_ptr<const Sprite> emptyProgressBar;
  std::shared_ptr<const Sprite> fullProgressBar;
  float x = 480.0f;
  float y = 320.0f;
  float width = 600.0f;
  float height = 40.0f;

  void onEnable() override;
  void onStart() override;
  void onDisable() override;
  void onGui(Gui& gui) override;

  // Starts a background load of levelName and shows its progress; the load under way before is forgotten.
  void SyncLoadLevel(std::string_view levelName);

  // The load under way; null before one has started.
  const std::shared_ptr<AsyncSceneLoad>& load() const { return async; }

  // The bar at progress (0..1): the empty sprite over bar (screen pixels, top-left origin), the full sprite over
  // the same rectangle clipped to its left fraction `progress`.
  static void drawBar(Gui& gui, const Rect& bar, float progress, const std::shared_ptr<const Sprite>& empty,
                      const std::shared_ptr<const Sprite>& full);

 private:
  std::shared_ptr<AsyncSceneLoad> async;
  UiSystem::GuiConnection drawing_;
};

}  // namespace bl
