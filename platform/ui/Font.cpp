#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Result.h"

namespace bl {

class FontFace {
 public:
  static Result<std::unique_ptr<FontFace>> load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path.string() + ": cannot be opened");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto face = std::unique_ptr<FontFace>(new FontFace(std::move(data)));
    const int offset = stbtt_GetFontOffsetForIndex(face->data_.data(), 0);
    if (offset < 0 || stbtt_InitFont(&face->info_, face->data_.data(), offset) == 0) {
      return fail(path.string() + ": is not a TrueType font");
    }
    return face;
  }

  const stbtt_fontinfo& info() const { return info_; }
  const unsigned char* data() const { return data_.data(); }

 private:
  explicit FontFace(std::vector<unsigned char> data) : data_(std::move(data)) {}
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

namespace {

struct CodepointRange {
  char32_t first;
  char32_t last;
};

constexpr CodepointRange kRanges[] = {
    {0x20, 0x7E},      // Basic Latin
    {0xA0, 0x17F},     // Latin-1 supplement, Latin Extended-A
    {0x2010, 0x2027},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 0x20AC},  // euro
    {0x2190, 0x2193},  // arrows
    {0x2212, 0x2212},  // minus
    {0x2605, 0x2606},  // stars
    {0x2713, 0x2714},  // check marks
    {0xFFFD, 0xFFFD},  // replacement character
};

}  // namespace

FontAtlas::FontAtlas(const FontFace& face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
  const stbtt_fontinfo& info = face.info();
  scale_ = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(-descent) * scale_;
  lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale_;

  // Only characters the font has: a missing one would fail the whole pack.
  std::vector<int> wanted;
  for (const CodepointRange& range : kRanges) {
    for (char32_t cp = range.first; cp <= range.last; ++cp) {
      if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0) wanted.push_back(static_cast<int>(cp));
    }
  }
  BL_ASSERT(!wanted.empty(), "a font has printable characters");

  // Small sizes look better with horizontal oversampling; large ones do not need it.
  const int oversample = pixelSize <= 36 ? 2 : 1;
  std::vector<stbtt_packedchar> packed(wanted.size());
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
  range.array_of_unicode_codepoints = wanted.data();
  range.num_chars = static_cast<int>(wanted.size());
  range.chardata_for_range = packed.data();

  // Each try rasterises every glyph, so start from the first size the glyph boxes can fill: growing from the
  // smallest size was a good part of start-up at large sizes.
  double area = 0.0;
  for (int cp : wanted) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, cp, scale_ * static_cast<float>(oversample), scale_, &x0, &y0, &x1, &y1);
    area += static_cast<double>(x1 - x0 + oversample) * static_cast<double>(y1 - y0 + 1);
  }
  int w = 256, h = 256;
  while (w < 4096 && static_cast<double>(w) * h < area * 1.15) (h < w ? h : w) *= 2;

  bool done = false;
  while (!done && w <= 4096) {
    pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    stbtt_pack_context context{};
    if (stbtt_PackBegin(&context, pixels_.data(), w, h, 0, 1, nullptr) == 0) break;
    stbtt_PackSetOversampling(&context, static_cast<unsigned>(oversample), 1);
    done = stbtt_PackFontRanges(&context, face.data(), 0, &range, 1) != 0;
    stbtt_PackEnd(&context);
    if (done) {
      width_ = w;
      height_ = h;
    } else if (h < w) {
      h *= 2;
    } else {
      w *= 2;
    }
  }
  BL_ASSERT(done, "a font atlas fits in 4096 x 4096 texels");

  codepoints_.reserve(wanted.size());
  glyphs_.reserve(wanted.size());
  const glm::vec2 texel{1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.index = static_cast<std::uint32_t>(i);
    g.advance = p.xadvance;
    if (p.x1 > p.x0 && p.y1 > p.y0) {
      g.offsetMin = {p.xoff, p.yoff};
      g.offsetMax = {p.xoff2, p.yoff2};
      g.uvMin = glm::vec2(p.x0, p.y0) * texel;
      g.uvMax = glm::vec2(p.x1, p.y1) * texel;
    }
    codepoints_.push_back(static_cast<char32_t>(wanted[i]));
    glyphs_.push_back(g);
  }
  const auto replacement = std::lower_bound(codepoints_.begin(), codepoints_.end(), char32_t{0xFFFD});
  const auto question = std::lower_bound(codepoints_.begin(), codepoints_.end(), char32_t{'?'});
  replacement_ = static_cast<std::size_t>(
      (replacement != codepoints_.end() && *replacement == 0xFFFD ? replacement : question) - codepoints_.begin());
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::hasGlyph(char32_t codepoint) const {
  return std::binary_search(codepoints_.begin(), codepoints_.end(), codepoint);
}

const Glyph& FontAtlas::glyph(char32_t codepoint) const {
  const auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), codepoint);
  if (it == codepoints_.end() || *it != codepoint) return glyphs_[replacement_];
  return glyphs_[static_cast<std::size_t>(it - codepoints_.begin())];
}

float FontAtlas::kerning(char32_t left, char32_t right) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&face_.info(), static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

FontLibrary::FontLibrary(FontFiles files) : files_(std::move(files)) {}
FontLibrary::~FontLibrary() = default;

const FontFace* FontLibrary::face(FontStyle style) {
  const auto i = static_cast<std::size_t>(style);
  if (!faces_[i] && !failed_[i]) {
    auto loaded = FontFace::load(style == FontStyle::Bold ? files_.bold : files_.regular);
    if (loaded) {
      faces_[i] = std::move(loaded).value();
    } else {
      failed_[i] = true;
      log::error("font: {}; text in this style is not drawn", loaded.error());
    }
  }
  return faces_[i].get();
}

const FontAtlas* FontLibrary::atlas(FontStyle style, int pixelSize) {
  const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto& slot = atlases_[{static_cast<int>(style), size}];
  if (!slot) {
    const FontFace* f = face(style);
    if (f == nullptr) return nullptr;
    slot = std::make_unique<FontAtlas>(*f, size);
  }
  return slot.get();
}

}  // namespace bl
