#pragma once
// MenuPilot: the autopilot's road through the menus, for `--autoplay C:L[:V]` and `--autoplay C:A-B[:V]`. From the
// start-up scene (the consent dialog is answered by `--consent`) to the main menu, it presses the real buttons with
// the UI's virtual pointer, as a player would: it closes the daily-reward window, Play, the chapter, the level
// (unlocking a locked one with the level-unlock video, and swiping the list to bring its card into view), then in the
// garage it slides to vehicle V and buys it when the balance covers the price; when it cannot (too little cash, or
// a level for buses only), it goes back to the owned vehicle the garage showed and says so in the summary. Select
// starts the level, which the level Autopilot drives; after a completion Next brings back the level list, where the
// next level of the range follows.
//
// Output: the level Autopilot's one-line JSON summary after each level (with "note" when the vehicle could not be
// had), the last line of the run being the last level's. Exit code 0 once every level of the range is completed and
// the level list is back, 1 when a level fails or the road is blocked (a menu screen does not react for
// kGiveUpSeconds), with a summary saying why. An engine system, added after the store's committer. Main thread only.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/autopilot/Autopilot.h"
#include "content/autopilot/MenuPresser.h"
#include "content/gameplay/LevelChoice.h"
#include "platform/core/Engine.h"

namespace bl {
class GameObject;
class VirtualPointer;
}  // namespace bl

namespace bl::content {

// A chapter, a first and last level and a vehicle: "0:3", "0:1-10", "1:2-4:6".
struct AutoplayPlan {
  LevelChoice first;
  int lastLevel = 0;  // >= first.level
  DrivingStyle style = DrivingStyle::Normal;
  OfferAnswer offers = OfferAnswer::Decline;
  bool ramsCrashObjects = false;
  bool wadesIntoWater = false;
};

// Like parseLevelChoice, with "A-B" (A <= B) allowed for the level; anything else is nullopt.
std::optional<AutoplayPlan> parseAutoplayPlan(std::string_view text);

class MenuPilot : public EngineSystem {
 public:
  // Seconds of real time the menus may take to react before the road counts as blocked.
  static constexpr double kGiveUpSeconds = 120.0;

  MenuPilot(Engine& engine, AutoplayPlan plan, std::ostream& out);
  ~MenuPilot() override;

  void onFrameEnd(Engine& engine) override;

  // The run ends before the range did (--seconds, --frames): the level being played, or the menus, report failed
  // with this cause, so the last line is still a summary. Nothing when already finished.
  void cutShort(const std::string& cause);

  bool finished() const { return finished_; }
  int levelsCompleted() const { return completed_; }

 private:
  enum class Phase { Menu, Level, Next, Done };

  void menuStep();
  void levelStep();
  bool chooseLevel();
  bool garageStep();
  bool scrollIntoView(GameObject& card);
  // Presses a button when it can be pressed (MenuPresser.h) and no swipe is under way.
  bool press(GameObject* button);
  bool pressable(const GameObject* button) const;
  void progress();
  void fail(const std::string& cause);
  void startLevel();

  Engine& engine_;
  AutoplayPlan plan_;
  std::ostream& out_;
  MenuPresser presser_;
  std::unique_ptr<Autopilot> level_;
  Phase phase_ = Phase::Menu;
  int current_ = 0;    // the level being played
  int completed_ = 0;  // levels of the range completed
  double lastProgress_ = 0.0;
  // The garage for the current level.
  int openingVehicle_ = 0;  // the owned vehicle the garage showed first
  int targetVehicle_ = 0;   // where it is heading
  bool vehicleSettled_ = false;
  std::string note_;
  // A swipe of the level list in progress: frames left and the step per frame.
  int swipeFrames_ = 0;
  float swipeStep_ = 0.0f;
  bool finished_ = false;
};

}  // namespace bl::content
