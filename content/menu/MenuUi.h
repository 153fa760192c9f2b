#pragma once
// The main menu's widgets on top of the UI factory: placements by anchor, modal dialogs over a dimming scrim, round
// icon buttons with a caption, on/off toggles and the balance pill. Every function creates objects under a parent
// and returns what callers wire.

#include <string>

#include <glm/glm.hpp>

#include "content/ui/GameIcons.h"
#include "platform/ui/UiFactory.h"

namespace bl::content::menu {

using ui::Placement;

// An element of `size` whose pivot (the same fraction as the anchor) sits `offset` from the anchor point of its
// parent: anchor (0, 1) is the top-left corner, (0.5, 0.5) the centre, (1, 0) the bottom-right.
Placement anchored(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
inline Placement centred(glm::vec2 offset, glm::vec2 size) { return anchored({0.5f, 0.5f}, offset, size); }

struct Dialog {
  GameObject& root;   // full screen: the scrim, which also keeps taps from the screens under it
  GameObject& panel;  // the dialog's body; content goes here
};
// A dialog with a title at the top of its panel; inactive when `active` is false.
Dialog createDialog(Transform& parent, std::string name, glm::vec2 size, std::string title, bool active = false);

// A round button: a coloured disc with a white icon.
Button& roundButton(Transform& parent, std::string name, const Placement& placement, Icon icon,
                    const glm::vec4& colour = palette::kSecondary);
// A round button with a caption under it (the title screen's small buttons); returns the button.
Button& captionedButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Icon icon,
                        std::string caption, const glm::vec4& colour);
// The dialog's close button at the panel's top-right corner.
Button& closeButton(Transform& panel, std::string name = "Close");

// An on/off toggle: one button with two faces, "ON" (green) and "OFF" (grey), of which the caller shows one.
struct Toggle {
  Button& button;
  GameObject& on;
  GameObject& off;
};
Toggle createToggle(Transform& parent, std::string name, const Placement& placement);

// A plain text label.
Text& label(Transform& parent, std::string name, const Placement& placement, std::string text,
            int fontSize = palette::kBodySize, FontStyle style = FontStyle::Regular,
            const glm::vec4& colour = palette::kText, TextAnchor alignment = TextAnchor::MiddleCenter);

}  // namespace bl::content::menu
