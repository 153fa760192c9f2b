#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/internal/Utf8.h"

namespace bl {

namespace {

bool isBreakingSpace(char32_t cp) { return cp == U' ' || cp == U'\t'; }

// A box edge may sit half a pixel short because of rounding elsewhere; do not wrap for that.
constexpr float kWrapSlackPixels = 0.5f;

}  // namespace

void TextLayout::clear() {
  glyphs_.clear();
  lines_.clear();
  lineStart_ = 0;
  width_ = 0.0f;
  height_ = 0.0f;
}

void TextLayout::finishLine(std::uint32_t endGlyph, float width) {
  lines_.push_back({.firstGlyph = lineStart_, .glyphCount = endGlyph - lineStart_, .width = width});
  lineStart_ = endGlyph;
}

void TextLayout::build(const FontAtlas& atlas, std::string_view utf8, const TextLayoutSettings& settings) {
  clear();
  if (utf8.empty()) return;
  const bool wrapping = settings.wrap && settings.boxSize.x > 0.0f;
  const float maxWidth = settings.boxSize.x + kWrapSlackPixels;

  float pen = 0.0f;
  float inkEnd = 0.0f;  // pen after the line's last non-space character
  bool lineHasInk = false;
  // The last place this line could break: the glyph that would start the next line, this line's width up to the
  // spaces, and the pen after the spaces (where the next line's first word starts now).
  std::int64_t breakGlyph = -1;
  float breakWidth = 0.0f;
  float breakPen = 0.0f;
  char32_t previous = 0;
  bool previousWasSpace = false;

  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = ui_detail::decodeUtf8(utf8, pos);
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      finishLine(static_cast<std::uint32_t>(glyphs_.size()), inkEnd);
      pen = inkEnd = 0.0f;
      lineHasInk = false;
      breakGlyph = -1;
      previous = 0;
      previousWasSpace = false;
      continue;
    }
    const char32_t shown = cp == U'\t' ? U' ' : cp;
    const Glyph& glyph = atlas.glyph(shown);
    const float kern = previous != 0 ? atlas.kerning(previous, shown) : 0.0f;
    if (isBreakingSpace(cp)) {
      if (lineHasInk && !previousWasSpace) breakWidth = inkEnd;
      pen += kern + glyph.advance;
      if (lineHasInk) {
        breakGlyph = static_cast<std::int64_t>(glyphs_.size());
        breakPen = pen;
      }
      previous = shown;
      previousWasSpace = true;
      continue;
    }

    float x = pen + kern;
    if (wrapping && lineHasInk && x + glyph.advance > maxWidth) {
      if (breakGlyph >= 0) {
        // Carry the word begun after the last space over to a new line.
        finishLine(static_cast<std::uint32_t>(breakGlyph), breakWidth);
        for (std::size_t i = static_cast<std::size_t>(breakGlyph); i < glyphs_.size(); ++i) {
          glyphs_[i].min.x -= breakPen;
          glyphs_[i].max.x -= breakPen;
        }
        x -= breakPen;
      } else {
        finishLine(static_cast<std::uint32_t>(glyphs_.size()), inkEnd);
        x = 0.0f;
      }
      breakGlyph = -1;
    }
    glyphs_.push_back({.min = {x + glyph.offsetMin.x, glyph.offsetMin.y},
                       .max = {x + glyph.offsetMax.x, glyph.offsetMax.y},
                       .uvMin = glyph.uvMin,
                       .uvMax = glyph.uvMax,
                       .glyph = glyph.index});
    pen = x + glyph.advance;
    inkEnd = pen;
    lineHasInk = true;
    previous = shown;
    previousWasSpace = false;
  }
  finishLine(static_cast<std::uint32_t>(glyphs_.size()), inkEnd);

  // Place the lines in the box.
  const float lineHeight = atlas.lineHeight() * settings.lineSpacing;
  height_ = lineHeight * static_cast<float>(lines_.size());
  for (const TextLine& line : lines_) width_ = std::max(width_, line.width);
  const auto a = static_cast<int>(settings.alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  const float top = row == 0 ? 0.0f : row == 1 ? 0.5f * (settings.boxSize.y - height_) : settings.boxSize.y - height_;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const TextLine& line = lines_[l];
    const float room = settings.boxSize.x - line.width;
    const float dx = column == 0 ? 0.0f : column == 1 ? 0.5f * room : room;
    const float baseline = top + atlas.ascent() + lineHeight * static_cast<float>(l);
    for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      glyphs_[i].min += glm::vec2(dx, baseline);
      glyphs_[i].max += glm::vec2(dx, baseline);
    }
  }
}

}  // namespace bl
