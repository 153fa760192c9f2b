/*
 * Builds the main menu's widgets by passing each request on to the shared UI kit and adding what
 * the menu needs: a scale pop on dialogs, icons looked up through gameIcon, and wrapped text on
 * labels.
 */
#include "content/menu/MenuUi.h"

#include "menus/TweenManager.h"

namespace bl::content::menu {

Dialog createDialog(Transform& parent, std::string name, glm::vec2 size, std::string title, bool active) {
  // Built active whatever the caller asked for; the requested state is applied to the root only
  // after the pop is attached and set up.
  Dialog dialog = ui::createDialog(parent, std::move(name), {.size = size, .title = std::move(title), .active = true});
  // Each opening pops the panel in.
  auto& pop = dialog.panel.addComponent<TweenManager>();
  // Only the scale is tweened, from 0.9 to full size, so the panel's placement stays as the kit
  // laid it out.
  pop.isPosition = false;
  pop.isScale = true;
  pop.startScale = 0.9f;
  pop.endScale = 1.0f;
  pop.duration = 0.2f;
  dialog.root.setActive(active);
  return dialog;
}

Button& roundButton(Transform& parent, std::string name, const Placement& placement, Icon icon,
                    const glm::vec4& colour) {
  return ui::createRoundButton(parent, std::move(name), placement, gameIcon(parent, icon), colour);
}

Button& captionedButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Icon icon,
                        std::string caption, const glm::vec4& colour) {
  return ui::createCaptionedButton(parent, std::move(name), anchor, offset, gameIcon(parent, icon), std::move(caption),
                                   colour);
}

Text& label(Transform& parent, std::string name, const Placement& placement, std::string text, int fontSize,
            FontStyle style, const glm::vec4& colour, TextAnchor alignment) {
  return ui::createText(parent, std::move(name), placement,
                        {.text = std::move(text),
                         .fontSize = fontSize,
                         .style = style,
                         .colour = colour,
                         .alignment = alignment,
                         .wrap = true});
}

}  // namespace bl::content::menu
