#pragma once
// A stand-in main menu for builds without the menus: a scene "MainMenu" at build index 1 that says what it is.

#include "platform/core/Engine.h"

namespace bl::content {

// Registers the stand-in only when no scene is named "MainMenu" and none sits at build index 1; true if it did.
// Call after every other registration.
bool registerPlaceholderMainMenu(Engine& engine);

}  // namespace bl::content
