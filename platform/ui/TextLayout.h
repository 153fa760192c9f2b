#pragma once
// TextLayout: UTF-8 text broken into lines and placed glyph by glyph inside a box, in pixels from the box's top-left
// corner (+Y down). Lines break at '\n', and, when wrapping, at the last space that keeps a line within the box's
// width; a word wider than the box breaks between characters. Trailing spaces do not count towards a line's width.
// Reusable: build() keeps the buffers' capacity, so laying out text of a similar size again allocates nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Font.h"

namespace bl {

// Where a block of text sits in its box (as the nine points of a keypad).
enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextLayoutSettings {
  // The box, pixels. Its width is the wrapping width.
  glm::vec2 boxSize{0.0f};
  bool wrap = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Multiplies the font's line height.
  float lineSpacing = 1.0f;
};

struct PlacedGlyph {
  glm::vec2 min;  // pixels from the box's top-left, +Y down
  glm::vec2 max;
  glm::vec2 uvMin;
  glm::vec2 uvMax;
  std::uint32_t glyph = 0;  // Glyph::index
};

struct TextLine {
  std::uint32_t firstGlyph = 0;
  std::uint32_t glyphCount = 0;
  float width = 0.0f;  // pixels, without trailing spaces
};

class TextLayout {
 public:
  void build(const FontAtlas& atlas, std::string_view utf8, const TextLayoutSettings& settings);
  void clear();

  // Visible glyphs only (spaces take room but have none).
  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  // The widest line and the height of all lines, pixels.
  float width() const { return width_; }
  float height() const { return height_; }

 private:
  void finishLine(std::uint32_t endGlyph, float width);

  std::vector<PlacedGlyph> glyphs_;
  std::vector<TextLine> lines_;
  std::uint32_t lineStart_ = 0;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace bl
