#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/internal/Utf8.h"
#include "tests/platform/ui/UiFixture.h"

namespace bl {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  FontLibrary fonts;
  const FontAtlas& atlas = *fonts.atlas(FontStyle::Regular, 20);
  TextLayout layout;

  // The text of each line, rebuilt from the glyph counts (spaces have no glyph, so compare without them).
  std::vector<std::size_t> glyphsPerLine() const {
    std::vector<std::size_t> counts;
    for (const TextLine& line : layout.lines()) counts.push_back(line.glyphCount);
    return counts;
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidthAndBreaksOverlongWords) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::size_t> glyphs;  // per line
  };
  const Case cases[] = {
      {"Drive to the bus stop", 0.0f, {17}},  // no width: one line
      {"Drive to the bus stop", 1000.0f, {17}},
      {"Drive to the bus stop", 90.0f, {7, 6, 4}},  // "Drive to" / "the bus" / "stop"
      {"Drive   to", 60.0f, {5, 2}},                // runs of spaces are one break
      {"Supercalifragilistic", 80.0f, {}},          // checked below: every line fits
      {"one\ntwo\n\nfour", 1000.0f, {3, 3, 0, 4}},
      {"trailing   ", 1000.0f, {8}},
  };
  for (const Case& c : cases) {
    layout.build(atlas, c.text, {.boxSize = {c.width, 100.0f}, .wrap = true});
    if (!c.glyphs.empty()) {
      EXPECT_EQ(glyphsPerLine(), c.glyphs) << c.text << " in " << c.width;
    }
    if (c.width <= 0.0f) continue;
    for (const TextLine& line : layout.lines()) EXPECT_LE(line.width, c.width + 0.5f) << c.text << " in " << c.width;
    for (const PlacedGlyph& g : layout.glyphs()) {
      EXPECT_LE(g.max.x, c.width + 2.0f) << c.text << ": no glyph sticks out of the box";
    }
  }
  layout.build(atlas, "Supercalifragilistic", {.boxSize = {80.0f, 100.0f}});
  EXPECT_GT(layout.lines().size(), 2u) << "a word wider than the box breaks between characters";

  layout.build(atlas, "Drive to the bus stop", {.boxSize = {90.0f, 100.0f}, .wrap = false});
  EXPECT_EQ(layout.lines().size(), 1u) << "wrapping off";
}

TEST_F(TextLayoutTest, LinesStackByLineHeightAndAlignInTheirBox) {
  layout.build(atlas, "ab\nabcd", {.boxSize = {200, 100}, .alignment = TextAnchor::LowerRight});
  ASSERT_EQ(layout.lines().size(), 2u);
  EXPECT_NEAR(layout.height(), 2.0f * atlas.lineHeight(), 1e-4f);
  // Right-aligned: both lines end at the box's right edge (within a glyph's side bearing).
  const PlacedGlyph& lastOfFirst = layout.glyphs()[1];
  const PlacedGlyph& lastOfSecond = layout.glyphs()[5];
  EXPECT_NEAR(lastOfFirst.max.x, lastOfSecond.max.x, 2.0f);
  EXPECT_NEAR(lastOfSecond.max.x, 200.0f, 3.0f);
  // Bottom-aligned: the last line's baseline sits a descent above the bottom.
  EXPECT_NEAR(lastOfSecond.max.y, 100.0f - atlas.descent(), 3.0f);
  EXPECT_GT(lastOfSecond.min.y, lastOfFirst.min.y + atlas.lineHeight() - 1.0f);

  layout.build(atlas, "Centre", {.boxSize = {200, 100}, .alignment = TextAnchor::MiddleCenter});
  const float left = layout.glyphs().front().min.x;
  const float right = layout.glyphs().back().max.x;
  EXPECT_NEAR(left + right, 200.0f, 3.0f);
}

