#pragma once
// UiFactory: the widget kit for scene builders, in the UiSystem's theme (UiTheme.h). Every function creates objects
// under a parent (with hooks running as Engine.h says: inside a builder, after it) and returns the part callers
// wire. Settings are plain structs for designated initialisers; what a setting leaves unset comes from the theme:
//
//   auto& play = ui::createButton(menu, "Play", {.position = {0, -40}, .size = {280, 80}}, {.label = "Play"});
//   play.onClick.add(script, &MainMenuScript::PlayButtonClicked);
//
// Needs the UiSystem service (for the sprites and the theme).

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTheme.h"

namespace bl::ui {

// Where an element sits in its parent (RectTransform.h).
struct Placement {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};  // anchored position
  glm::vec2 size{100.0f};    // size delta: the size itself for equal anchors

  // Filling the parent, inset by margin on every side.
  static Placement fill(float margin = 0.0f) {
    return {.anchorMin = {0, 0},
            .anchorMax = {1, 1},
            .pivot = {0.5f, 0.5f},
            .position = {0, 0},
            .size = glm::vec2(-2 * margin)};
  }
  // An element of `size` whose pivot (the same fraction as the anchor) sits `offset` from the anchor point of its
  // parent: anchor (0, 1) is the top-left corner, (0.5, 0.5) the centre, (1, 0) the bottom-right.
  static Placement anchored(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    return {.anchorMin = anchor, .anchorMax = anchor, .pivot = anchor, .position = offset, .size = size};
  }
  static Placement centred(glm::vec2 offset, glm::vec2 size) { return anchored({0.5f, 0.5f}, offset, size); }
};

struct CanvasSettings {
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;
};

// Unset colours and sizes are the theme's (named after each).
struct PanelSettings {
  std::optional<glm::vec4> colour{};  // panel
  std::optional<int> cornerRadius{};  // cornerRadius
  bool shadow = true;
};

struct TextSettings {
  std::string text{};
  std::optional<int> fontSize{};  // bodySize
  FontStyle style = FontStyle::Regular;
  std::optional<glm::vec4> colour{};  // text
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
};

// Raised: a darker edge under the whole button, the face over it. Rim: the face is the button, with a thin darker
// opaque rim along its bottom edge (the in-level look), the label inset on the face; it draws no icon.
enum class ButtonStyle { Raised, Rim };

struct ButtonSettings {
  std::string label{};
  std::optional<glm::vec4> colour{};       // primary
  std::optional<glm::vec4> labelColour{};  // textDark
  std::optional<int> fontSize{};           // bodySize
  // A white icon drawn left of the label, or alone in the middle without one.
  std::shared_ptr<const Sprite> icon{};
  std::optional<int> cornerRadius{};  // cornerRadius
  ButtonStyle style = ButtonStyle::Raised;
};

// Panel: the bar inset 3 in a track of the theme's track colour and smallCornerRadius. Hud: the in-level look, a
// thin track of hud.track, hud.gaugeRadius and hud.gaugeInset around a bar of hud.gaugeFillRadius.
enum class GaugeStyle { Panel, Hud };

struct GaugeSettings {
  float amount = 1.0f;
  FillMethod method = FillMethod::Horizontal;
  FillOrigin origin = FillOrigin::Left;
  std::optional<glm::vec4> fill{};    // success
  std::optional<glm::vec4> track{};   // track (hud.track)
  std::optional<int> cornerRadius{};  // smallCornerRadius (hud.gaugeRadius)
  GaugeStyle style = GaugeStyle::Panel;
};

// The in-level widgets' settings; unset ones come from the theme's hud part.
struct FlatPanelSettings {
  std::optional<glm::vec4> colour{};  // hud.panel
  int cornerRadius = 14;
};

struct IconButtonSettings {
  std::optional<glm::vec4> colour{};      // hud.panel
  std::optional<glm::vec4> iconColour{};  // hud.text
  float iconScale = 0.62f;                // the icon's size as a fraction of the button's width
  float cornerScale = 0.3f;               // the corner radius as a fraction of the button's width
};

struct HoldButtonSettings {
  std::string label{};
  std::optional<glm::vec4> colour{};       // hud.panel
  std::optional<glm::vec4> labelColour{};  // hud.text
  std::optional<int> fontSize{};           // hud.holdLabelSize
  std::optional<int> cornerRadius{};       // hud.holdRadius
};

// The theme of the UiSystem that builds under `t`.
const UiTheme& theme(const Transform& t);

