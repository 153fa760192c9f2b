#pragma once
// The first level's control chooser (ControlsChooser): a dialog over the level's other dialogs with a picture of each
// way to steer: "Card/Buttons", "Card/Wheel", "Card/Tilt" below the returned component's dialog.

#include "platform/core/Transform.h"

namespace bl {
class ControlsChooser;
class GameplayScript;
}  // namespace bl

namespace bl::content {

ControlsChooser& buildControlsChooser(Transform& canvas, GameplayScript& gameplay);

}  // namespace bl::content
