#pragma once
// The main menu's widgets: the platform kit's (UiFactory.h) dialogs, round and captioned buttons, close buttons and
// toggles with the game's icons, and the menu's own pop as a dialog opens. Every function creates objects under a
// parent and returns what callers wire.

#include <string>

#include <glm/glm.hpp>

#include "content/ui/GameIcons.h"
#include "platform/ui/UiFactory.h"

namespace bl::content::menu {

using ui::Dialog;
using ui::Placement;
using ui::Toggle;

inline Placement anchored(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  return Placement::anchored(anchor, offset, size);
}
inline Placement centred(glm::vec2 offset, glm::vec2 size) { return Placement::centred(offset, size); }

// A dialog with a title at the top of its panel, popping in at each opening; inactive when `active` is false.
Dialog createDialog(Transform& parent, std::string name, glm::vec2 size, std::string title, bool active = false);

// A round button: a coloured disc with a white icon.
Button& roundButton(Transform& parent, std::string name, const Placement& placement, Icon icon,
                    const glm::vec4& colour = palette::kSecondary);
// A round button with a caption under it (the title screen's small buttons); returns the button.
Button& captionedButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Icon icon,
                        std::string caption, const glm::vec4& colour);
// The dialog's close button at the panel's top-right corner.
inline Button& closeButton(Transform& panel, std::string name = "Close") {
  return ui::createCloseButton(panel, std::move(name));
}

// An on/off toggle, the kit's.
using ui::createToggle;

// A plain text label.
Text& label(Transform& parent, std::string name, const Placement& placement, std::string text,
            int fontSize = palette::kBodySize, FontStyle style = FontStyle::Regular,
            const glm::vec4& colour = palette::kText, TextAnchor alignment = TextAnchor::MiddleCenter);

}  // namespace bl::content::menu
