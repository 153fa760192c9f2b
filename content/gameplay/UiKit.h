#pragma once
// UiKit: the few widget shapes the in-level interface is made of (panels, labels, buttons, gauges, hold buttons),
// in one flat style: rounded panels, white bold labels, bright buttons with a darker rim. Sizes and positions are UI
// units of a 1280 x 720 reference canvas.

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

namespace colours {
inline constexpr glm::vec4 kHudBack{0.07f, 0.09f, 0.14f, 0.72f};
inline constexpr glm::vec4 kDim{0.02f, 0.03f, 0.06f, 0.62f};
inline constexpr glm::vec4 kDialog{0.14f, 0.17f, 0.26f, 0.97f};
inline constexpr glm::vec4 kGreen{0.22f, 0.72f, 0.36f, 1.0f};
inline constexpr glm::vec4 kBlue{0.20f, 0.50f, 0.90f, 1.0f};
inline constexpr glm::vec4 kRed{0.88f, 0.28f, 0.24f, 1.0f};
inline constexpr glm::vec4 kOrange{0.98f, 0.60f, 0.14f, 1.0f};
inline constexpr glm::vec4 kYellow{1.0f, 0.82f, 0.20f, 1.0f};
inline constexpr glm::vec4 kGrey{0.42f, 0.46f, 0.54f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSoftWhite{0.86f, 0.90f, 0.96f, 1.0f};
}  // namespace colours

class UiKit {
 public:
  UiKit(Scene& scene, SpriteLibrary& sprites) : scene_(scene), sprites_(sprites) {}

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
  Scene& scene_;
  SpriteLibrary& sprites_;
};

}  // namespace bl::content
