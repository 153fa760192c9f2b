#include "content/menu/MenuUi.h"

#include "menus/TweenManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace bl::content::menu {

namespace {

SpriteLibrary& sprites(const Transform& t) { return t.gameObject().engine().services().require<UiSystem>().sprites(); }

}  // namespace

Placement anchored(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  return {.anchorMin = anchor, .anchorMax = anchor, .pivot = anchor, .position = offset, .size = size};
}

Dialog createDialog(Transform& parent, std::string name, glm::vec2 size, std::string title, bool active) {
  Image& scrim = ui::createImage(parent, std::move(name), Placement::fill(), nullptr, palette::kScrim);
  GameObject& root = scrim.gameObject();
  // Below the banner strip that adverts show across the top of the screen.
  ui::Panel panel = ui::createPanel(root.transform(), "Panel", centred({0, -40}, size));
  if (!title.empty()) {
    label(panel.root.transform(), "Title", anchored({0.5f, 1.0f}, {0, -22}, {size.x - 140, 60}), std::move(title),
          palette::kTitleSize, FontStyle::Bold);
  }
  // Each opening pops the panel in.
  auto& pop = panel.root.addComponent<TweenManager>();
  pop.isPosition = false;
  pop.isScale = true;
  pop.startScale = 0.9f;
  pop.endScale = 1.0f;
  pop.duration = 0.2f;
  root.setActive(active);
  return {root, panel.root};
}

Button& roundButton(Transform& parent, std::string name, const Placement& placement, Icon icon,
                    const glm::vec4& colour) {
  Image& disc = ui::createImage(parent, std::move(name), placement, sprites(parent).circle(), colour);
  Placement iconPlacement = Placement::fill(placement.size.x * 0.2f);
  createIcon(disc.transform(), "Icon", iconPlacement, icon, palette::kText);
  return disc.gameObject().addComponent<Button>();
}

Button& captionedButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Icon icon,
                        std::string caption, const glm::vec4& colour) {
  GameObject& holder = ui::createElement(parent, name + " Holder", anchored(anchor, offset, {140, 140}));
  Button& button =
      roundButton(holder.transform(), std::move(name), anchored({0.5f, 1.0f}, {0, 0}, {92, 92}), icon, colour);
  // On a dark pill: the street behind the menu is bright in places.
  ui::Panel pill = ui::createPanel(holder.transform(), "Caption", anchored({0.5f, 0.0f}, {0, 0}, {146, 40}),
                                   {.colour = palette::kPanel, .cornerRadius = 20, .shadow = false});
  pill.body.setRaycastTarget(false);
  label(pill.root.transform(), "Text", Placement::fill(), std::move(caption), 20, FontStyle::Bold);
  return button;
}

Button& closeButton(Transform& panel, std::string name) {
  return roundButton(panel, std::move(name), anchored({1.0f, 1.0f}, {18, 18}, {64, 64}), Icon::Close, palette::kDanger);
}

Toggle createToggle(Transform& parent, std::string name, const Placement& placement) {
  Image& track = ui::createImage(parent, std::move(name), placement,
                                 sprites(parent).roundedRect(palette::kCornerRadius), palette::kTrack);
  track.setType(ImageType::Sliced);
  auto face = [&](const char* faceName, const char* text, const glm::vec4& colour) -> GameObject& {
    Image& body = ui::createImage(track.transform(), faceName, Placement::fill(4.0f),
                                  sprites(parent).roundedRect(palette::kSmallCornerRadius), colour);
    body.setType(ImageType::Sliced);
    body.setRaycastTarget(false);
    label(body.transform(), "Label", Placement::fill(), text, palette::kBodySize, FontStyle::Bold,
          colour == palette::kSuccess ? palette::kTextDark : palette::kText);
    return body.gameObject();
  };
  GameObject& on = face("On", "ON", palette::kSuccess);
  GameObject& off = face("Off", "OFF", palette::kPanelRaised);
  return {track.gameObject().addComponent<Button>(), on, off};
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
