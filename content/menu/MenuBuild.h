#pragma once
// What the main menu's builders share while they fill the scene: the scene, the canvas, the controller and its
// sounds, the pictures, the intro relay, and the settings. Each screen's builder lives in its own file.

#include "content/menu/MainMenuScene.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuUi.h"
#include "content/menu/MenuWorld.h"
#include "platform/audio/AudioSource.h"

namespace bl {
class AudioSource;
class Button;
class ClipLibrary;
class MainMenuScript;
class NextAnim;
}  // namespace bl

namespace bl::content::menu {

struct MenuBuild {
  Scene& scene;
  Transform& canvas;
  MainMenuScript& script;
  NextAnim& relay;
  MenuArt& art;
  const ClipLibrary* clips;
  const MainMenuSceneSettings& settings;
  MenuWorld& world;
  AudioSource& click;
  // Title-screen buttons that other screens' builders wire.
  Button* dailyButton = nullptr;
  Button* aboutButton = nullptr;

  // A one-shot sound of the library on its own object under the controller.
  AudioSource& sound(std::string_view clip, float volume, const char* name);
};

// Plays the click as the menu's buttons do (only with sound effects on); for handlers that outlive the build.
void playClick(const Handle<AudioSource>& click);

void buildTitleScreen(MenuBuild& b);
void buildSettingsDialog(MenuBuild& b);
// The settings' steering, rear-view, keys and privacy entries under the dialog's panel from `top` down, and the
// rebinding screen (MenuControls.cpp).
void buildControlSettings(MenuBuild& b, Transform& panel, float top);
void buildSelectionScreens(MenuBuild& b);
void buildGarageScreen(MenuBuild& b);
void buildRateAndAbout(MenuBuild& b);
void buildDailyRewards(MenuBuild& b);
void buildExitPrompt(MenuBuild& b);
void buildLoadingOverlay(MenuBuild& b);

// Intro animations: the element pops in when "start" is set (or at once when it is first), and its clip's end runs
// `next` (a NextAnim operation), if any.
void addIntro(GameObject& element, bool first, std::function<void()> next = {});

}  // namespace bl::content::menu
