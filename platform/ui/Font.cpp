/*
 * Loads fonts and builds glyph atlases whose pixels are drawn on demand. A request for an atlas
 * first finds or maps the face of its style, then measures the supported characters, packs their
 * boxes and fixes their texture coordinates. Pixels stay zero until a glyph is first looked up,
 * when its outline is rasterised into the place reserved for it. Faces and atlases are cached, and
 * an atlas keeps using its face after construction, so the face must outlive it.
 */
#include "platform/ui/Font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Result.h"

namespace bl {

// The font file is mapped, not read: only the tables and outlines of the glyphs drawn become resident.
class FontFace {
 public:
  static Result<std::unique_ptr<FontFace>> load(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(path.string() + ": cannot be opened");
    struct stat status {};
    const bool sized = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // Anything but a regular file counts as size 0 and is refused by the size check below.
    const auto size = sized ? static_cast<std::size_t>(status.st_size) : 0;
    // Shorter than a font's table directory: stb_truetype would read past its end.
    if (size < kSmallestFont) {
      ::close(fd);
      return fail(path.string() + ": is not a TrueType font");
    }
    // The mapping stays valid after its descriptor is closed.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return fail(path.string() + ": cannot be read");
    // From here the face owns the mapping, so the failure return below unmaps it through the
    // destructor.
    auto face = std::unique_ptr<FontFace>(new FontFace(static_cast<const unsigned char*>(mapped), size));
    const int offset = stbtt_GetFontOffsetForIndex(face->data_, 0);
    if (offset < 0 || !face->tablesInside(static_cast<std::size_t>(offset)) ||
        stbtt_InitFont(&face->info_, face->data_, offset) == 0) {
      return fail(path.string() + ": is not a TrueType font");
    }
    return face;
  }
  ~FontFace() { ::munmap(const_cast<unsigned char*>(data_), size_); }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const stbtt_fontinfo& info() const { return info_; }
  const unsigned char* data() const { return data_; }

 private:
  // The offset table and one table record.
  static constexpr std::size_t kSmallestFont = 12 + 16;
  // Reads bytes most significant first: 0x01, 0x02 gives 258. There is no bounds check, so the
  // caller must first know that the bytes lie inside the file.
  std::uint32_t bigEndian(std::size_t at, int bytes) const {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | data_[at + static_cast<std::size_t>(i)];
    return value;
  }
  // stb_truetype trusts the table directory: a cut-off file would send it past the end.
  bool tablesInside(std::size_t font) const {
    if (font + 12 > size_) return false;
    const std::size_t tables = bigEndian(font + 4, 2);
    // The directory is 12 bytes plus 16 per table, so 10 tables need 172 bytes. This must hold
    // before the loop reads the records.
    if (font + 12 + tables * 16 > size_) return false;
    for (std::size_t i = 0; i < tables; ++i) {
      const std::size_t record = font + 12 + i * 16;
      // The offset and length are added in 64 bits; in 32 bits a huge pair could wrap round to a
      // small sum and pass.
      if (std::uint64_t{bigEndian(record + 8, 4)} + bigEndian(record + 12, 4) > size_) return false;
    }
    return true;
  }
  FontFace(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  const unsigned char* data_;
  std::size_t size_;
  stbtt_fontinfo info_{};
};

namespace {

struct CodepointRange {
  char32_t first;
  char32_t last;
};

// Ranges must stay ascending and must not overlap: codepoints are stored in this order and later
// found by binary search.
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
  // The pixel size is the height of the em square. With 2048 units per em and size 32 the scale is
  // 1/64, so an advance of 1024 units becomes 16 pixels.
  scale_ = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  // The font gives descent as a negative number below the baseline; it is kept as a positive
  // distance.
  descent_ = static_cast<float>(-descent) * scale_;
  lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale_;

  // Small sizes look better with horizontal oversampling (drawn wider, then box-filtered); large ones do not need it.
  oversample_ = pixelSize <= 36 ? 2 : 1;
  for (const CodepointRange& range : kRanges) {
    for (char32_t cp = range.first; cp <= range.last; ++cp) {
      const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
      // Index 0 means the font lacks the character. Leaving it out makes glyph() fall back to the
      // replacement.
      if (index == 0) continue;
      // The box and offsets stb_truetype's packer gives the glyph, with the shift that centres its filter.
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphBitmapBoxSubpixel(&info, index, scale_ * static_cast<float>(oversample_), scale_, 0.0f, 0.0f, &x0,
                                      &y0, &x1, &y1);
      int advance = 0, leftBearing = 0;
      stbtt_GetGlyphHMetrics(&info, index, &advance, &leftBearing);
      const glm::ivec2 size{x1 - x0 + oversample_ - 1, y1 - y0};
      const float recip = 1.0f / static_cast<float>(oversample_);
      // With oversampling 2 the bitmap has one extra column and the shift is -1/4 pixel; with 1
      // both vanish.
      const float shift = static_cast<float>(-(oversample_ - 1)) / (2.0f * static_cast<float>(oversample_));
      Glyph g;
      g.index = static_cast<std::uint32_t>(glyphs_.size());
      g.advance = scale_ * static_cast<float>(advance);
      // A blank glyph such as the space keeps its advance but gets size 0, which packing and
      // drawing skip.
      const bool inked = size.x > 0 && size.y > 0;
      if (inked) {
        g.offsetMin = {static_cast<float>(x0) * recip + shift, static_cast<float>(y0) + 0.0f};
        g.offsetMax = {static_cast<float>(x0 + size.x) * recip + shift, static_cast<float>(y0 + size.y) + 0.0f};
      }
      // The three vectors grow together, so one position names the same glyph in all of them.
      codepoints_.push_back(cp);
      glyphs_.push_back(g);
      places_.push_back({.size = inked ? size : glm::ivec2(0), .glyphIndex = index});
    }
  }
  BL_ASSERT(!codepoints_.empty(), "a font has printable characters");

