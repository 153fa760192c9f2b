#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/internal/Affine.h"
#include "platform/ui/internal/DrawContext.h"

namespace bl {

using ui_detail::apply;

namespace {

// Texture coordinates of a point of the rectangle: the sprite's rows run top to bottom, UI space runs up.
glm::vec2 uvAt(const Rect& r, glm::vec2 p) { return {(p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height}; }

void drawRectPart(ui_detail::DrawContext& c, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                  glm::u8vec4 colour) {
  if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f) return;
  const glm::mat3& m = c.layout.toScreen;
  // uvLo belongs to the bottom-left corner, uvHi to the top-right.
  c.out.quad({apply(m, lo), apply(m, {lo.x, hi.y}), apply(m, hi), apply(m, {hi.x, lo.y})},
             {uvLo, glm::vec2(uvLo.x, uvHi.y), uvHi, glm::vec2(uvHi.x, uvLo.y)}, colour);
}

}  // namespace

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::setPixelsPerUnitMultiplier(float multiplier) {
  BL_ASSERT(multiplier > 0.0f, "the pixels-per-unit multiplier is positive");
  ppuMultiplier_ = multiplier;
}

void Image::setNativeSize() {
  if (!sprite_) return;
  if (RectTransform* rect = gameObject().getComponent<RectTransform>()) rect->setSize(sprite_->nativeSize());
}

void Image::draw(ui_detail::DrawContext& c) const {
  Rect r = c.layout.rect;
  if (r.empty()) return;
  c.out.setTexture(c.textures.sprite(sprite_));
  const glm::u8vec4 colour = ui_detail::toColour8(drawColour(c.alpha));
  if (preserveAspect_ && sprite_ && type_ != ImageType::Sliced) {
    const float aspect = static_cast<float>(sprite_->width()) / static_cast<float>(sprite_->height());
    const glm::vec2 centre = r.center();
    glm::vec2 size = r.size();
    if (size.x / size.y > aspect) {
      size.x = size.y * aspect;
    } else {
      size.y = size.x / aspect;
    }
    r = {centre.x - 0.5f * size.x, centre.y - 0.5f * size.y, size.x, size.y};
  }
  switch (type_) {
    case ImageType::Simple: drawSimple(c, r, colour); break;
    case ImageType::Sliced: sprite_ ? drawSliced(c, r, colour) : drawSimple(c, r, colour); break;
    case ImageType::Filled: drawFilled(c, r, colour); break;
  }
}

void Image::drawSimple(ui_detail::DrawContext& c, const Rect& r, glm::u8vec4 colour) const {
  drawRectPart(c, r.min(), r.max(), {0.0f, 1.0f}, {1.0f, 0.0f}, colour);
}

void Image::drawSliced(ui_detail::DrawContext& c, const Rect& r, glm::u8vec4 colour) const {
  const glm::vec4 borderPx = sprite_->border();  // left, bottom, right, top
  const float unitsPerPixel = 1.0f / (sprite_->pixelsPerUnit() * ppuMultiplier_);
  glm::vec4 border = borderPx * unitsPerPixel;
  // A rectangle smaller than its borders shrinks them in proportion.
  if (border.x + border.z > r.width && border.x + border.z > 0.0f) {
    const float k = r.width / (border.x + border.z);
    border.x *= k;
    border.z *= k;
  }
  if (border.y + border.w > r.height && border.y + border.w > 0.0f) {
    const float k = r.height / (border.y + border.w);
    border.y *= k;
    border.w *= k;
  }
  const float w = static_cast<float>(sprite_->width());
  const float h = static_cast<float>(sprite_->height());
  const std::array<float, 4> xs{r.x, r.x + border.x, r.x + r.width - border.z, r.x + r.width};
  const std::array<float, 4> ys{r.y, r.y + border.y, r.y + r.height - border.w, r.y + r.height};
  const std::array<float, 4> us{0.0f, borderPx.x / w, 1.0f - borderPx.z / w, 1.0f};
  const std::array<float, 4> vs{1.0f, 1.0f - borderPx.y / h, borderPx.w / h, 0.0f};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      drawRectPart(c, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]},
                   colour);
    }
  }
}

void Image::drawFilled(ui_detail::DrawContext& c, const Rect& r, glm::u8vec4 colour) const {
  const float fill = fillAmount_;
  if (fill <= 0.0f) return;
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    glm::vec2 lo = r.min();
    glm::vec2 hi = r.max();
    if (fillMethod_ == FillMethod::Horizontal) {
      if (fillOrigin_ == FillOrigin::Right) {
        lo.x = hi.x - r.width * fill;
      } else {
        hi.x = lo.x + r.width * fill;
      }
    } else {
      if (fillOrigin_ == FillOrigin::Top) {
        lo.y = hi.y - r.height * fill;
      } else {
        hi.y = lo.y + r.height * fill;
      }
    }
    if (sprite_ && sprite_->border() != glm::vec4(0.0f)) {
      // A sliced sprite grows as its shape (a bar with round ends) instead of being cut off.
      drawSliced(c, Rect::fromMinMax(lo, hi), colour);
    } else {
      drawRectPart(c, lo, hi, uvAt(r, lo), uvAt(r, hi), colour);
    }
    return;
  }

  // Radial: a fan from the centre over the part of the rectangle's edge the sweep passes, worked out on a square
  // of side 2 (so the sweep's angle is even on any aspect) and mapped onto the rectangle.
  float start = 0.0f;
  switch (fillOrigin_) {
    case FillOrigin::Bottom: start = -90.0f; break;
    case FillOrigin::Right: start = 0.0f; break;
    case FillOrigin::Top: start = 90.0f; break;
    case FillOrigin::Left: start = 180.0f; break;
  }
  const float direction = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = 360.0f * fill;
  const auto edgePoint = [](float degrees) {
    const float a = glm::radians(degrees);
    const glm::vec2 d{std::cos(a), std::sin(a)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
  };
  std::array<glm::vec2, 8> square{};
  std::size_t n = 0;
  square[n++] = {0.0f, 0.0f};
  square[n++] = edgePoint(start);
  // Corners sit at 45 + 90k degrees; take those strictly inside the sweep, in its order, starting from the first
  // one past the start.
  const float first = std::fmod((45.0f - start) * direction + 720.0f, 90.0f);
  for (float corner = first == 0.0f ? 90.0f : first; corner < sweep && n < square.size() - 1; corner += 90.0f)
    square[n++] = edgePoint(start + direction * corner);
  square[n++] = edgePoint(start + direction * sweep);

  std::array<glm::vec2, 8> points{};
  std::array<glm::vec2, 8> uvs{};
  const glm::vec2 centre = r.center();
  const glm::vec2 half = 0.5f * r.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 local = centre + square[i] * half;
    points[i] = apply(c.layout.toScreen, local);
    uvs[i] = uvAt(r, local);
  }
  c.out.fan(std::span(points.data(), n), std::span(uvs.data(), n), colour);
}

}  // namespace bl
