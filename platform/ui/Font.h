#pragma once
// Fonts: DejaVu Sans (regular and bold) rasterised by stb_truetype into one coverage atlas per pixel size on first
// use. An atlas holds Basic Latin, Latin-1, Latin Extended-A and the punctuation and symbols the game shows (dashes,
// quotes, bullet, ellipsis, euro, arrows, minus, check mark, star); other characters draw as the replacement glyph.
// Every glyph's place is laid out when the atlas is made, but its pixels are drawn there only when glyph() first
// returns it: a screen shows a few dozen of the ~400 characters. Sizes are em sizes in pixels. Owned by the UiSystem
// (UiSystem::fonts()); atlases live as long as it. Main thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

enum class FontStyle : std::uint8_t { Regular, Bold };

struct Glyph {
  // The glyph's quad relative to the pen on the baseline, in pixels, +Y down; empty for spaces.
  glm::vec2 offsetMin{0.0f};
  glm::vec2 offsetMax{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  float advance = 0.0f;
  std::uint32_t index = 0;  // in its atlas, 0 .. FontAtlas::glyphCount()
};

class FontFace;

class FontAtlas {
 public:
  FontAtlas(const FontFace& face, int pixelSize);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  int pixelSize() const { return pixelSize_; }
  // Pixels above and below the baseline (both positive), and from one baseline to the next.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return lineHeight_; }
  // The replacement glyph for characters the atlas does not hold. Draws the glyph's pixels into the atlas the first
  // time it is asked for.
  const Glyph& glyph(char32_t codepoint) const;
  bool hasGlyph(char32_t codepoint) const;
  std::size_t glyphCount() const { return glyphs_.size(); }
  // Extra advance between two characters, pixels (usually <= 0).
  float kerning(char32_t left, char32_t right) const;

  // One byte of coverage per texel, rows top to bottom; a glyph's texels are drawn once glyph() has returned it.
  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const std::uint8_t> pixels() const {
    return {pixels_.get(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)};
  }

 private:
  const FontFace& face_;
  int pixelSize_;
  float scale_ = 0.0f;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineHeight_ = 0.0f;
  struct FreeBytes {
    void operator()(std::uint8_t* bytes) const;
  };
  struct Place {
    glm::ivec2 at{0};    // the drawn block's top-left texel
    glm::ivec2 size{0};  // empty for spaces
    int glyphIndex = 0;  // the font's
    bool drawn = false;
  };
  void draw(std::size_t i) const;

  int oversample_ = 1;                 // horizontal
  std::vector<char32_t> codepoints_;   // sorted
  std::vector<Glyph> glyphs_;          // parallel to codepoints_
  mutable std::vector<Place> places_;  // parallel to codepoints_
  std::size_t replacement_ = 0;
  int width_ = 0;
  int height_ = 0;
  // Zeroed by calloc: the pages of a large atlas that no drawn glyph touches are never made resident.
  std::unique_ptr<std::uint8_t, FreeBytes> pixels_;
};

struct FontFiles {
  std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class FontLibrary {
 public:
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 256;

  explicit FontLibrary(FontFiles files = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The atlas of a style at a pixel size (clamped to kMinPixelSize..kMaxPixelSize), baked on first use. Null when
  // the style's font file cannot be read (logged once); text in that style then draws nothing.
  const FontAtlas* atlas(FontStyle style, int pixelSize);

 private:
  const FontFace* face(FontStyle style);

  FontFiles files_;
  std::unique_ptr<FontFace> faces_[2];
  bool failed_[2] = {false, false};
  std::map<std::pair<int, int>, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace bl
