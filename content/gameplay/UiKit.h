#pragma once
// UiKit: the in-level builders' shorthand for the platform kit's in-level widgets (UiFactory.h: flat panels, labels,
// rim and icon buttons, hold buttons, thin gauges, title-bar dialogs), placed by anchor point, position and size in
// UI units of a 1280 x 720 reference canvas. The look is the UI system's theme (the game's, GameTheme.h).

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "content/ui/GameIcons.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/TextLayout.h"

namespace bl {
class Button;
class Text;
}  // namespace bl

namespace bl::content {

// Where a widget hangs in its parent: anchor and pivot as fractions (both the same point here).
struct Anchor {
  glm::vec2 point;
  static Anchor topLeft() { return {{0.0f, 1.0f}}; }
  static Anchor top() { return {{0.5f, 1.0f}}; }
  static Anchor topRight() { return {{1.0f, 1.0f}}; }
  static Anchor left() { return {{0.0f, 0.5f}}; }
  static Anchor centre() { return {{0.5f, 0.5f}}; }
  static Anchor right() { return {{1.0f, 0.5f}}; }
  static Anchor bottomLeft() { return {{0.0f, 0.0f}}; }
  static Anchor bottom() { return {{0.5f, 0.0f}}; }
  static Anchor bottomRight() { return {{1.0f, 0.0f}}; }
};

// The in-level colours the builders pick from: the game's theme's hud part (content/ui/Palette.h).
namespace colours = palette::hud;

class UiKit {
 public:
  UiKit(Scene& /*scene*/, SpriteLibrary& sprites) : sprites_(sprites) {}

  SpriteLibrary& sprites() { return sprites_; }

  // A bare rectangle; stretch fills the parent.
  GameObject& node(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size);
  GameObject& stretch(Transform& parent, const std::string& name);
  Image& panel(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
               glm::vec4 colour, int radius = 14);
  Text& label(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
              const std::string& text, int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true,
              glm::vec4 colour = colours::kWhite);
  Image& icon(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, float size, Icon icon,
              glm::vec4 colour = colours::kWhite);
  // A rounded button with a label and an optional icon left of it (Icon count as "none").
  Button& button(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                 glm::vec4 colour, const std::string& text, std::function<void()> onClick, int fontSize = 26);
  Button& iconButton(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, float size,
                     glm::vec4 colour, Icon icon, std::function<void()> onClick);
  // A gauge: a dark track and a horizontally filled bar; returns the bar.
  Image& gauge(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
               glm::vec4 colour);
  // A button held down by a finger: onHold(true) on press, onHold(false) on release.
  GameObject& holdButton(Transform& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                         glm::vec4 colour, const std::string& text, std::function<void(bool)> onHold);
  // A full-screen dialog: a dim blocker and a centred card with a title; returns the dialog root (inactive) and the
  // card through `card`.
  GameObject& dialog(Transform& parent, const std::string& name, const std::string& title, glm::vec2 size,
                     glm::vec4 titleColour, Transform** card);

 private:
  SpriteLibrary& sprites_;
};

}  // namespace bl::content
