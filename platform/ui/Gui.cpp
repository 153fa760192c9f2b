/*
 * Turns immediate draw calls, given in pixels with +Y down, into textured quads in an overlay
 * whose space runs +Y up. A stack of groups carries an absolute origin and clip; drawing adds the
 * current origin, while the clip goes to the overlay at construction and whenever a group begins
 * or ends. Text passes through a font atlas and the layout cache before its glyphs become quads.
 */
#include "platform/ui/Gui.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/ui/internal/GuiTextCache.h"
#include "platform/ui/internal/OverlayBuilder.h"
#include "platform/ui/internal/TextureCache.h"

namespace bl {

Gui::Gui(ui_detail::OverlayBuilder& out, ui_detail::TextureCache& textures, FontLibrary& fonts,
         ui_detail::GuiTextCache& texts, glm::vec2 screen, std::uint64_t frame)
    : out_(out), textures_(textures), fonts_(fonts), texts_(texts), screen_(screen), frame_(frame) {
  // Entry 0 covers the whole screen, the base that nested origins and clips build on.
  groups_[0] = {{0.0f, 0.0f}, Rect{0.0f, 0.0f, screen.x, screen.y}};
  applyClip();
}

void Gui::applyClip() {
  const Rect& clip = groups_[static_cast<std::size_t>(depth_)].clip;
  if (depth_ == 0) {
    out_.setClip(std::nullopt);
  } else {
    // Into screen space (+Y up).
    out_.setClip(Rect{clip.x, screen_.y - (clip.y + clip.height), clip.width, clip.height});
  }
}

std::array<glm::vec2, 4> Gui::corners(const Rect& rect) const {
  const glm::vec2 o = groups_[static_cast<std::size_t>(depth_)].origin;
  const float left = o.x + rect.x;
  const float right = left + rect.width;
  const float top = screen_.y - (o.y + rect.y);
  const float bottom = top - rect.height;
  return {glm::vec2(left, bottom), glm::vec2(left, top), glm::vec2(right, top), glm::vec2(right, bottom)};
}

void Gui::drawTexture(const Rect& rect, const std::shared_ptr<const Sprite>& sprite, const glm::vec4& colour) {
  if (rect.empty()) return;
  out_.setTexture(textures_.sprite(sprite));
  // Texture coordinates follow the order of corners(), bottom-left first and then clockwise, with
  // v = 0 at the top.
  out_.quad(corners(rect), {glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)},
            ui_detail::toColour8(colour));
}

void Gui::drawRect(const Rect& rect, const glm::vec4& colour) { drawTexture(rect, nullptr, colour); }

void Gui::drawText(const Rect& rect, std::string_view text, const GuiTextStyle& style) {
  if (text.empty() || rect.empty()) return;
  const FontAtlas* atlas = fonts_.atlas(style.style, style.pixelSize);
  if (atlas == nullptr) return;
  const TextLayout& layout = texts_.layout(*atlas, text, rect.size(), style, frame_);
  const glm::u8vec4 colour = ui_detail::toColour8(style.colour);
  // The rectangle's corner snaps to whole pixels (10.4 becomes 10); the group's origin is added as
  // it is.
  const glm::vec2 o = groups_[static_cast<std::size_t>(depth_)].origin + glm::round(rect.min());
  for (const PlacedGlyph& g : layout.glyphs()) {
    const float left = o.x + g.min.x;
    const float right = o.x + g.max.x;
    const float top = screen_.y - (o.y + g.min.y);
    const float bottom = screen_.y - (o.y + g.max.y);
    out_.setTexture(textures_.glyph(*atlas, g));
    out_.quad({glm::vec2(left, bottom), glm::vec2(left, top), glm::vec2(right, top), glm::vec2(right, bottom)},
              {glm::vec2(g.uvMin.x, g.uvMax.y), g.uvMin, glm::vec2(g.uvMax.x, g.uvMin.y), g.uvMax}, colour);
  }
}

void Gui::beginGroup(const Rect& rect) {
  BL_ASSERT(depth_ < kMaxGroupDepth, "Gui groups nest at most kMaxGroupDepth deep");
  const Group& outer = groups_[static_cast<std::size_t>(depth_)];
  const glm::vec2 origin = outer.origin + rect.min();
  // A child cannot draw outside its parent: an outer clip over x 0..100 and a group at 80, 50
  // wide, leave 80..100.
  groups_[static_cast<std::size_t>(depth_ + 1)] = {
      origin, Rect::intersect(outer.clip, {origin.x, origin.y, rect.width, rect.height})};
  ++depth_;
  applyClip();
}

void Gui::endGroup() {
  BL_ASSERT(depth_ > 0, "endGroup matches a beginGroup");
  // The outer entry was left untouched, so stepping back restores its origin and clip.
  --depth_;
  applyClip();
}

}  // namespace bl
