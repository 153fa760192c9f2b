#include "content/gameplay/UiKit.h"

#include "level/BannerClearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace bl::content {

GameObject& UiKit::node(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size) {
  GameObject& object = scene_.createObject(name, &parent);
  auto& rect = object.addComponent<RectTransform>();
  rect.setAnchors(anchor.point, anchor.point);
  rect.setPivot(anchor.point);
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return object;
}

GameObject& UiKit::stretch(Transform& parent, const std::string& name) {
  GameObject& object = scene_.createObject(name, &parent);
  auto& rect = object.addComponent<RectTransform>();
  rect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.setSizeDelta({0.0f, 0.0f});
  rect.setAnchoredPosition({0.0f, 0.0f});
  return object;
}

Image& UiKit::panel(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                    glm::vec4 colour, int radius) {
  auto& image = node(parent, name, anchor, position, size).addComponent<Image>();
  image.setSprite(sprites_.roundedRect(radius));
  image.setType(ImageType::Sliced);
  image.setColour(colour);
  return image;
}

Text& UiKit::label(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                   const std::string& text, int fontSize, TextAnchor alignment, bool bold, glm::vec4 colour) {
  auto& label = node(parent, name, anchor, position, size).addComponent<Text>();
  label.setText(text);
  label.setFontSize(fontSize);
  label.setAlignment(alignment);
  label.setFontStyle(bold ? FontStyle::Bold : FontStyle::Regular);
  label.setColour(colour);
  return label;
}

Image& UiKit::icon(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, float size,
                   Icon iconKind, glm::vec4 colour) {
  auto& image = node(parent, name, anchor, position, {size, size}).addComponent<Image>();
  image.setSprite(gameIcon(sprites_, iconKind));
  image.setColour(colour);
  image.setRaycastTarget(false);
  return image;
}

Button& UiKit::button(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                      glm::vec4 colour, const std::string& text, std::function<void()> onClick, int fontSize) {
  Button& button = ui::createButton(parent, name, ui::Placement::anchored(anchor.point, position, size),
                                    {.label = text,
                                     .colour = colour,
                                     .labelColour = colours::kWhite,
                                     .fontSize = fontSize,
                                     .cornerRadius = 16,
                                     .style = ui::ButtonStyle::Rim});
  if (onClick) button.onClick.add(std::move(onClick));
  return button;
}

Button& UiKit::iconButton(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, float size,
                          glm::vec4 colour, Icon iconKind, std::function<void()> onClick) {
  Image& face = panel(parent, name, anchor, position, {size, size}, colour, static_cast<int>(size * 0.3f));
  icon(face.transform(), "Icon", Anchor::centre(), {0.0f, 0.0f}, size * 0.62f, iconKind);
  auto& button = face.gameObject().addComponent<Button>();
  if (onClick) button.onClick.add(std::move(onClick));
  return button;
}

Image& UiKit::gauge(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                    glm::vec4 colour) {
  Image& track = panel(parent, name, anchor, position, size, {0.0f, 0.0f, 0.0f, 0.55f}, 8);
  track.setRaycastTarget(false);
  Image& bar =
      panel(track.transform(), name + " Fill", Anchor::left(), {3.0f, 0.0f}, size - glm::vec2(6.0f), colour, 6);
  bar.setType(ImageType::Filled);
  bar.setFillMethod(FillMethod::Horizontal);
  bar.setFillOrigin(FillOrigin::Left);
  bar.setFillAmount(1.0f);
  bar.setRaycastTarget(false);
  return bar;
}

GameObject& UiKit::holdButton(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position,
                              glm::vec2 size, glm::vec4 colour, const std::string& text,
                              std::function<void(bool)> onHold) {
  Image& face = panel(parent, name, anchor, position, size, colour, 22);
  label(face.transform(), "Label", Anchor::centre(), {0.0f, 0.0f}, size, text, 22);
  auto& trigger = face.gameObject().addComponent<EventTrigger>();
  auto hold = std::make_shared<std::function<void(bool)>>(std::move(onHold));
  trigger.addEntry(EventTriggerType::PointerDown).add([hold](PointerEventData&) { (*hold)(true); });
  trigger.addEntry(EventTriggerType::PointerUp).add([hold](PointerEventData&) { (*hold)(false); });
  return face.gameObject();
}

GameObject& UiKit::dialog(Transform& parent, const std::string& name, const std::string& title, glm::vec2 size,
                          glm::vec4 titleColour, Transform** card) {
  GameObject& root = stretch(parent, name);
  auto& blocker = root.addComponent<Image>();
  blocker.setColour(colours::kDim);
  Image& body = panel(root.transform(), "Card", Anchor::centre(), {0.0f, 0.0f}, size, colours::kDialog, 26);
  body.gameObject().addComponent<BannerClearance>();
  Image& banner = panel(body.transform(), "Title Bar", Anchor::top(), {0.0f, 0.0f}, {size.x, 74.0f}, titleColour, 26);
  banner.setRaycastTarget(false);
  label(banner.transform(), "Title", Anchor::centre(), {0.0f, 0.0f}, {size.x - 40.0f, 64.0f}, title, 34);
  root.setActive(false);
  *card = &body.transform();
  return root;
}

}  // namespace bl::content
