/*
 * Turns a screen name into a list of steps, then works through the list from the end of each
 * frame. forScreen() only builds closures: they look up the menu, its dialogs and its buttons when
 * they run, because a target may not exist yet when the tour is made. onFrameEnd() asks the
 * current step whether it is done and presses its target only if not. next_ is the sole record of
 * progress and never goes back.
 */
#include "content/autopilot/MenuTour.h"

#include <charconv>

#include "menus/DailyRewardsInterface.h"
#include "menus/MainMenuScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/VirtualPointer.h"

namespace bl::content {

namespace {

bool showing(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }
bool showing(const GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

// Null until the menu script exists and has started; the closures that test it then report no
// target and not done, so the tour waits.
MainMenuScript* menu() {
  MainMenuScript* m = MainMenuScript::mms.get();
  return m != nullptr && m->isStarted() ? m : nullptr;
}

// A missing root and a path that leads nowhere both give null, which press() refuses, so the step
// is simply tried again on a later frame.
GameObject* at(const Handle<GameObject>& root, std::string_view path) {
  Transform* found = root ? root->transform().find(path) : nullptr;
  return found != nullptr ? &found->gameObject() : nullptr;
}

DailyRewardsInterface* daily(Engine& engine) { return engine.findObjectOfType<DailyRewardsInterface>(true); }

// "a:b:c" -> numbers after the name; empty fields keep the defaults.
std::vector<int> numbers(std::string_view text, std::vector<int> defaults) {
  std::size_t field = 0;
  // Fields beyond the number of defaults are ignored. "3::5" with defaults {0, 1, 0} gives {3, 1,
  // 5}: from_chars fails on the empty middle part, and its default stays.
  while (!text.empty() && field < defaults.size()) {
    const std::size_t colon = text.find(':');
    const std::string_view part = text.substr(0, colon);
    int value = 0;
    if (std::from_chars(part.data(), part.data() + part.size(), value).ec == std::errc()) defaults[field] = value;
    ++field;
    text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  }
  return defaults;
}

}  // namespace

std::unique_ptr<MenuTour> MenuTour::forScreen(Engine& engine, std::string_view screen) {
  // Splits at the first colon only: "garage:2:3:1" gives the name "garage" and leaves "2:3:1" for
  // numbers().
  const std::size_t colon = screen.find(':');
  const std::string_view name = screen.substr(0, colon);
  const std::string_view rest = colon == std::string_view::npos ? std::string_view() : screen.substr(colon + 1);
  std::unique_ptr<MenuTour> tour(new MenuTour(engine));
  auto& steps = tour->steps_;
  // The closures outlive this call, so they copy this pointer; the engine must live as long as the
  // tour.
  Engine* e = &engine;

  // Done as soon as the daily window exists and its canvas is hidden, so if the window is not up
  // the step passes without a press.
  const Step closeDaily{[e] { return daily(*e) ? &daily(*e)->buttonCloseWindow->gameObject() : nullptr; },
                        [e] { return daily(*e) != nullptr && !showing(daily(*e)->canvas); }};
  const Step openDaily{[] { return menu() ? at(menu()->MainMenuScreen, "DailyButton Holder/DailyButton") : nullptr; },
                       [e] { return daily(*e) != nullptr && showing(daily(*e)->canvas); }};
  const Step play{[] { return menu() ? menu()->PlayButton.get() : nullptr; },
                  [] { return menu() && showing(menu()->ChappterSelection); }};
  const auto pressFor = [](std::function<GameObject*()> target, std::function<bool()> done) {
    return Step{std::move(target), std::move(done)};
  };

  if (name == "title") {
    steps = {closeDaily};
  } else if (name == "daily") {
    steps = {openDaily};
  } else if (name == "reward") {
    steps = {openDaily, pressFor([e] { return &daily(*e)->buttonClaim->gameObject(); },
                                 [e] { return showing(daily(*e)->panelReward); })};
  } else if (name == "settings" || name == "keys") {
    steps = {
        closeDaily,
        pressFor([] { return menu() ? at(menu()->MainMenuScreen, "SettingButton Holder/SettingButton") : nullptr; },
                 [] { return menu() && showing(menu()->SettingDialogue); })};
    if (name == "keys") {
      steps.push_back(pressFor([] { return menu() ? at(menu()->SettingDialogue, "Panel/Keys Button") : nullptr; },
                               [e] { return showing(e->find("Rebind Dialog")); }));
    }
  } else if (name == "rate") {
    steps = {closeDaily, pressFor([] { return menu() ? at(menu()->MainMenuScreen, "rate/RateUs") : nullptr; },
                                  [] { return menu() && showing(menu()->RateDialog); })};
  } else if (name == "about" || name == "stars") {
    steps = {closeDaily,
             pressFor([] { return menu() ? at(menu()->MainMenuScreen, "AboutButton Holder/AboutButton") : nullptr; },
                      [e] { return showing(e->find("aboutUsDialogue")); })};
    // The two extra steps carry on from the open about dialog. The Rate button appearing is the
    // proof that the fourth star was taken; the tour ends there without pressing it.
    if (name == "stars") {
      steps.push_back(pressFor([e] { return at(e->find("aboutUsDialogue"), "Panel/Rate With Stars"); },
                               [e] { return showing(e->find("Star Rating")); }));
      steps.push_back(pressFor([e] { return at(e->find("Star Rating"), "Panel/Star 4"); },
                               [e] { return showing(at(e->find("Star Rating"), "Panel/Rate")); }));
    }
  } else if (name == "browse") {
    steps = {closeDaily, pressFor([] { return menu() ? at(menu()->MainMenuScreen, "carselection") : nullptr; },
                                  [] { return menu() && showing(menu()->VehicleScreen); })};
  } else if (name == "exit") {
    // A null target makes an empty std::function, which onFrameEnd() answers with the back key
    // instead of a pointer press.
    steps = {closeDaily, pressFor(nullptr, [] { return menu() && showing(menu()->ShowExitAd); })};
  } else if (name == "chapters" || name == "levels" || name == "garage" || name == "notenough") {
    // Level 1 by default: it is the one level a new player has unlocked.
    const std::vector<int> n = numbers(rest, {0, 1, name == "notenough" ? 9 : 0});
    const int chapter = n[0];
    const int level = n[1];
    const int vehicle = n[2];
    steps = {closeDaily, play};
    if (name != "chapters") {
      steps.push_back(pressFor(
          [chapter] { return menu() ? at(menu()->ChappterSelection, "Chapter " + std::to_string(chapter)) : nullptr; },
          [] { return menu() && showing(menu()->LSSScreen); }));
    }
    if (name == "garage" || name == "notenough") {
      steps.push_back(pressFor(
          [chapter, level]() -> GameObject* {
            if (!menu()) return nullptr;
            // Levels count from 1 and the buttons from 0, so level 3 is buttons[2]. A number
            // outside the chapter's range gives null, and the tour stays on the level screen.
            const auto buttons = menu()->levelButtons(chapter);
            return level >= 1 && level <= static_cast<int>(buttons.size())
                       ? buttons[static_cast<std::size_t>(level - 1)]
                       : nullptr;
          },
          [] { return menu() && showing(menu()->VehicleScreen); }));
      // Vehicle 0, the default for "garage", adds no sliding step and keeps whichever vehicle is
      // shown first.
      if (vehicle >= 1) {
        steps.push_back(pressFor(
            [vehicle]() -> GameObject* {
              // No target during a slide, so shownVehicle() is compared only at rest. With vehicle
              // 4 wanted, 2 shown picks the right arrow and 6 the left one; the step repeats until
              // they match.
              if (!menu() || menu()->isSliding()) return nullptr;
              return menu()->shownVehicle() < vehicle ? menu()->rightButton.get() : menu()->leftButton.get();
            },
            [vehicle] { return menu() && !menu()->isSliding() && menu()->shownVehicle() == vehicle; }));
      }
      if (name == "notenough") {
        steps.push_back(pressFor([] { return menu() ? at(menu()->lockedImg, "Buy") : nullptr; },
                                 [] { return menu() && showing(menu()->notEnoughDialogue); }));
      }
    }
  } else {
    return nullptr;
  }
  return tour;
}

void MenuTour::onFrameEnd(Engine& /*engine*/) {
  // The advert check comes last because it may itself press a close button: it must not run before
  // the menu does or after the tour has arrived.
  if (arrived() || menu() == nullptr || presser_.advertShowing()) return;
  const Step& step = steps_[next_];
  // Tested before pressing, so a step that is already satisfied costs one frame and no press, and
  // a button is not pressed again once its screen shows.
  if (step.done()) {
    ++next_;
    return;
  }
  if (!step.target) {
    // The back key, at most once a second.
    const double now = engine_.time().unscaledTime();
    // Unscaled time keeps this going even if the game's time scale is zero; the initial -1 lets
    // the first press through at once.
    if (lastBack_ < 0.0 || now - lastBack_ > 1.0) {
      if (InputSystem* input = engine_.services().get<InputSystem>()) input->virtualInput().press(Action::Back);
      lastBack_ = now;
    }
    return;
  }
  // The result can be ignored: a refused press, or one that had no effect, is tried again on later
  // frames until done() holds.
  presser_.press(step.target());
}

}  // namespace bl::content
