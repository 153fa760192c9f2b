/*
 * Turns the builders' short argument lists into calls of the widget factories. Where a widget
 * takes an anchor, a position and a size, at() packs the three into one ui::Placement, and the
 * factory creates the widget under the given parent. The styling callers can't choose, such as the
 * rim style of the text buttons, is fixed here, while colours, texts and callbacks pass through.
 * Nothing is remembered between calls, so the calls may come in any order as long as the parent
 * exists.
 */
#include "content/gameplay/UiKit.h"

#include "level/BannerClearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace bl::content {

namespace {

// The anchor's single point is passed on as it is, so an offset of {0, 0} with Anchor::topRight()
// puts the widget flush in the parent's top right corner.
ui::Placement at(Anchor anchor, glm::vec2 position, glm::vec2 size) {
  return ui::Placement::anchored(anchor.point, position, size);
}

}  // namespace

GameObject& UiKit::node(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size) {
  return ui::createElement(parent, name, at(anchor, position, size));
}

GameObject& UiKit::stretch(Transform& parent, const std::string& name) {
  return ui::createElement(parent, name, ui::Placement::fill());
}

Image& UiKit::panel(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                    glm::vec4 colour, int radius) {
  return ui::createFlatPanel(parent, name, at(anchor, position, size), {.colour = colour, .cornerRadius = radius});
}

Text& UiKit::label(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                   const std::string& text, int fontSize, TextAnchor alignment, bool bold, glm::vec4 colour) {
  return ui::createText(parent, name, at(anchor, position, size),
                        {.text = text,
                         .fontSize = fontSize,
                         .style = bold ? FontStyle::Bold : FontStyle::Regular,
                         .colour = colour,
                         .alignment = alignment});
}

// Icons are square: the one size serves as width and height, so 48 gives a 48 x 48 placement.
Image& UiKit::icon(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, float size,
                   Icon iconKind, glm::vec4 colour) {
  return createIcon(parent, name, at(anchor, position, {size, size}), iconKind, colour);
}

// The label's colour isn't a parameter; it is looked up in the theme through the parent, so it
// follows the theme while the button's own colour is the caller's.
Button& UiKit::button(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                      glm::vec4 colour, const std::string& text, std::function<void()> onClick, int fontSize) {
  Button& button = ui::createButton(parent, name, at(anchor, position, size),
                                    {.label = text,
                                     .colour = colour,
                                     .labelColour = ui::theme(parent).hud.text,
                                     .fontSize = fontSize,
                                     .cornerRadius = 16,
                                     .style = ui::ButtonStyle::Rim});
  // An empty callback is left out, since calling an empty std::function throws; such a button is
  // still created and the caller can add a listener to the returned reference.
  if (onClick) button.onClick.add(std::move(onClick));
  return button;
}

Button& UiKit::iconButton(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, float size,
                          glm::vec4 colour, Icon iconKind, std::function<void()> onClick) {
  Button& button = ui::createIconButton(parent, name, at(anchor, position, {size, size}), gameIcon(parent, iconKind),
                                        {.colour = colour});
  if (onClick) button.onClick.add(std::move(onClick));
  return button;
}

Image& UiKit::gauge(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                    glm::vec4 colour) {
  return ui::createGauge(parent, name, at(anchor, position, size), {.fill = colour, .style = ui::GaugeStyle::Hud});
}

GameObject& UiKit::holdButton(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position,
                              glm::vec2 size, glm::vec4 colour, const std::string& text,
                              std::function<void(bool)> onHold) {
  return ui::createHoldButton(parent, name, at(anchor, position, size), {.label = text, .colour = colour},
                              std::move(onHold));
}

// The caller fills the dialog through *card and shows or hides it through the returned root. card
// is written without a test, so it must point to a real variable.
GameObject& UiKit::dialog(Transform& parent, const std::string& name, const std::string& title, glm::vec2 size,
                          glm::vec4 titleColour, Transform** card) {
  ui::Dialog dialog =
      ui::createDialog(parent, name, {.size = size, .title = title, .offset = {0, 0}, .titleBar = titleColour});
  // The clearance goes on the card, not on the root that holds the blocker.
  dialog.panel.addComponent<BannerClearance>();
  *card = &dialog.panel.transform();
  return dialog.root;
}

}  // namespace bl::content
