#pragma once
// Labels of the main menu that follow the game's state, so that every screen says what it is showing: the garage's
// nameplate (the shown vehicle's name and place in the row), the level list's title (the chosen chapter) and a
// chapter card's progress (levels open). They only read; none changes the game. Main thread only.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {
class MainMenuScript;
class Text;
}  // namespace bl

namespace bl::content::menu {

// "4 / 9 · Coach" for the vehicle the garage shows; a hint before the first vehicle is shown.
class GarageNameplate : public Component {
 public:
  Handle<Text> label;
  Handle<MainMenuScript> menu;

  void onEnable() override;
  void onUpdate() override;

 private:
  void refresh();
  int shown_ = -1;
};

// The chosen chapter's title over the level list.
class ChapterTitle : public Component {
 public:
  Handle<Text> label;
  std::vector<std::string> titles;  // per chapter

  void onEnable() override;
  void onUpdate() override;

 private:
  void refresh();
  int shown_ = -1;
};

// "3 of 10 levels open" on a chapter card, read each time the card is shown.
class ChapterProgress : public Component {
 public:
  Handle<Text> label;
  int chapter = 0;
  int levels = 10;

  void onEnable() override;
};

}  // namespace bl::content::menu
