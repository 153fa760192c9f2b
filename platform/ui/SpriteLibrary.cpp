/*
 * Draws basic UI shapes on first request and hands out the same shared sprite for the same
 * arguments afterwards. The shapes are distance functions, negative inside and positive outside;
 * Raster turns most of them into pixels, while the shadow computes its own alpha. The cache holds
 * owning pointers, so a sprite stays alive there even when no image shows it.
 */
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/ui/SpriteRaster.h"

namespace bl {

namespace {

constexpr int kIconSize = 128;

// Keys of the cache: (kind, a, b).
enum Kind : int { kRounded, kOutline, kShadow, kCircle, kRing };

}  // namespace

std::shared_ptr<const Sprite> SpriteLibrary::roundedRect(int radiusPx) {
  BL_ASSERT(radiusPx >= 1 && radiusPx <= 256, "corner radius in pixels, 1 to 256");
  auto& slot = cache_[{kRounded, radiusPx, 0}];
  if (!slot) {
    // The smallest square with whole corners and one stretchable middle pixel.
    const int size = 2 * radiusPx + 2;
    Raster r(size);
    // One pixel in shape space, where the whole square is 2 units wide. Radius 8 gives a size of
    // 18, so the corner radius becomes 8 * 2 / 18, about 0.89.
    const float unit = 2.0f / static_cast<float>(size);
    const float radius = static_cast<float>(radiusPx) * unit;
    r.add([radius](glm::vec2 p) { return boxSdf(p, {0, 0}, {1.0f, 1.0f}, radius); });
    const auto b = static_cast<float>(radiusPx);
    slot = r.sprite({.border = {b, b, b, b}});
  }
  return slot;
}

std::shared_ptr<const Sprite> SpriteLibrary::roundedOutline(int radiusPx, int thicknessPx) {
  BL_ASSERT(radiusPx >= 1 && radiusPx <= 256 && thicknessPx >= 1 && thicknessPx <= radiusPx,
            "outline thickness from 1 pixel to the corner radius");
  auto& slot = cache_[{kOutline, radiusPx, thicknessPx}];
  if (!slot) {
    const int size = 2 * radiusPx + 2;
    Raster r(size);
    const float unit = 2.0f / static_cast<float>(size);
    const float radius = static_cast<float>(radiusPx) * unit;
    const float thickness = static_cast<float>(thicknessPx) * unit;
    r.add([=](glm::vec2 p) {
      // Turns the filled box into a band lying wholly inside its edge. With thickness 0.2,
      // distances 0 and -0.2 both give 0 and -0.1 gives -0.1, which is the middle of the line. As
      // the thickness is at most the radius, the line stays within the unstretched border.
      return std::abs(boxSdf(p, {0, 0}, {1.0f, 1.0f}, radius) + 0.5f * thickness) - 0.5f * thickness;
    });
    const auto b = static_cast<float>(radiusPx);
    slot = r.sprite({.border = {b, b, b, b}});
  }
  return slot;
}

// Works in pixels. Radius 8 and blur 4 give edge 12, size 26 and half 13; the solid box reaches 9
// from the centre, and the blur fills the remaining 4 up to the sprite's edge.
std::shared_ptr<const Sprite> SpriteLibrary::shadow(int radiusPx, int blurPx) {
  BL_ASSERT(radiusPx >= 0 && blurPx >= 1 && radiusPx + blurPx <= 256, "shadow radius and blur in pixels");
  auto& slot = cache_[{kShadow, radiusPx, blurPx}];
  if (!slot) {
    const int edge = radiusPx + blurPx;
    const int size = 2 * edge + 2;
    const float half = 0.5f * static_cast<float>(size);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4u);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const glm::vec2 p{static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half};
        const float d = boxSdf(p, {0, 0}, glm::vec2(half - static_cast<float>(blurPx)), static_cast<float>(radiusPx));
        // Inside the box d is negative and t is capped at 1, fully opaque. Halfway through the
        // blur t is 0.5 and alpha 0.5, stored as 128.
        const float t = std::clamp(1.0f - d / static_cast<float>(blurPx), 0.0f, 1.0f);
        const float alpha = t * t * (3.0f - 2.0f * t);  // smooth falloff
        std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * size + x) * 4u];
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      }
    }
    const auto b = static_cast<float>(edge);
    slot = std::make_shared<Sprite>(size, size, std::move(rgba), SpriteSettings{.border = {b, b, b, b}});
  }
  return slot;
}

std::shared_ptr<const Sprite> SpriteLibrary::circle() {
  auto& slot = cache_[{kCircle, 0, 0}];
  if (!slot) {
    Raster r(kIconSize);
    // The sprite is 2 units wide, so 1 / kIconSize is half a pixel of margin for the soft edge.
    r.add([](glm::vec2 p) { return circleSdf(p, {0, 0}, 1.0f - 1.0f / kIconSize); });
    slot = r.sprite();
  }
  return slot;
}

std::shared_ptr<const Sprite> SpriteLibrary::ring(int thicknessPercent) {
  BL_ASSERT(thicknessPercent >= 1 && thicknessPercent <= 100, "ring thickness is a percentage of the radius");
  auto& slot = cache_[{kRing, thicknessPercent, 0}];
  if (!slot) {
    Raster r(kIconSize);
    const float outer = 1.0f - 1.0f / kIconSize;
    const float thickness = outer * static_cast<float>(thicknessPercent) / 100.0f;
    // The radius passed is the middle of the band, which puts its outer edge where circle() has
    // its own. At 100 percent the band reaches the centre and the ring becomes a full disc.
    r.add([=](glm::vec2 p) { return ringSdf(p, {0, 0}, outer - 0.5f * thickness, thickness); });
    slot = r.sprite();
  }
  return slot;
}

// Only the key identifies the drawing: a second call with the same key returns the first sprite
// and never runs its draw function. Anything that changes the picture therefore belongs in the
// key.
std::shared_ptr<const Sprite> SpriteLibrary::drawn(const std::string& key,
                                                   const std::function<std::shared_ptr<const Sprite>()>& draw) {
  auto& slot = drawn_[key];
  if (!slot) {
    slot = draw();
    BL_ASSERT(slot != nullptr, "a drawing function returns a sprite");
  }
  return slot;
}

}  // namespace bl