  // Shelves of glyphs, tallest first, a texel apart; the atlas starts at the size their area needs and grows until
  // every glyph has its place.
  std::vector<std::size_t> order(places_.size());
  double area = 0.0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
    area += static_cast<double>(places_[i].size.x + 1) * static_cast<double>(places_[i].size.y + 1);
  }
  // Sorting by height keeps glyphs of similar height on one shelf, which wastes less space beneath
  // the short ones.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return places_[a].size.y > places_[b].size.y; });
  // A failed attempt leaves some places already written; the next attempt starts again from the
  // corner and overwrites them.
  const auto fits = [&](int w, int h) {
    glm::ivec2 pen{1, 1};
    int shelf = 0;
    for (const std::size_t i : order) {
      Place& place = places_[i];
      if (place.size.x == 0) continue;
      // In a 256 wide atlas, a 10 wide glyph at x 250 would need 261, so it opens a new shelf at x
      // 1.
      if (pen.x + place.size.x + 1 > w) pen = {1, pen.y + shelf + 1}, shelf = 0;
      // The width is tested again because a glyph may be too wide even for an empty shelf.
      if (pen.x + place.size.x + 1 > w || pen.y + place.size.y + 1 > h) return false;
      place.at = pen;
      pen.x += place.size.x + 1;
      shelf = std::max(shelf, place.size.y);
    }
    return true;
  };
  int w = 256, h = 256;
  while (w < 4096 && static_cast<double>(w) * h < area * 1.15) (h < w ? h : w) *= 2;
  while (!fits(w, h)) {
    BL_ASSERT(w < 4096 || h < 4096, "a font atlas fits in 4096 x 4096 texels");
    (h < w ? h : w) *= 2;
  }
  width_ = w;
  height_ = h;
  // Zeroed memory keeps the gaps between glyphs, and glyphs not yet drawn, blank.
  pixels_.reset(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1)));
  BL_ASSERT(pixels_ != nullptr, "memory for a font atlas");
  const glm::vec2 texel{1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    if (places_[i].size.x == 0) continue;
    glyphs_[i].uvMin = glm::vec2(places_[i].at) * texel;
    glyphs_[i].uvMax = glm::vec2(places_[i].at + places_[i].size) * texel;
  }

  // lower_bound may stop at a different codepoint or at the end, so the match is checked before
  // use; otherwise the position found for the question mark is taken.
  const auto replacement = std::lower_bound(codepoints_.begin(), codepoints_.end(), char32_t{0xFFFD});
  const auto question = std::lower_bound(codepoints_.begin(), codepoints_.end(), char32_t{'?'});
  replacement_ = static_cast<std::size_t>(
      (replacement != codepoints_.end() && *replacement == 0xFFFD ? replacement : question) - codepoints_.begin());
}

// The pixels come from calloc, so they must be released with free, not delete.
void FontAtlas::FreeBytes::operator()(std::uint8_t* bytes) const { std::free(bytes); }

// Although const, this writes the atlas pixels. The drawn flag is set before the blank check so
// that blank glyphs are not tried again either.
void FontAtlas::draw(std::size_t i) const {
  Place& place = places_[i];
  place.drawn = true;
  if (place.size.x == 0) return;
  // As stb_truetype's packer draws it: the outline at the oversampled scale, then the box filter over the block.
  float shiftX = 0.0f, shiftY = 0.0f;
  stbtt_MakeGlyphBitmapSubpixelPrefilter(
      &face_.info(),
      pixels_.get() + static_cast<std::size_t>(place.at.y) * static_cast<std::size_t>(width_) + place.at.x,
      place.size.x, place.size.y, width_, scale_ * static_cast<float>(oversample_), scale_, 0.0f, 0.0f, oversample_, 1,
      &shiftX, &shiftY, place.glyphIndex);
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::hasGlyph(char32_t codepoint) const {
  return std::binary_search(codepoints_.begin(), codepoints_.end(), codepoint);
}

// Drawing happens before the return, so the texture area of the returned glyph is already filled.
// Every unsupported codepoint shares the replacement's entry.
const Glyph& FontAtlas::glyph(char32_t codepoint) const {
  const auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), codepoint);
  const std::size_t i =
      it == codepoints_.end() || *it != codepoint ? replacement_ : static_cast<std::size_t>(it - codepoints_.begin());
  if (!places_[i].drawn) draw(i);
  return glyphs_[i];
}

float FontAtlas::kerning(char32_t left, char32_t right) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&face_.info(), static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

FontLibrary::FontLibrary(FontFiles files) : files_(std::move(files)) {}
FontLibrary::~FontLibrary() = default;

// A failure is remembered per style, so a bad file is tried and logged once and later calls return
// null.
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
  // The key uses the clamped size, so all requests beyond a limit share one atlas. If the face is
  // missing the slot stays empty, and the next call asks for the face again.
  auto& slot = atlases_[{static_cast<int>(style), size}];
  if (!slot) {
    const FontFace* f = face(style);
    if (f == nullptr) return nullptr;
    slot = std::make_unique<FontAtlas>(*f, size);
  }
  return slot.get();
}

}  // namespace bl
