/*
 * Builds the widget kit's theme from the palette's constants plus one drawn sprite, the close
 * icon, and hands it to a UI system. gameTheme makes the value; the two useGameTheme overloads
 * install it, the engine one by looking up the UI system and passing it on to the other.
 */
#include "content/ui/GameTheme.h"

#include "content/ui/GameIcons.h"
#include "content/ui/Palette.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace bl::content {

UiTheme gameTheme(SpriteLibrary& sprites) {
  // Designated initialisers must follow the order in which UiTheme and its hud part declare their
  // fields, so a new colour goes in at its declared place. The hud block takes its values from
  // palette::hud, apart from the menu colours.
  return {.scrim = palette::kScrim,
          .panel = palette::kPanel,
          .panelRaised = palette::kPanelRaised,
          .shadow = palette::kShadow,
          .primary = palette::kPrimary,
          .secondary = palette::kSecondary,
          .success = palette::kSuccess,
          .warning = palette::kWarning,
          .danger = palette::kDanger,
          .text = palette::kText,
          .textDark = palette::kTextDark,
          .textMuted = palette::kTextMuted,
          .track = palette::kTrack,
          .cornerRadius = palette::kCornerRadius,
          .smallCornerRadius = palette::kSmallCornerRadius,
          .buttonHeight = palette::kButtonHeight,
          .buttonEdge = palette::kButtonEdge,
          .titleSize = palette::kTitleSize,
          .headingSize = palette::kHeadingSize,
          .bodySize = palette::kBodySize,
          .smallSize = palette::kSmallSize,
          .closeIcon = gameIcon(sprites, Icon::Close),
          .hud = {.panel = palette::hud::kHudBack,
                  .scrim = palette::hud::kDim,
                  .dialog = palette::hud::kDialog,
                  .track = palette::hud::kGaugeTrack,
                  .green = palette::hud::kGreen,
                  .blue = palette::hud::kBlue,
                  .red = palette::hud::kRed,
                  .orange = palette::hud::kOrange,
                  .yellow = palette::hud::kYellow,
                  .grey = palette::hud::kGrey,
                  .text = palette::hud::kWhite,
                  .softText = palette::hud::kSoftWhite}};
}

// The close icon comes from the sprite library of the same UI system that receives the theme.
void useGameTheme(UiSystem& ui) { ui.setTheme(gameTheme(ui.sprites())); }

void useGameTheme(Engine& engine) {
  // An engine without a UI system, such as one running without a screen, is left as it is.
  if (UiSystem* ui = engine.services().get<UiSystem>()) useGameTheme(*ui);
}

}  // namespace bl::content
