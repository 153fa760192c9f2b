/*
 * Builds ready-made UI elements out of a placement, settings and the theme. The functions stack:
 * createElement makes a placed object under its parent, createImage and createText put a graphic
 * on it, roundedImage adds a sliced sprite, and the panels, buttons, gauges and dialogs are put
 * together from these. Optional settings left unset fall back to the theme, which is reached
 * through the parent's engine, so the UiSystem service must exist first. Decorative images give up
 * raycasts so that the pointer reaches the graphic meant to receive it. Child names matter,
 * because buttonLabel finds a label by its path.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bl::ui {

namespace {

UiSystem& uiSystem(const Transform& t) { return t.gameObject().engine().services().require<UiSystem>(); }
SpriteLibrary& sprites(const Transform& t) { return uiSystem(t).sprites(); }

void place(RectTransform& rect, const Placement& p) {
  rect.setAnchors(p.anchorMin, p.anchorMax);
  rect.setPivot(p.pivot);
  rect.setSizeDelta(p.size);
  rect.setAnchoredPosition(p.position);
}

// The sprite depends on the radius alone and is white, so the colour comes from the image's tint.
// Sliced keeps the corners at their size whatever the placement; a caller that needs another type
// sets it afterwards, as createGauge does.
Image& roundedImage(Transform& parent, std::string name, const Placement& placement, const glm::vec4& colour,
                    int radius) {
  Image& image = createImage(parent, std::move(name), placement, sprites(parent).roundedRect(radius), colour);
  image.setType(ImageType::Sliced);
  return image;
}

}  // namespace

const UiTheme& theme(const Transform& t) { return uiSystem(t).theme(); }

GameObject& createCanvas(Scene& scene, std::string name, const CanvasSettings& settings) {
  GameObject& object = scene.createObject(std::move(name));
  object.addComponent<RectTransform>();
  auto& canvas = object.addComponent<Canvas>();
  canvas.setReferenceResolution(settings.referenceResolution);
  canvas.setMatchWidthOrHeight(settings.matchWidthOrHeight);
  canvas.setSortOrder(settings.sortOrder);
  return object;
}

GameObject& createElement(Transform& parent, std::string name, const Placement& placement) {
  GameObject& object = parent.gameObject().scene().createObject(std::move(name), &parent);
  place(object.addComponent<RectTransform>(), placement);
  return object;
}

// The root carries no graphic of its own: shadow and body are its children, and further content
// belongs under the root too, created after them. The body is returned so that callers can
// recolour it or turn off its raycasts.
Panel createPanel(Transform& parent, std::string name, const Placement& placement, const PanelSettings& settings) {
  const UiTheme& look = theme(parent);
  const int radius = settings.cornerRadius.value_or(look.cornerRadius);
  GameObject& root = createElement(parent, std::move(name), placement);
  if (settings.shadow) {
    // The negative margin makes the shadow reach 14 units past the root on each side. Moved down
    // by 8, it shows 22 units below the panel and 6 above.
    Placement shadow = Placement::fill(-14.0f);
    shadow.position = {0.0f, -8.0f};
    Image& image = createImage(root.transform(), "Shadow", shadow, sprites(parent).shadow(radius, 16), look.shadow);
    image.setType(ImageType::Sliced);
    image.setRaycastTarget(false);
  }
  Image& body = roundedImage(root.transform(), "Body", Placement::fill(), settings.colour.value_or(look.panel), radius);
  return {root, body};
}

Text& createText(Transform& parent, std::string name, const Placement& placement, TextSettings settings) {
  GameObject& object = createElement(parent, std::move(name), placement);
  const UiTheme& look = theme(parent);
  auto& text = object.addComponent<Text>();
  text.setText(settings.text);
  text.setFontSize(settings.fontSize.value_or(look.bodySize));
  text.setFontStyle(settings.style);
  text.setColour(settings.colour.value_or(look.text));
  text.setAlignment(settings.alignment);
  text.setWrap(settings.wrap);
  return text;
}

// The sprite may be null: createDialog passes none for its scrims, which are plain colour.
Image& createImage(Transform& parent, std::string name, const Placement& placement,
                   std::shared_ptr<const Sprite> sprite, const glm::vec4& colour) {
  GameObject& object = createElement(parent, std::move(name), placement);
  auto& image = object.addComponent<Image>();
  image.setSprite(std::move(sprite));
  image.setColour(colour);
  return image;
}

Image& createIcon(Transform& parent, std::string name, const Placement& placement, std::shared_ptr<const Sprite> icon,
                  const std::optional<glm::vec4>& colour) {
  Image& image = createImage(parent, std::move(name), placement, std::move(icon), colour.value_or(theme(parent).text));
  image.setPreserveAspect(true);
  // Icons usually sit on a button's face, where a raycast target would take the pointer from the
  // button.
  image.setRaycastTarget(false);
  return image;
}

// There are two builds. A rim button is a single face with a bar along its bottom and a label; it
// shows no icon. The other style stacks a face on a shaded edge and puts the icon and label on the
// face. In both, the Button goes on the outermost image, which carries the given name.
Button& createButton(Transform& parent, std::string name, const Placement& placement, ButtonSettings settings) {
  const UiTheme& look = theme(parent);
  const glm::vec4 colour = settings.colour.value_or(look.primary);
  const glm::vec4 labelColour = settings.labelColour.value_or(look.textDark);
  const int fontSize = settings.fontSize.value_or(look.bodySize);
  const int radius = settings.cornerRadius.value_or(look.cornerRadius);
  if (settings.style == ButtonStyle::Rim) {
    Image& face = roundedImage(parent, std::move(name), placement, colour, radius);
    // Alpha is set to 1, so the rim stays opaque even when the button's colour is translucent.
    const glm::vec4 rimColour{glm::vec3(shade(colour, 0.62f)), 1.0f};
    // The rim's width and the label's box come from placement.size, so this style needs a
    // placement with a real size. With stretched anchors, size is only a difference from the
    // parent's.
    Image& rim = roundedImage(face.transform(), "Rim",
                              Placement::anchored({0.5f, 0.0f}, {0.0f, -4.0f}, {placement.size.x, 8.0f}), rimColour, 6);
    rim.setRaycastTarget(false);
    createText(
        face.transform(), "Label", Placement::centred({0.0f, 0.0f}, placement.size - glm::vec2(12.0f, 4.0f)),
        {.text = std::move(settings.label), .fontSize = fontSize, .style = FontStyle::Bold, .colour = labelColour});
    return face.gameObject().addComponent<Button>();
  }
  Image& edge = roundedImage(parent, std::move(name), placement, shade(colour), radius);
  GameObject& object = edge.gameObject();
  Placement facePlacement = Placement::fill();
  // Shortening the face by the edge height and raising it by half of that keeps the tops level.
  // With an edge of 8, the face is 8 shorter and 4 higher, so 8 units of the edge show below it.
  facePlacement.position = {0.0f, 0.5f * look.buttonEdge};
  facePlacement.size = {0.0f, -look.buttonEdge};
  Image& face = roundedImage(object.transform(), "Face", facePlacement, colour, radius);
  // The Button is on the edge's object, so the edge, not the face, has to receive the pointer.
  face.setRaycastTarget(false);

  // Taken now because the label's string is moved into createText further down.
  const bool hasLabel = !settings.label.empty();
  const float iconSize = static_cast<float>(fontSize) * 1.3f;
  if (settings.icon) {
    Placement iconPlacement{.position = {0, 0}, .size = glm::vec2(iconSize)};
    // With a label, the icon is pinned to the left end of the face; alone, it keeps the
    // placement's default anchors.
    if (hasLabel) {
      iconPlacement.anchorMin = iconPlacement.anchorMax = {0.0f, 0.5f};
      iconPlacement.pivot = {0.0f, 0.5f};
      iconPlacement.position = {0.6f * iconSize, 0.0f};
    }
    // The icon is copied rather than moved, since the label code below tests settings.icon again.
    createIcon(face.transform(), "Icon", iconPlacement, settings.icon, labelColour);
  }
  if (hasLabel) {
    Placement labelPlacement = Placement::fill(8.0f);
    if (settings.icon) {
      // The label gives up the icon's space on the left only: narrowing by 1.6 icon sizes and
      // shifting right by half of that leaves its right end in place. At font size 20 the icon is
      // 26 wide and spans 15.6 to 41.6; the label loses 41.6 and shifts by 20.8, so it starts its
      // margin of 8 past the icon.
      labelPlacement.size.x -= 1.6f * iconSize;
      labelPlacement.position.x = 0.8f * iconSize;
    }
    createText(face.transform(), "Label", labelPlacement,
               {.text = std::move(settings.label),
                .fontSize = fontSize,
                .style = FontStyle::Bold,
                .colour = labelColour,
                .alignment = TextAnchor::MiddleCenter,
                .wrap = false});
  }
  auto& button = object.addComponent<Button>();
  // The Button would otherwise sit beside the edge image only; this names the face as the graphic
  // it works on.
  button.setTargetGraphic(&face);
  return button;
}

// Relies on the names given in createButton, so renaming "Face" or "Label" there must be matched
// here. Returns null for a button without a label, such as one with only an icon.
Text* buttonLabel(const Button& button) {
  Transform* label = button.transform().find("Face/Label");
  if (label == nullptr) label = button.transform().find("Label");  // a rim button's
  return label != nullptr ? label->gameObject().getComponent<Text>() : nullptr;
}

// Returns the fill, not the track, because the fill amount is what changes later. The track is the
// fill's parent and carries the given name, so moving or hiding the whole gauge goes through that
// parent.
Image& createGauge(Transform& parent, std::string name, const Placement& placement, const GaugeSettings& settings) {
  const UiTheme& look = theme(parent);
  const bool hud = settings.style == GaugeStyle::Hud;
  const int radius = settings.cornerRadius.value_or(hud ? look.hud.gaugeRadius : look.smallCornerRadius);
  const glm::vec4 trackColour = settings.track.value_or(hud ? look.hud.track : look.track);
  Image& track = roundedImage(parent, std::move(name), placement, trackColour, radius);
  track.setRaycastTarget(false);
  // In the Hud style a corner radius from the settings shapes the track only, and the fill keeps
  // the theme's own radius. Otherwise both share one radius.
  Image& fill = roundedImage(track.transform(), "Fill", Placement::fill(hud ? look.hud.gaugeInset : 3.0f),
                             settings.fill.value_or(look.success), hud ? look.hud.gaugeFillRadius : radius);
  // Replaces the Sliced type set by roundedImage; the method, origin and amount below describe a
  // filled image.
  fill.setType(ImageType::Filled);
  fill.setFillMethod(settings.method);
  fill.setFillOrigin(settings.origin);
  fill.setFillAmount(settings.amount);
  fill.setRaycastTarget(false);
  return fill;
}

// The scrim fills the parent, carries the given name and is the dialog's root, so switching it on
// or off takes the card or panel along. Unlike the decorative images, it is left able to receive
// the pointer. The second part returned is the card or panel, where the dialog's content goes.
Dialog createDialog(Transform& parent, std::string name, const DialogSettings& settings) {
  const UiTheme& look = theme(parent);
  // The optional is both switch and value: when set, it holds the title bar's colour and selects
  // the card in the HUD look.
  if (settings.titleBar) {
    const UiHudTheme& hud = look.hud;
    Image& scrim = createImage(parent, std::move(name), Placement::fill(), nullptr, hud.scrim);
    Image& card = roundedImage(scrim.transform(), "Card", Placement::centred(settings.offset, settings.size),
                               hud.dialog, hud.dialogRadius);
    Image& bar = roundedImage(card.transform(), "Title Bar",
                              Placement::anchored({0.5f, 1.0f}, {0, 0}, {settings.size.x, hud.titleBarHeight}),
                              *settings.titleBar, hud.dialogRadius);
    bar.setRaycastTarget(false);
    createText(bar.transform(), "Title",
               Placement::centred({0, 0}, {settings.size.x - 40.0f, hud.titleBarHeight - 10.0f}),
               {.text = settings.title, .fontSize = hud.titleBarSize, .style = FontStyle::Bold, .colour = hud.text});
    scrim.gameObject().setActive(settings.active);
    return {scrim.gameObject(), card.gameObject()};
  }
  Image& scrim = createImage(parent, std::move(name), Placement::fill(), nullptr, look.scrim);
  GameObject& root = scrim.gameObject();
  Panel panel = createPanel(root.transform(), "Panel", Placement::centred(settings.offset, settings.size));
  // An empty title creates no text object here, while the title bar version creates one
  // regardless.
  if (!settings.title.empty()) {
    createText(panel.root.transform(), "Title",
               Placement::anchored({0.5f, 1.0f}, {0, -22}, {settings.size.x - 140, 60}),
               {.text = settings.title, .fontSize = look.titleSize, .style = FontStyle::Bold});
  }
  // Done last, once the children exist, so that the whole dialog starts in the requested state.
  root.setActive(settings.active);
  return {root, panel.root};
}

// A single image with no shadow and no separate root: children go directly under the returned
// image, and a Button or EventTrigger can be added to its object.
Image& createFlatPanel(Transform& parent, std::string name, const Placement& placement,
                       const FlatPanelSettings& settings) {
  return roundedImage(parent, std::move(name), placement, settings.colour.value_or(theme(parent).hud.panel),
                      settings.cornerRadius);
}

Button& createIconButton(Transform& parent, std::string name, const Placement& placement,
                         std::shared_ptr<const Sprite> icon, const IconButtonSettings& settings) {
  const UiHudTheme& hud = theme(parent).hud;
  const float width = placement.size.x;
  Image& face = createFlatPanel(
      parent, std::move(name), placement,
      {.colour = settings.colour.value_or(hud.panel), .cornerRadius = static_cast<int>(width * settings.cornerScale)});
  createIcon(face.transform(), "Icon", Placement::centred({0, 0}, glm::vec2(width * settings.iconScale)),
             std::move(icon), settings.iconColour.value_or(hud.text));
  return face.gameObject().addComponent<Button>();
}

// Reports press and release through one callback, true on pointer down and false on pointer up,
// using an EventTrigger instead of a Button. The callback must not be empty, since calling an
// empty std::function throws, and whatever it refers to must still exist when those events arrive.
GameObject& createHoldButton(Transform& parent, std::string name, const Placement& placement,
                             HoldButtonSettings settings, std::function<void(bool)> onHold) {
  const UiHudTheme& hud = theme(parent).hud;
  Image& face = createFlatPanel(
      parent, std::move(name), placement,
      {.colour = settings.colour.value_or(hud.panel), .cornerRadius = settings.cornerRadius.value_or(hud.holdRadius)});
  createText(face.transform(), "Label", Placement::centred({0, 0}, placement.size),
             {.text = std::move(settings.label),
              .fontSize = settings.fontSize.value_or(hud.holdLabelSize),
              .style = FontStyle::Bold,
              .colour = settings.labelColour.value_or(hud.text)});
  auto& trigger = face.gameObject().addComponent<EventTrigger>();
  // The two entries share the one function.
  auto hold = std::make_shared<std::function<void(bool)>>(std::move(onHold));
  trigger.addEntry(EventTriggerType::PointerDown).add([hold](PointerEventData&) { (*hold)(true); });
  trigger.addEntry(EventTriggerType::PointerUp).add([hold](PointerEventData&) { (*hold)(false); });
  return face.gameObject();
}

Button& createRoundButton(Transform& parent, std::string name, const Placement& placement,
                          std::shared_ptr<const Sprite> icon, const std::optional<glm::vec4>& colour) {
  const UiTheme& look = theme(parent);
  Image& disc =
      createImage(parent, std::move(name), placement, sprites(parent).circle(), colour.value_or(look.secondary));
  // The margin is a fifth of the width on each side: a 92 unit disc leaves 55.2 for the icon.
  createIcon(disc.transform(), "Icon", Placement::fill(placement.size.x * 0.2f), std::move(icon), look.text);
  return disc.gameObject().addComponent<Button>();
}

// The returned button is only the disc. The holder is its parent and also contains the caption, so
// hide or move that parent to affect both.
Button& createCaptionedButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                              std::shared_ptr<const Sprite> icon, std::string caption,
                              const std::optional<glm::vec4>& colour) {
  // The name is copied here before the next statement moves it; swapping the two would lose it.
  GameObject& holder = createElement(parent, name + " Holder", Placement::anchored(anchor, offset, {140, 140}));
  Button& button = createRoundButton(holder.transform(), std::move(name),
                                     Placement::anchored({0.5f, 1.0f}, {0, 0}, {92, 92}), std::move(icon), colour);
  // The button's 92 and the caption's 40 leave 8 of the holder's 140 units of height between them.
  // A radius of 20 is half the caption's height, which makes its ends round.
  Panel pill = createPanel(holder.transform(), "Caption", Placement::anchored({0.5f, 0.0f}, {0, 0}, {146, 40}),
                           {.colour = theme(parent).panel, .cornerRadius = 20, .shadow = false});
  pill.body.setRaycastTarget(false);
  createText(pill.root.transform(), "Text", Placement::fill(),
             {.text = std::move(caption), .fontSize = 20, .style = FontStyle::Bold});
  return button;
}

Button& createCloseButton(Transform& panel, std::string name) {
  const UiTheme& look = theme(panel);
  // The offset pushes the button 18 units outwards past the panel's top right corner.
  const Placement corner = Placement::anchored({1.0f, 1.0f}, {18, 18}, {64, 64});
  if (look.closeIcon != nullptr) return createRoundButton(panel, std::move(name), corner, look.closeIcon, look.danger);
  Image& disc = createImage(panel, std::move(name), corner, sprites(panel).circle(), look.danger);
  // Without a close icon in the theme, a letter stands in for it on the same disc.
  createText(disc.transform(), "Mark", Placement::fill(), {.text = "X", .style = FontStyle::Bold});
  return disc.gameObject().addComponent<Button>();
}

// The track carries the Button, and the two faces are stacked over the same area. Both are left
// active and no click handler is added, so the caller shows the face that matches its state, hides
// the other, and swaps them on a click.
Toggle createToggle(Transform& parent, std::string name, const Placement& placement) {
  const UiTheme& look = theme(parent);
  Image& track = roundedImage(parent, std::move(name), placement, look.track, look.cornerRadius);
  auto face = [&](const char* faceName, const char* text, const glm::vec4& colour,
                  const glm::vec4& textColour) -> GameObject& {
    Image& body = roundedImage(track.transform(), faceName, Placement::fill(4.0f), colour, look.smallCornerRadius);
    body.setRaycastTarget(false);
    createText(body.transform(), "Label", Placement::fill(),
               {.text = text, .style = FontStyle::Bold, .colour = textColour});
    return body.gameObject();
  };
  GameObject& on = face("On", "ON", look.success, look.textDark);
  GameObject& off = face("Off", "OFF", look.panelRaised, look.text);
  return {track.gameObject().addComponent<Button>(), on, off};
}

}  // namespace bl::ui
