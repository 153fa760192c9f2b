/*
 * Supplies a plain scene with a title and a note where the main menu would be, so that build index
 * 1 leads somewhere. Registration checks first and gives way to a scene that is already there.
 */
#include "content/startup/PlaceholderMainMenu.h"

#include "platform/core/Log.h"
#include "platform/ui/Palette.h"
#include "platform/ui/UiFactory.h"

namespace bl::content {

namespace {

constexpr const char* kMainMenuName = "MainMenu";
constexpr int kMainMenuBuildIndex = 1;

Status buildPlaceholder(Scene& scene) {
  GameObject& canvas = ui::createCanvas(scene, "Canvas");
  ui::createImage(canvas.transform(), "Fill", ui::Placement::fill(), nullptr, {0.05f, 0.07f, 0.12f, 1.0f});
  ui::createText(
      canvas.transform(), "Title", {.position = {0, 60}, .size = {900, 80}},
      {.text = "Main menu", .fontSize = palette::kTitleSize, .style = FontStyle::Bold, .colour = palette::kPrimary});
  ui::createText(canvas.transform(), "Note", {.position = {0, -30}, .size = {900, 80}},
                 {.text = "A placeholder: this build has no menus yet.",
                  .fontSize = palette::kBodySize,
                  .colour = palette::kTextMuted});
  return {};
}

}  // namespace

bool registerPlaceholderMainMenu(Engine& engine) {
  SceneManager& scenes = engine.scenes();
  // Either clash is enough to step back. A scene of another name at index 1 makes nameOf return
  // that name, which is not empty, so nothing is registered and the result is false.
  if (scenes.isRegistered(kMainMenuName) || !scenes.nameOf(kMainMenuBuildIndex).empty()) return false;
  scenes.registerScene({kMainMenuName, kMainMenuBuildIndex, buildPlaceholder});
  log::info("no menus in this build: build index 1 is a placeholder \"MainMenu\"");
  return true;
}

}  // namespace bl::content
