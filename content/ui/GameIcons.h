#pragma once
// GameIcons: the game's icon set, drawn once per UI system (SpriteLibrary::drawn) as 128 x 128 white sprites on
// transparent, with a margin of about a tenth, for images to tint. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "content/ui/Palette.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiFactory.h"

namespace bl::content {

enum class Icon {
  Play,
  Pause,
  Close,
  Check,
  ArrowLeft,
  ArrowRight,
  Home,
  Restart,
  Settings,
  Lock,
  Star,
  Coin,
  Sound,
  Music,
  Camera,
  SteeringWheel,
  Tilt,  // a phone held sideways, tilted
};

std::shared_ptr<const Sprite> gameIcon(SpriteLibrary& sprites, Icon icon);
// The icon from the sprites of the UiSystem that builds under `t`.
std::shared_ptr<const Sprite> gameIcon(const Transform& t, Icon icon);

// ui::createIcon with one of the game's icons.
Image& createIcon(Transform& parent, std::string name, const ui::Placement& placement, Icon icon,
                  const glm::vec4& colour = palette::kText);

}  // namespace bl::content