TEST_F(TextLayoutTest, Utf8DecodesAndBadBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  const Case cases[] = {
      {"Bus", U"Bus"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},  // été
      {"\xE2\x82\xAC"
       "5",
       U"\u20AC5"},                         // €5
      {"\xF0\x9F\x9A\x8C", U"\U0001F68C"},  // a bus, outside the atlas but decoded
      {"a\xFF"
       "b",
       U"a\uFFFD"
       "b"},                                    // a stray byte
      {"\xC3", U"\uFFFD"},                      // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const Case& c : cases) {
    std::u32string out;
    for (std::size_t pos = 0; pos < c.bytes.size();) out.push_back(ui_detail::decodeUtf8(c.bytes, pos));
    EXPECT_EQ(out, c.decoded);
  }
  // Accented letters are in the atlas; characters outside it draw as the replacement glyph.
  EXPECT_TRUE(atlas.hasGlyph(U'\u00E9'));
  EXPECT_TRUE(atlas.hasGlyph(U'\u20AC'));
  EXPECT_FALSE(atlas.hasGlyph(U'\U0001F68C'));
  EXPECT_EQ(&atlas.glyph(U'\U0001F68C'), &atlas.glyph(U'\uFFFD'));
}

// Every glyph sits inside its atlas, carries ink and overlaps no other, at sizes that fit the first try and sizes
// that need a larger atlas.
TEST(FontAtlasTest, GlyphsAreBakedInsideTheAtlasWithoutOverlapAtEverySize) {
  FontLibrary fonts;
  const std::u32string sample = U"AaBbgjQ@W%0\u00E9\u00C5\u20AC\u2026\u2605\uFFFD";
  struct Case {
    FontStyle style;
    int pixelSize;
  };
  const Case cases[] = {{FontStyle::Regular, 8}, {FontStyle::Regular, 20}, {FontStyle::Bold, 36},
                        {FontStyle::Bold, 37},   {FontStyle::Regular, 96}, {FontStyle::Bold, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelSize);
    const FontAtlas& atlas = *fonts.atlas(c.style, c.pixelSize);
    const glm::vec2 size{static_cast<float>(atlas.width()), static_cast<float>(atlas.height())};
    std::vector<std::pair<glm::ivec2, glm::ivec2>> boxes;
    for (char32_t cp : sample) {
      const Glyph& g = atlas.glyph(cp);
      const glm::ivec2 lo(glm::round(g.uvMin * size));
      const glm::ivec2 hi(glm::round(g.uvMax * size));
      ASSERT_TRUE(lo.x >= 0 && lo.y >= 0 && hi.x <= atlas.width() && hi.y <= atlas.height());
      ASSERT_TRUE(hi.x > lo.x && hi.y > lo.y) << static_cast<std::uint32_t>(cp);
      int ink = 0;
      for (int y = lo.y; y < hi.y; ++y) {
        for (int x = lo.x; x < hi.x; ++x) ink += atlas.pixels()[static_cast<std::size_t>(y * atlas.width() + x)];
      }
      EXPECT_GT(ink, 0) << static_cast<std::uint32_t>(cp);
      for (const auto& [blo, bhi] : boxes) {
        const bool apart = hi.x <= blo.x || bhi.x <= lo.x || hi.y <= blo.y || bhi.y <= lo.y;
        EXPECT_TRUE(apart) << static_cast<std::uint32_t>(cp);
      }
      boxes.emplace_back(lo, hi);
    }
  }
}

