#pragma once
// GameTheme: the game's look for the widget kit: the palette's colours and sizes and the game's close icon. Scene
// builders and the start-up services give it to the UI system before they build (useGameTheme), so every widget
// of the game, and the advert overlay, is built in it.

#include "platform/ui/UiTheme.h"

namespace bl {
class Engine;
class SpriteLibrary;
class UiSystem;
}  // namespace bl

namespace bl::content {

UiTheme gameTheme(SpriteLibrary& sprites);
void useGameTheme(UiSystem& ui);
// The same for the engine's UI system; nothing without one.
void useGameTheme(Engine& engine);

}  // namespace bl::content
