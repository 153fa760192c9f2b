#pragma once
// The game's UI look in one place (the menus' and the level's): colours (straight-alpha RGBA, 0..1) and sizes in UI
// units at the 1280 x 720 reference. Dark blue panels with rounded corners, bus-yellow main actions, white text; body
// text at 26 units reads at 720p and stays over 2 mm tall on a 6-inch phone. The widget kit gets them as the game's
// theme (GameTheme.h).

#include <glm/glm.hpp>

namespace bl::content::palette {

inline constexpr glm::vec4 kScrim{0.03f, 0.04f, 0.08f, 0.65f};  // dims what is behind a dialog
inline constexpr glm::vec4 kPanel{0.12f, 0.16f, 0.26f, 0.97f};
inline constexpr glm::vec4 kPanelRaised{0.19f, 0.24f, 0.37f, 1.0f};
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr glm::vec4 kPrimary{0.97f, 0.76f, 0.18f, 1.0f};  // bus yellow: the main action
inline constexpr glm::vec4 kSecondary{0.29f, 0.62f, 0.98f, 1.0f};
inline constexpr glm::vec4 kSuccess{0.26f, 0.76f, 0.45f, 1.0f};
inline constexpr glm::vec4 kWarning{0.98f, 0.55f, 0.18f, 1.0f};
inline constexpr glm::vec4 kDanger{0.91f, 0.30f, 0.31f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDark{0.11f, 0.12f, 0.16f, 1.0f};
inline constexpr glm::vec4 kTextMuted{0.70f, 0.76f, 0.88f, 1.0f};
inline constexpr glm::vec4 kTrack{0.05f, 0.07f, 0.12f, 0.9f};  // the empty part of a gauge

inline constexpr int kCornerRadius = 18;
inline constexpr int kSmallCornerRadius = 10;
inline constexpr float kButtonHeight = 72.0f;
inline constexpr float kButtonEdge = 6.0f;  // the raised look: the face sits this far above the button's bottom
inline constexpr int kTitleSize = 44;
inline constexpr int kHeadingSize = 32;
inline constexpr int kBodySize = 26;
inline constexpr int kSmallSize = 22;

// The in-level look, over the moving game view (the theme's hud part): translucent dark panels, bright flat
// controls.
namespace hud {
inline constexpr glm::vec4 kHudBack{0.07f, 0.09f, 0.14f, 0.72f};
inline constexpr glm::vec4 kDim{0.02f, 0.03f, 0.06f, 0.62f};
inline constexpr glm::vec4 kDialog{0.14f, 0.17f, 0.26f, 0.97f};
inline constexpr glm::vec4 kGaugeTrack{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 kGreen{0.22f, 0.72f, 0.36f, 1.0f};
inline constexpr glm::vec4 kBlue{0.20f, 0.50f, 0.90f, 1.0f};
inline constexpr glm::vec4 kRed{0.88f, 0.28f, 0.24f, 1.0f};
inline constexpr glm::vec4 kOrange{0.98f, 0.60f, 0.14f, 1.0f};
inline constexpr glm::vec4 kYellow{1.0f, 0.82f, 0.20f, 1.0f};
inline constexpr glm::vec4 kGrey{0.42f, 0.46f, 0.54f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSoftWhite{0.86f, 0.90f, 0.96f, 1.0f};
}  // namespace hud

}  // namespace bl::content::palette