// A root object with a Canvas (and its RectTransform).
GameObject& createCanvas(Scene& scene, std::string name, const CanvasSettings& settings = {});
// An empty element: an object with a RectTransform.
GameObject& createElement(Transform& parent, std::string name, const Placement& placement);

// A rounded panel; its shadow and body are children, so content added to the returned object draws over them.
struct Panel {
  GameObject& root;
  Image& body;
};
Panel createPanel(Transform& parent, std::string name, const Placement& placement, const PanelSettings& settings = {});

Text& createText(Transform& parent, std::string name, const Placement& placement, TextSettings settings);
Image& createImage(Transform& parent, std::string name, const Placement& placement,
                   std::shared_ptr<const Sprite> sprite, const glm::vec4& colour = glm::vec4(1.0f));
// A white icon sprite tinted `colour` (the theme's text), keeping its aspect; takes no pointer events.
Image& createIcon(Transform& parent, std::string name, const Placement& placement, std::shared_ptr<const Sprite> icon,
                  const std::optional<glm::vec4>& colour = std::nullopt);

// A raised rounded button: a darker edge, the face over it (which shows the pressed and disabled looks), the label
// on the face. The button's own image is the edge and covers the whole rectangle for pointer hits.
Button& createButton(Transform& parent, std::string name, const Placement& placement, ButtonSettings settings);
// The text of a button made by createButton, of either style (null for an icon-only one).
Text* buttonLabel(const Button& button);

// A bar over a rounded track; returns the filled image (set its fill amount).
Image& createGauge(Transform& parent, std::string name, const Placement& placement, const GaugeSettings& settings);

// A modal dialog: a full-screen scrim (which also keeps taps from the screens under it) and a panel, with a title
// (the theme's titleSize, bold) at the panel's top unless empty. An opening effect (a pop tween) is the caller's, on
// the panel.
struct Dialog {
  GameObject& root;   // the scrim
  GameObject& panel;  // the dialog's body; content goes here
};
struct DialogSettings {
  glm::vec2 size{600.0f, 400.0f};
  std::string title{};
  glm::vec2 offset{0.0f, -40.0f};  // below the banner strip adverts show across the top of the screen
  bool active = false;
  // The in-level look: the title (hud.titleBarSize, bold) on a bar of this colour across the top of a card
  // ("Card": one rounded image of hud.dialog, no shadow) over a scrim of hud.scrim.
  std::optional<glm::vec4> titleBar{};
};
Dialog createDialog(Transform& parent, std::string name, const DialogSettings& settings);

// A rounded rectangle of one image (the in-level look: no shadow); content added under it draws over it.
Image& createFlatPanel(Transform& parent, std::string name, const Placement& placement,
                       const FlatPanelSettings& settings = {});
// A flat rounded button with a white icon in the middle: the in-level pause and camera buttons.
Button& createIconButton(Transform& parent, std::string name, const Placement& placement,
                         std::shared_ptr<const Sprite> icon, const IconButtonSettings& settings = {});
// A flat panel held down by a finger or the mouse: onHold(true) on press, onHold(false) on release (the pedals and
// steering buttons); a "Label" text over it. Returns the panel's object.
GameObject& createHoldButton(Transform& parent, std::string name, const Placement& placement,
                             HoldButtonSettings settings, std::function<void(bool)> onHold);

// A round button: a disc of `colour` (the theme's secondary) with a white icon inset by a fifth of its width.
Button& createRoundButton(Transform& parent, std::string name, const Placement& placement,
                          std::shared_ptr<const Sprite> icon, const std::optional<glm::vec4>& colour = std::nullopt);
// A round button of 92 over a caption on a dark pill (the street behind a menu is bright in places), in a 140 x 140
// holder ("<name> Holder") placed at `anchor` + `offset`; returns the button.
Button& createCaptionedButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                              std::shared_ptr<const Sprite> icon, std::string caption,
                              const std::optional<glm::vec4>& colour = std::nullopt);
// A dialog's close button at its panel's top-right corner: the theme's danger colour and closeIcon ("X" without one).
Button& createCloseButton(Transform& panel, std::string name = "Close");

// An on/off toggle: one button over a track with two faces, "ON" (success) and "OFF" (panelRaised), of which the
// caller shows one.
struct Toggle {
  Button& button;
  GameObject& on;
  GameObject& off;
};
Toggle createToggle(Transform& parent, std::string name, const Placement& placement);

}  // namespace bl::ui
