#pragma once
// MenuTour: opens one screen of the main menu by pressing its real buttons, then stays there, for screenshots and
// for looking at a screen by hand (`--menu-screen NAME`). Names:
//   title, daily, reward (a day claimed), settings, keys (the settings' key and gamepad rebinding), rate, about, stars
//   (the star rating, four stars chosen), exit, browse (the garage from the title screen), chapters, levels[:C],
//   garage[:C:L[:V]] (level L of chapter C, sliding to vehicle V), notenough[:C:L:V] (Buy pressed on a vehicle the
//   balance does not cover)
// An engine system; it does nothing until the main menu runs. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/autopilot/MenuPresser.h"
#include "platform/core/Engine.h"

namespace bl::content {

class MenuTour : public EngineSystem {
 public:
  // Null for a name the tour does not know.
  static std::unique_ptr<MenuTour> forScreen(Engine& engine, std::string_view screen);
  // The names, for the command line's help.
  static constexpr std::string_view kScreens =
      "title, daily, reward, settings, keys, rate, about, stars, exit, browse, chapters, levels[:C], garage[:C:L[:V]], "
      "notenough[:C:L:V]";

  void onFrameEnd(Engine& engine) override;
  // Every step has been taken: the screen is showing.
  bool arrived() const { return next_ >= steps_.size(); }

  struct Step {
    std::function<GameObject*()> target;  // what to press; null: a back-key press
    std::function<bool()> done;           // the step's screen shows
  };

 private:
  explicit MenuTour(Engine& engine) : engine_(engine), presser_(engine, kPointerId) {}

  static constexpr int kPointerId = 102;

  Engine& engine_;
  MenuPresser presser_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  double lastBack_ = -1.0;
};

}  // namespace bl::content
