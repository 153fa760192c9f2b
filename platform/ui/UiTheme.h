#pragma once
// UiTheme: the look the widget kit (UiFactory.h) builds in: colours (straight-alpha RGBA, 0..1), sizes in UI units
// at the 1280 x 720 reference, and the few icons the kit's own widgets draw. The defaults are a plain grey look of
// the engine's own; a game supplies its theme through UiSystem::setTheme before it builds its interface.

#include <memory>

#include <glm/glm.hpp>

#include "platform/ui/Sprite.h"

namespace bl {

// The in-level look, drawn over the moving game view: translucent panels, flat buttons with a rim (ButtonStyle::Rim),
// hold buttons, thin gauges and dialogs with a coloured title bar. The named colours are the controls' own (a green
// "go", a red "stop"), picked by the builders; the rest are what the kit's in-level widgets take unless told.
struct UiHudTheme {
  glm::vec4 panel{0.10f, 0.10f, 0.12f, 0.72f};   // the translucent back of panels and icon buttons
  glm::vec4 scrim{0.0f, 0.0f, 0.0f, 0.62f};      // behind a title-bar dialog
  glm::vec4 dialog{0.18f, 0.18f, 0.20f, 0.97f};  // a title-bar dialog's card
  glm::vec4 track{0.0f, 0.0f, 0.0f, 0.55f};      // the empty part of a gauge
  glm::vec4 green{0.30f, 0.70f, 0.40f, 1.0f};
  glm::vec4 blue{0.30f, 0.50f, 0.80f, 1.0f};
  glm::vec4 red{0.80f, 0.30f, 0.30f, 1.0f};
  glm::vec4 orange{0.90f, 0.60f, 0.25f, 1.0f};
  glm::vec4 yellow{0.95f, 0.85f, 0.30f, 1.0f};
  glm::vec4 grey{0.45f, 0.45f, 0.50f, 1.0f};
  glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 softText{0.88f, 0.88f, 0.90f, 1.0f};  // captions beside the figures

  int gaugeRadius = 8;
  int gaugeFillRadius = 6;
  float gaugeInset = 3.0f;
  int holdRadius = 22;
  int holdLabelSize = 22;
  int dialogRadius = 26;
  float titleBarHeight = 74.0f;
  int titleBarSize = 34;
};

struct UiTheme {
  glm::vec4 scrim{0.0f, 0.0f, 0.0f, 0.6f};  // dims what is behind a dialog
  glm::vec4 panel{0.20f, 0.20f, 0.22f, 0.97f};
  glm::vec4 panelRaised{0.30f, 0.30f, 0.33f, 1.0f};
  glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.45f};
  glm::vec4 primary{0.85f, 0.85f, 0.88f, 1.0f};  // the main action
  glm::vec4 secondary{0.55f, 0.60f, 0.70f, 1.0f};
  glm::vec4 success{0.40f, 0.70f, 0.45f, 1.0f};
  glm::vec4 warning{0.90f, 0.65f, 0.30f, 1.0f};
  glm::vec4 danger{0.85f, 0.35f, 0.35f, 1.0f};
  glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 textDark{0.10f, 0.10f, 0.12f, 1.0f};
  glm::vec4 textMuted{0.72f, 0.72f, 0.76f, 1.0f};
  glm::vec4 track{0.08f, 0.08f, 0.10f, 0.9f};  // the empty part of a gauge

  int cornerRadius = 12;
  int smallCornerRadius = 8;
  float buttonHeight = 72.0f;
  float buttonEdge = 6.0f;  // the raised look: a button's face sits this far above its bottom
  int titleSize = 44;
  int headingSize = 32;
  int bodySize = 26;
  int smallSize = 22;

  // White on transparent, tinted by the widgets; null draws a text mark instead.
  std::shared_ptr<const Sprite> closeIcon{};

  UiHudTheme hud{};
};

// A darker shade of a colour, for a button's lower edge.
inline glm::vec4 shade(const glm::vec4& colour, float amount = 0.72f) {
  return {colour.r * amount, colour.g * amount, colour.b * amount, colour.a};
}

}  // namespace bl
