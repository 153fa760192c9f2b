#pragma once
// Image: a sprite (or a plain colour without one) drawn over its rectangle.
//   Simple   the sprite stretched over the rectangle (optionally keeping its aspect, centred)
//   Sliced   9-slicing: the sprite's border stays unstretched (rounded panels at any size); corners shrink together
//            when the rectangle is smaller than the borders
//   Filled   only the fill amount (0..1) of the rectangle shows: horizontally, vertically or as a sweep around the
//            centre (a gauge); the amount is clamped, so a gauge given 1.3 or -2 reads 1 or 0. A horizontal or
//            vertical fill of a sprite with a border grows as that sliced shape (a bar keeps its round ends)
// A disabled image draws nothing and catches no pointer events.

#include <cstdint>
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace bl {

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left or Right; vertical: Bottom or Top; radial: Bottom, Right, Top or Left.
enum class FillOrigin : std::uint8_t { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class Image : public Graphic {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void setType(ImageType type) { type_ = type; }

  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (NaN reads 0).
  void setFillAmount(float amount);
  // Radial fills sweep clockwise (default) or counter-clockwise from their origin.
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
  // Divides the sprite's pixels per unit for slicing: 2 draws the borders half as large.
  float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
  void setPixelsPerUnitMultiplier(float multiplier);

  // Sizes the rectangle to the sprite's native size (no-op without a sprite).
  void setNativeSize();

  void draw(ui_detail::DrawContext& context) const override;

 private:
  void drawSimple(ui_detail::DrawContext& c, const Rect& r, glm::u8vec4 colour) const;
  void drawSliced(ui_detail::DrawContext& c, const Rect& r, glm::u8vec4 colour) const;
  void drawFilled(ui_detail::DrawContext& c, const Rect& r, glm::u8vec4 colour) const;

  std::shared_ptr<const Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  float ppuMultiplier_ = 1.0f;
};

}  // namespace bl
