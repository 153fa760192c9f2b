// MenuPilot. Sections: the plan / pressing / the menus / the garage / the level and Next / the end.

#include "content/autopilot/MenuPilot.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "level/GameplayScript.h"
#include "menus/DailyRewardsInterface.h"
#include "menus/MainMenuScript.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualPointer.h"
#include "state/GameConstant.h"
#include "state/PrefKeys.h"

namespace bl::content {

namespace {

constexpr int kPointerId = VirtualPointer::kDefaultPointerId + 1;  // the level Autopilot presses with the default
// A slow swipe that holds still before letting go, so that the list does not coast on (the scroll view measures the
// finger's speed over the last frames).
constexpr int kSwipeFrames = 60;
constexpr int kSwipeHoldFrames = 30;
constexpr const char* kMenuScene = "MainMenu";

// Tests the whole hierarchy, so an object whose parent is hidden counts as hidden, as does an
// empty handle.
bool showing(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

GameObject* child(const Handle<GameObject>& root, std::string_view path) {
  if (!root) return nullptr;
  Transform* found = root->transform().find(path);
  return found != nullptr ? &found->gameObject() : nullptr;
}

}  // namespace

// ---- the plan

std::optional<AutoplayPlan> parseAutoplayPlan(std::string_view text) {
  // For "0:1-10:4" the first colon is at 1 and the second at 6, which leaves "1-10" as the level
  // part.
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(':', first + 1);
  const std::string_view levels =
      text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  const std::size_t dash = levels.find('-');
  if (dash == std::string_view::npos) {
    // Without a dash the text is an ordinary level choice, and the range is that one level.
    const auto choice = parseLevelChoice(text);
    if (!choice) return std::nullopt;
    return AutoplayPlan{*choice, choice->level};
  }
  // "C:A-B[:V]" is "C:A[:V]" with a last level B >= A.
  std::string single(text.substr(0, first + 1));
  // "0:1-10:4" becomes "0:1:4" here, so parseLevelChoice checks chapter, first level and vehicle
  // by its own rules, and only the last level is parsed below.
  single += levels.substr(0, dash);
  if (second != std::string_view::npos) single += text.substr(second);
  const auto choice = parseLevelChoice(single);
  const std::string_view lastText = levels.substr(dash + 1);
  int last = 0;
  // from_chars stops at the first character that is not part of the number, so the end check is
  // what rejects "3x". The choice is tested first because the last comparison reads its level:
  // "0:5-3" fails there, while "0:5-5" passes.
  const auto [end, error] = std::from_chars(lastText.data(), lastText.data() + lastText.size(), last);
  if (!choice || lastText.empty() || lastText.size() > 2 || error != std::errc() ||
      end != lastText.data() + lastText.size() || last < choice->level) {
    return std::nullopt;
  }
  return AutoplayPlan{*choice, last};
}

MenuPilot::MenuPilot(Engine& engine, AutoplayPlan plan, std::ostream& out)
    : engine_(engine), plan_(plan), out_(out), presser_(engine, kPointerId), current_(plan.first.level) {}

bool MenuPilot::press(GameObject* button) {
  // Only an accepted press counts as progress. A refused one leaves the give-up clock running, so
  // a button that can never be pressed ends the run in time.
  if (swipeFrames_ > 0 || !presser_.press(button)) return false;
  progress();
  return true;
}

bool MenuPilot::pressable(const GameObject* button) const { return presser_.pressable(button); }

MenuPilot::~MenuPilot() = default;

void MenuPilot::onFrameEnd(Engine& /*engine*/) {
  if (finished_) return;
  switch (phase_) {
    case Phase::Menu:
    case Phase::Next: menuStep(); break;
    case Phase::Level: levelStep(); break;
    case Phase::Done: break;
  }
  // finished_ is tested again because the step above may just have ended the run. The level phase
  // is exempt, as a level may well last longer than the menus' limit and the level Autopilot has
  // its own.
  if (!finished_ && engine_.time().unscaledTime() - lastProgress_ > kGiveUpSeconds && phase_ != Phase::Level) {
    fail(phase_ == Phase::Menu && MainMenuScript::mms.get() == nullptr
             ? "the main menu never showed (is the consent question waiting? pass --consent yes or no)"
             : "a menu screen did not react");
  }
}

// Unscaled time keeps the clock running even when game time is paused or slowed.
void MenuPilot::progress() { lastProgress_ = engine_.time().unscaledTime(); }

// ---- the menus

void MenuPilot::menuStep() {
  // An advert's length must not count as a menu that fails to react, so the clock is reset on each
  // frame it shows.
  if (presser_.advertShowing()) {
    progress();
    return;
  }
  MainMenuScript* menu = MainMenuScript::mms.get();
  // These early returns do not call progress(), so a scene or loading screen that never gives way
  // ends in the give-up failure.
  if (engine_.activeScene().name() != kMenuScene || menu == nullptr || !menu->isStarted()) return;
  if (showing(menu->loading)) return;

  if (swipeFrames_ > 0) {
    // A swipe of the level list: the finger moves for a few frames, holds still, then lets go (no coasting).
    if (swipeFrames_ > kSwipeHoldFrames) {
      // Counting down from 60, frames 60 to 31 move the finger, 30 to 2 hold it still, and frame 1
      // lets go.
      presser_.pointer()->moveTo(presser_.pointer()->position() + glm::vec2(swipeStep_, 0.0f));
    } else if (swipeFrames_ == 1) {
      presser_.pointer()->release();
      progress();
    }
    --swipeFrames_;
    return;
  }

  // The daily window and the two dialogs are tested before the screens, so that a screen still
  // active beneath one of them does not get the press.
  if (const auto* daily = engine_.findObjectOfType<DailyRewardsInterface>();
      daily != nullptr && showing(daily->canvas)) {
    if (daily->buttonCloseWindow) press(&daily->buttonCloseWindow->gameObject());
    return;
  }
  if (showing(menu->ShowExitAd)) {
    press(child(menu->ShowExitAd, "Panel/Stay"));
    return;
  }
  if (showing(menu->notEnoughDialogue)) {
    press(child(menu->notEnoughDialogue, "Panel/OK"));
    return;
  }
  if (showing(menu->MainMenuScreen)) {
    press(menu->PlayButton.get());
    return;
  }
  if (showing(menu->ChappterSelection)) {
    press(child(menu->ChappterSelection, "Chapter " + std::to_string(plan_.first.chapter)));
    return;
  }
  if (showing(menu->LSSScreen)) {
    // A level counts as completed only once the list is back after Next. For "0:1-3", finishing
    // level 3 makes current_ 4, which ends the run with code 0; otherwise the next level is chosen
    // in this same frame.
    if (phase_ == Phase::Next) {
      phase_ = Phase::Menu;
      ++completed_;
      ++current_;
      if (current_ > plan_.lastLevel) {
        finished_ = true;
        phase_ = Phase::Done;
        engine_.requestQuit(0);
        return;
      }
    }
    chooseLevel();
    return;
  }
  if (showing(menu->VehicleScreen)) garageStep();
}

bool MenuPilot::chooseLevel() {
  MainMenuScript& menu = *MainMenuScript::mms;
  if (GameConstant::currentChapter != plan_.first.chapter) {
    // Back to the chapters: the list shows another chapter.
    return press(child(menu.LSSScreen, "LevelBack"));
  }
  const std::vector<GameObject*> buttons = menu.levelButtons(plan_.first.chapter);
  // Levels count from 1 and the buttons from 0, so this check also guards the index below.
  if (current_ < 1 || current_ > static_cast<int>(buttons.size())) {
    fail("chapter " + std::to_string(plan_.first.chapter) + " has no level " + std::to_string(current_));
    return false;
  }
  GameObject& card = *buttons[static_cast<std::size_t>(current_ - 1)];
  const Button* button = card.getComponent<Button>();
  if (button == nullptr) return false;
  if (!button->interactable()) {
    // Locked: the level-unlock video opens the next one (it plays to its end, then the list changes).
    return press(child(menu.LSSScreen, "Unlock Video"));
  }
  // False means a swipe has just begun, the list is still coasting or there is no pointer.
  // menuStep calls again on a later frame, when the card's place is measured afresh.
  if (!scrollIntoView(card)) return false;
  // The garage starts over for each level: the plan's vehicle is tried again even if an earlier
  // level had to fall back to another. A target of 0 means whichever vehicle the garage shows
  // first.
  openingVehicle_ = 0;
  targetVehicle_ = plan_.first.vehicle;
  vehicleSettled_ = false;
  note_.clear();
  return press(&card);
}

bool MenuPilot::scrollIntoView(GameObject& card) {
  const UiSystem* ui = engine_.services().get<UiSystem>();
  const ScrollRect* scroll = engine_.findObjectOfType<ScrollRect>();
  const auto* cardRect = card.getComponent<RectTransform>();
  const auto* view = scroll != nullptr ? scroll->gameObject().getComponent<RectTransform>() : nullptr;
  // With nothing to measure by, the card is taken as in view and pressed where it is.
  if (ui == nullptr || cardRect == nullptr || view == nullptr) return true;
  if (glm::length(scroll->velocity()) > 1.0f) return false;  // still coasting
  const Rect viewport = view->screenRect();
  const Rect box = cardRect->screenRect();
  // Only the left and right edges matter, as the swipe is horizontal.
  if (box.x >= viewport.x && box.x + box.width <= viewport.x + viewport.width) return true;
  // Swipe from the middle of the view by how far the card is off its centre, at most half a view at a time.
  const float offset = viewport.center().x - box.center().x;
  // In a view from 0 to 1000, a card centred at 1400 gives an offset of -900, limited to -450. The
  // finger then moves left 15 units a frame for 30 frames, staying inside the view; a card further
  // off takes several swipes.
  const float limit = 0.45f * viewport.width;
  const float distance = std::clamp(offset, -limit, limit);
  if (presser_.pointer() == nullptr) return false;
  presser_.pointer()->press(viewport.center());
  swipeStep_ = distance / static_cast<float>(kSwipeFrames - kSwipeHoldFrames);
  swipeFrames_ = kSwipeFrames;
  progress();
  return false;
}

// ---- the garage

bool MenuPilot::garageStep() {
  MainMenuScript& menu = *MainMenuScript::mms;
  // While the vehicles slide nothing is read or pressed, so each press of an arrow moves on from a
  // settled vehicle.
  if (menu.isSliding()) return false;
  const int shown = menu.shownVehicle();
  if (shown < 1) return false;
  // Remembered on the first settled frame, before any sliding, as the vehicle to return to if the
  // target cannot be had.
  if (openingVehicle_ == 0) {
    openingVehicle_ = shown;
    if (targetVehicle_ == 0) targetVehicle_ = shown;
  }
  if (shown != targetVehicle_) {
    // One press per call: from vehicle 2 to 5 the right button is pressed three times, with a
    // slide between.
    return press(shown < targetVehicle_ ? menu.rightButton.get() : menu.leftButton.get());
  }
  if (!vehicleSettled_) {
    Store& store = engine_.services().require<Store>();
    const bool owned = store.getInt(keys::busKey(shown), keys::kBusDefault) != 0;
    if (!owned) {
      const int balance = store.getInt(keys::kXp, keys::kXpDefault);
      const int price = menu.cost.at(static_cast<std::size_t>(shown - 1));
      // vehicleSettled_ stays false after pressing Buy, so ownership is read from the store again
      // on the next call, and Select follows only once the purchase is recorded there.
      if (balance >= price) return press(child(menu.lockedImg, "Buy"));
      note_ = "vehicle " + std::to_string(shown) + " costs " + std::to_string(price) + " and the balance is " +
              std::to_string(balance) + ": kept vehicle " + std::to_string(openingVehicle_);
      targetVehicle_ = openingVehicle_;
      // Marks the fallback as decided, so that on arriving back at the opening vehicle these
      // checks are skipped and it goes straight to Select.
      vehicleSettled_ = true;
      return false;
    }
    if (!showing(menu.SelectButton)) {
      // A level for buses only hides Select for the other vehicles.
      note_ = "level " + std::to_string(current_) + " admits only vehicles 1 to 3: kept vehicle " +
              std::to_string(openingVehicle_);
      targetVehicle_ = openingVehicle_;
      vehicleSettled_ = true;
      return false;
    }
    vehicleSettled_ = true;
  }
  if (!pressable(menu.SelectButton.get())) return false;
  // The level starts only after Select took the press; a refused press is tried again next frame.
  if (!press(menu.SelectButton.get())) return false;
  startLevel();
  return true;
}

// ---- the level and Next

void MenuPilot::startLevel() {
  if (!note_.empty()) log::info("autopilot: {}", note_);
  // The vehicle is passed as 0 instead of the plan's, because the garage may have settled on a
  // different one.
  level_ = std::make_unique<Autopilot>(engine_, LevelChoice{plan_.first.chapter, current_, 0}, out_);
  // Otherwise the level Autopilot would quit the engine when its level ends, before Next could be
  // pressed.
  level_->setEndsRun(false);
  level_->setStyle(plan_.style);
  level_->setOffers(plan_.offers);
  level_->setRamsCrashObjects(plan_.ramsCrashObjects);
  level_->setWadesIntoWater(plan_.wadesIntoWater);
  level_->setNote(note_);
  // Comes after any purchase in the garage, so the price of a vehicle is not part of the level's
  // change in balance.
  level_->prepare();
  phase_ = Phase::Level;
}

void MenuPilot::levelStep() {
  // Driven by hand from here, since level_ is created per level and is not added to the engine as
  // a system in this code.
  level_->onFrameEnd(engine_);
  if (!level_->finished()) return;
  progress();
  // A failed level ends the whole range with code 1; it is not retried.
  if (!level_->completed()) {
    finished_ = true;
    phase_ = Phase::Done;
    engine_.requestQuit(1);
    return;
  }
  const GameplayScript* level = GameplayScript::gsh.get();
  if (level == nullptr || presser_.advertShowing()) return;
  // The phase stays Level until the button accepts the press, so this is tried each frame while
  // the dialog comes up.
  if (press(child(level->dialogs.LevelCompleteDialog, "Card/Next Button"))) phase_ = Phase::Next;
}

// ---- the end

void MenuPilot::cutShort(const std::string& cause) {
  if (finished_) return;
  // A level still being played prints its own summary with its own figures; in other cases fail()
  // writes the line.
  if (phase_ == Phase::Level && level_ != nullptr && !level_->finished()) {
    finished_ = true;
    phase_ = Phase::Done;
    level_->cutShort(cause);
    engine_.requestQuit(1);
    return;
  }
  fail(cause);
}

void MenuPilot::fail(const std::string& cause) {
  finished_ = true;
  phase_ = Phase::Done;
  // The balance is read once and printed as both before and after, with zero game seconds, as this
  // line reports no driving.
  const int xp = engine_.services().require<Store>().getInt(keys::kXp, keys::kXpDefault);
  out_ << "{\"outcome\": \"failed\", \"cause\": \"" << cause << "\", \"chapter\": " << plan_.first.chapter
       << ", \"level\": " << current_
       << ", \"vehicle\": " << engine_.services().require<Store>().getInt(keys::kSelectedBus, keys::kSelectedBusDefault)
       << ", \"game_seconds\": 0.0, \"xp_before\": " << xp << ", \"xp_after\": " << xp << ", \"stars\": 0}"
       << std::endl;
  engine_.requestQuit(1);
}

}  // namespace bl::content
