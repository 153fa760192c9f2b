/*
 * Builds a working menu by hand and gives tests short ways to read its state. buildMiniMenu() runs
 * inside a scene builder, creates the objects, fills the script's fields with them and returns a
 * MiniMenu pointing at the script and its sounds. The scene owns all of these, so the pointers are
 * good only while that scene is loaded. Tests act through script and check through the readers,
 * which depend on the layout made here: ten buttons to a chapter, each with its lock as first
 * child.
 */
#pragma once
// A bare main menu for the controller's tests: every object MainMenuScript is wired to, two chapters of ten level
// buttons (each with its lock), a vehicle row and the statistics records, in the initial activation the shipped
// scene uses (title screen and header on; everything else off).

#include <array>

#include "menus/MainMenuScript.h"
#include "tests/menus/MenuFixture.h"
#include "vehicle/StatesHandler.h"

namespace bl::test {

// A default-constructed value holds null pointers, so the readers may be called only after
// buildMiniMenu() has filled it.
struct MiniMenu {
  // The nine entries match the nine statistics records made below. The first and the fourth are
  // zero.
  static constexpr std::array<int, 9> kCost{0, 3000, 5000, 0, 20000, 7000, 9000, 12000, 15000};

  MainMenuScript* script = nullptr;
  AudioSource* click = nullptr;
  AudioSource* music = nullptr;
  AudioSource* scroll = nullptr;

  // Level button i + 1 of a chapter.
  GameObject& levelButton(int chapter, int level) const { return *script->levelButtons(chapter).at(level - 1); }
  // A level counts as unlocked only when both signs agree: the button takes taps and its lock is
  // hidden. A half-opened button is reported as locked.
  bool levelUnlocked(int chapter, int level) const {
    GameObject& button = levelButton(chapter, level);
    // The lock is found by position, so a child added to the button ahead of it would break this
    // check.
    return button.getComponent<Button>()->interactable() && !button.transform().child(0).gameObject().activeSelf();
  }
  // This gives only the number of open levels. It does not tell whether they are the first ones in
  // the list.
  int unlockedButtons(int chapter) const {
    int count = 0;
    for (int level = 1; level <= 10; ++level) count += levelUnlocked(chapter, level) ? 1 : 0;
    return count;
  }
  float rowX() const { return script->buses->transform().localPosition().x; }
  // The object must carry an Image, which here holds for the level buttons and the two arrows but
  // not for plain screens.
  bool imageOn(const Handle<GameObject>& object) const { return object->getComponent<Image>()->enabled(); }
};

inline MiniMenu buildMiniMenu(MenuFixture& f, Scene& s) {
  MiniMenu menu;
  GameObject& root = f.object(s, "Menu");
  auto& script = root.addComponent<MainMenuScript>();
  menu.script = &script;

  // Makes a direct child of the menu's root with the given switch. The screens are siblings, so
  // turning one off does not hide another.
  auto screen = [&](const char* name, bool active) -> Handle<GameObject> {
    GameObject& o = f.object(s, name, &root);
    o.setActive(active);
    return o;
  };
  script.MainMenuScreen = screen("MainMenuScreen", true);
  script.menuLiveData = screen("menuLiveData", true);
  script.ChappterSelection = screen("ChappterSelection", false);
  script.LSSScreen = screen("LSSScreen", false);
  script.VehicleScreen = screen("VehicleScreen", false);
  script.vehiclestuff = screen("vehiclestuff", false);
  script.SettingDialogue = screen("SettingDialogue", false);
  script.soundOn = screen("soundOn", true);
  script.soundOff = screen("soundOff", false);
  script.musicOn = screen("musicOn", true);
  script.musicOff = screen("musicOff", false);
  for (const char* name : {"Low", "Medium", "High"}) script.qualitySettingTick.push_back(screen(name, false));
  // Index 1 is Medium, the one tick that is on before the script changes anything.
  script.qualitySettingTick[1]->setActive(true);
  script.ShowExitAd = screen("ShowExitAd", false);
  script.PlayButton = screen("PlayButton", true);
  script.SettingButton = screen("SettingButton", true);
  script.RateDialog = screen("RateDialog", false);
  script.loading = screen("loading", false);
  script.XPText = f.text(s, "XPText", &root);

  for (int chapter = 0; chapter < 2; ++chapter) {
    // The list hangs under LSSScreen, so it is visible only when both it and that screen are on.
    GameObject& list = f.object(s, "Chapter " + std::to_string(chapter), script.LSSScreen.get());
    list.setActive(false);
    GameObject& viewport = f.object(s, "Viewport", &list);
    GameObject& container = f.object(s, "Content", &viewport);
    // Only the first chapter's container is handed over, so the position set after this loop does
    // not touch chapter 1.
    if (chapter == 0) script.RectPos_Parent = container.getComponent<RectTransform>();
    for (int level = 1; level <= 10; ++level) {
      GameObject& button = f.object(s, "Level " + std::to_string(level), &container);
      button.addComponent<Image>();
      // Each level starts closed, with taps refused and the lock showing. Any level a test finds
      // open was therefore opened by the script.
      button.addComponent<Button>().setInteractable(false);
      f.object(s, "Lock", &button);
    }
    script.chapters.emplace_back(list);
  }
  script.RectPos_Parent->transform().setLocalPosition({-300.0f, -110.0f, 0.0f});

  script.buses = f.object(s, "buses", script.vehiclestuff.get());
  script.buses->transform().setLocalPosition({0.0f, 1.0f, 90.0f});
  script.cost.assign(MiniMenu::kCost.begin(), MiniMenu::kCost.end());
  // The records differ so that bars can tell vehicles apart: strength rises from 0.1 to 0.9 while
  // speed falls from 0.85 to 0.45. Handling is 0.5 throughout. The values stay between 0 and 1, as
  // a fill amount needs.
  for (int n = 1; n <= 9; ++n) {
    GameObject& record = s.createObject("States " + std::to_string(n));
    auto& stats = record.addComponent<StatesHandler>();
    stats.sterngth = 0.1f * static_cast<float>(n);
    stats.speed = 0.9f - 0.05f * static_cast<float>(n);
    stats.handling = 0.5f;
    stats.accelaration = 0.05f * static_cast<float>(n);
    script.states.emplace_back(record);
  }
  for (Handle<Image>* bar : {&script.Strength, &script.Speed, &script.Handling, &script.Acceleration}) {
    Image& image = f.image(s, "Bar", script.VehicleScreen.get());
    image.setType(ImageType::Filled);
    // Bars start empty, so any fill seen later was set by the script.
    image.setFillAmount(0.0f);
    *bar = image;
  }
  script.lockedImg = screen("lockedImg", false);
  script.SelectButton = screen("SelectButton", true);
  script.costText = f.text(s, "costText", &root);
  script.notEnoughDialogue = screen("notEnoughDialogue", false);
  script.recomendedText = screen("recomendedText", false);
  script.leftButton = screen("leftButton", true);
  script.leftButton->addComponent<Image>();
  script.rightButton = screen("rightButton", true);
  script.rightButton->addComponent<Image>();

  // Three separate sources share one clip, so that isPlaying() tells a test which of the sounds
  // was started.
  menu.click = &f.sound(s, "click");
  menu.music = &f.sound(s, "music");
  // The clip is short. Looping keeps the track playing however many frames a test runs.
  menu.music->loop = true;
  menu.scroll = &f.sound(s, "scroll");
  script.buttonClickSound = menu.click;
  script.MMSound = menu.music;
  script.scrollSound = menu.scroll;
  return menu;
}

}  // namespace bl::test