// Glyphs are drawn one by one as they are first asked for, in places of their own: each must still be exactly what
// stb_truetype's packer bakes for it with every glyph at once (advance, offsets and every texel of its block).
TEST(FontAtlasTest, GlyphsDrawnOnDemandAreExactlyThoseOfTheWholePack) {
  const FontFiles files;
  struct Case {
    FontStyle style;
    int pixelSize;
  };
  const Case cases[] = {{FontStyle::Regular, 8},
                        {FontStyle::Regular, 20},
                        {FontStyle::Bold, 36},
                        {FontStyle::Bold, 37},
                        {FontStyle::Regular, 96}};
  std::u32string sample = U"\u00E9\u00C5\u0141\u20AC\u2026\u2605\u2713\uFFFD";
  for (char32_t c = 0x20; c < 0x7F; ++c) sample += c;
  FontLibrary fonts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelSize);
    std::ifstream in(c.style == FontStyle::Bold ? files.bold : files.regular, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(data.empty());
    const int oversample = c.pixelSize <= 36 ? 2 : 1;
    std::vector<int> codepoints(sample.begin(), sample.end());
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(c.pixelSize));
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    constexpr int kSide = 2048;
    std::vector<unsigned char> whole(static_cast<std::size_t>(kSide * kSide));
    stbtt_pack_context context{};
    ASSERT_NE(stbtt_PackBegin(&context, whole.data(), kSide, kSide, 0, 1, nullptr), 0);
    stbtt_PackSetOversampling(&context, static_cast<unsigned>(oversample), 1);
    ASSERT_NE(stbtt_PackFontRanges(&context, data.data(), 0, &range, 1), 0);
    stbtt_PackEnd(&context);

    const FontAtlas& atlas = *fonts.atlas(c.style, c.pixelSize);
    const glm::vec2 size{static_cast<float>(atlas.width()), static_cast<float>(atlas.height())};
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
      SCOPED_TRACE(codepoints[i]);
      const stbtt_packedchar& p = packed[i];
      const Glyph& g = atlas.glyph(static_cast<char32_t>(codepoints[i]));
      EXPECT_EQ(g.advance, p.xadvance);
      if (p.x1 <= p.x0 || p.y1 <= p.y0) {
        EXPECT_EQ(g.uvMax, g.uvMin);
        continue;
      }
      EXPECT_EQ(g.offsetMin, glm::vec2(p.xoff, p.yoff));
      EXPECT_EQ(g.offsetMax, glm::vec2(p.xoff2, p.yoff2));
      const glm::ivec2 lo(glm::round(g.uvMin * size));
      const glm::ivec2 hi(glm::round(g.uvMax * size));
      ASSERT_EQ(hi - lo, glm::ivec2(p.x1 - p.x0, p.y1 - p.y0));
      int differing = 0;
      for (int y = 0; y < hi.y - lo.y; ++y) {
        for (int x = 0; x < hi.x - lo.x; ++x) {
          differing += atlas.pixels()[static_cast<std::size_t>((lo.y + y) * atlas.width() + lo.x + x)] !=
                       whole[static_cast<std::size_t>((p.y0 + y) * kSide + p.x0 + x)];
        }
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

// A font file that is missing or no font (empty, text, cut off, a folder) is refused: that style draws nothing,
// and nothing reads past the end of the file.
TEST(FontAtlasTest, AFontFileThatIsNoFontGivesNoAtlas) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "busline-font-test";
  std::filesystem::create_directories(dir / "folder.ttf");
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  std::ifstream real(FontFiles{}.regular, std::ios::binary);
  std::string head(4096, '\0');
  real.read(head.data(), static_cast<std::streamsize>(head.size()));
  const std::filesystem::path cases[] = {
      dir / "missing.ttf",
      write("empty.ttf", ""),
      write("short.ttf", std::string("\0\1\0\0", 4)),
      write("text.ttf", std::string(200, 'x')),
      write("cut.ttf", head),
      dir / "folder.ttf",
  };
  for (const std::filesystem::path& file : cases) {
    FontLibrary fonts({.regular = file, .bold = file});
    EXPECT_EQ(fonts.atlas(FontStyle::Regular, 20), nullptr) << file;
    EXPECT_EQ(fonts.atlas(FontStyle::Bold, 20), nullptr) << file;
  }
  std::filesystem::remove_all(dir);
}

class TextComponentTest : public test::UiFixture {};

TEST_F(TextComponentTest, LayoutFollowsTheCanvasScaleAndIsRebuiltOnlyOnChange) {
  makeCanvas();
  GameObject& o = element("Story", {0, 0}, {300, 200});
  auto& text = o.addComponent<Text>();
  text.setText("Pick up the passenger at the station and drop them at the school before the bell rings.");
  text.setFontSize(24);
  const std::size_t lines = text.lineCount();
  EXPECT_GT(lines, 2u);
  const PlacedGlyph* before = text.layout().glyphs().data();
  text.setText(text.text());  // same text: no new layout
  EXPECT_EQ(text.layout().glyphs().data(), before);
  EXPECT_EQ(text.lineCount(), lines);

  // On a screen twice the size the glyphs are baked twice as large, and the lines break the same way.
  test::FakeOverlayTarget big;
  big.size = {2560, 1440};
  useOverlay(big);
  EXPECT_EQ(text.lineCount(), lines);
  EXPECT_NEAR(text.layout().height(), 2.0f * ui.fonts().atlas(FontStyle::Regular, 24)->lineHeight() * lines, 2.0f);
  engine.services().provide<OverlayTarget>(nullptr);
}

}  // namespace
}  // namespace bl
