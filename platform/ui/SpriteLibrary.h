#pragma once
// SpriteLibrary: procedural UI art, drawn once on first use and shared: rounded rectangles (sliced, for panels and
// buttons at any size), circles, rings and soft shadows, all white so that images tint them, and whatever a game draws
// itself under a name (its icons, with SpriteRaster.h). Nothing is loaded from disk. Owned by the UiSystem
// (UiSystem::sprites()); main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/ui/Sprite.h"

namespace bl {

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
  // The sprite drawn under `key`: draw() runs on the first call for a key only, and must return a sprite.
  std::shared_ptr<const Sprite> drawn(const std::string& key,
                                      const std::function<std::shared_ptr<const Sprite>()>& draw);

 private:
  std::map<std::tuple<int, int, int>, std::shared_ptr<const Sprite>> cache_;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> drawn_;
};

}  // namespace bl
