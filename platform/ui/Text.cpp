/*
 * Keeps a text's settings and draws it as one textured quad per visible glyph. Setters only mark
 * the layout dirty; ensureLayout rebuilds it when draw or layout next asks, so several changes
 * cost one rebuild. The cached layout is mutable state shared by both const paths, and the
 * reference they use is overwritten by the next rebuild.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/internal/Affine.h"
#include "platform/ui/internal/DrawContext.h"

namespace bl {

using ui_detail::apply;

void Text::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  layoutDirty_ = true;
}

void Text::setFontSize(int size) {
  BL_ASSERT(size > 0, "a font size is positive");
  if (size == fontSize_) return;
  fontSize_ = size;
  layoutDirty_ = true;
}

void Text::setFontStyle(FontStyle style) {
  if (style == style_) return;
  style_ = style;
  layoutDirty_ = true;
}

void Text::setAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  layoutDirty_ = true;
}

void Text::setWrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  layoutDirty_ = true;
}

void Text::setLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  layoutDirty_ = true;
}

const TextLayout& Text::ensureLayout(FontLibrary& fonts, float canvasScale, glm::vec2 rectSize) const {
  // The atlas is chosen in whole pixels: size 24 on a canvas scaled by 1.5 asks for 36.
  const FontAtlas* atlas =
      fonts.atlas(style_, static_cast<int>(std::lround(static_cast<float>(fontSize_) * canvasScale)));
  const glm::vec2 box = rectSize * canvasScale;
  if (atlas == nullptr) {
    layout_.clear();
    // Forgetting the atlas forces a rebuild once a font is available again, even if no setting has
    // changed.
    layoutAtlas_ = nullptr;
    return layout_;
  }
  if (layoutDirty_ || atlas != layoutAtlas_ || box != layoutBox_) {
    layout_.build(*atlas, text_, {.boxSize = box, .wrap = wrap_, .alignment = alignment_, .lineSpacing = lineSpacing_});
    layoutAtlas_ = atlas;
    layoutBox_ = box;
    layoutDirty_ = false;
  }
  return layout_;
}

const TextLayout& Text::layout() const {
  UiSystem* ui = engine().services().get<UiSystem>();
  const RectTransform* rect = gameObject().getComponent<RectTransform>();
  if (ui == nullptr || rect == nullptr) {
    layout_.clear();
    return layout_;
  }
  // Outside a canvas, one unit counts as one pixel.
  const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
  return ensureLayout(ui->fonts(), canvas != nullptr ? canvas->scaleFactor() : 1.0f, rect->rect().size());
}

void Text::draw(ui_detail::DrawContext& c) const {
  if (text_.empty()) return;
  const TextLayout& layout = ensureLayout(c.fonts, c.canvasScale, c.layout.rect.size());
  // Text made only of spaces has lines but no glyphs.
  if (layout.glyphs().empty() || layoutAtlas_ == nullptr) return;
  const glm::u8vec4 colour = ui_detail::toColour8(drawColour(c.alpha));
  const glm::mat3& m = c.layout.toScreen;
  const Rect& r = c.layout.rect;
  const float unitsPerPixel = 1.0f / c.canvasScale;
  const glm::vec2 topLeft{r.x, r.y + r.height};
  // Unrotated, unscaled text lands on whole pixels, which keeps it crisp.
  glm::vec2 snap{0.0f};
  if (m[0][1] == 0.0f && m[1][0] == 0.0f && std::abs(m[0][0] - c.canvasScale) < 1e-4f &&
      std::abs(m[1][1] - c.canvasScale) < 1e-4f) {
    const glm::vec2 origin = apply(m, topLeft);
    snap = glm::round(origin) - origin;
  }
  // Layout pixels run down from the top-left corner while the rectangle's Y runs up, hence the
  // minus sign.
  const auto toScreen = [&](glm::vec2 px) { return apply(m, topLeft + glm::vec2(px.x, -px.y) * unitsPerPixel) + snap; };
  for (const PlacedGlyph& g : layout.glyphs()) {
    c.out.setTexture(c.textures.glyph(*layoutAtlas_, g));
    // Corners go bottom left, top left, top right, bottom right; the texture coordinates must keep
    // the same order.
    c.out.quad({toScreen({g.min.x, g.max.y}), toScreen(g.min), toScreen({g.max.x, g.min.y}), toScreen(g.max)},
               {glm::vec2(g.uvMin.x, g.uvMax.y), g.uvMin, glm::vec2(g.uvMax.x, g.uvMin.y), g.uvMax}, colour);
  }
}

}  // namespace bl
