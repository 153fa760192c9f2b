#pragma once
// SpriteLibrary: the game's procedural UI art, drawn once on first use and shared: rounded rectangles (sliced, for
// panels and buttons at any size), circles, rings, soft shadows and a set of white icons that images tint. Nothing is
// loaded from disk. Owned by the UiSystem (UiSystem::sprites()); main thread only.

#include <map>
#include <memory>
#include <tuple>

#include "platform/ui/Sprite.h"

namespace bl {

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
};

class SpriteLibrary {
 public:
  // White, opaque inside; corners of radiusPx pixels, sliced so that the corners keep their size (1 pixel per unit:
  // the radius in UI units is radiusPx, scaled with Image::setPixelsPerUnitMultiplier).
  std::shared_ptr<const Sprite> roundedRect(int radiusPx);
  // The rim of roundedRect(radiusPx), thicknessPx wide.
  std::shared_ptr<const Sprite> roundedOutline(int radiusPx, int thicknessPx);
  // A soft shadow under a rounded rectangle: opaque in the middle, fading over blurPx beyond the corner radius.
  std::shared_ptr<const Sprite> shadow(int radiusPx, int blurPx);
  // 128 x 128 pixels.
  std::shared_ptr<const Sprite> circle();
  // A ring whose width is thicknessPercent of the radius (1..100); 128 x 128 pixels.
  std::shared_ptr<const Sprite> ring(int thicknessPercent);
  // 128 x 128 pixels, white on transparent, with a margin of about a tenth.
  std::shared_ptr<const Sprite> icon(Icon icon);

 private:
  std::map<std::tuple<int, int, int>, std::shared_ptr<const Sprite>> cache_;
};

}  // namespace bl
