/*
 * Checks the shared texture atlas by reading its pages back on the CPU and comparing them with the
 * images that were put in. Seeded random images go in through add, and the helpers then look up
 * each entry's rectangle and test its texels, its one-texel border and its distance from the other
 * entries. The compaction tests fill or waste a page, call compact and run the same checks on the
 * new layout. The last test goes one level up, to the cache that uploads these pages, and follows
 * one sprite from one fake overlay target to another.
 */
#include "platform/ui/internal/UiAtlas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/internal/TextureCache.h"
#include "tests/platform/ui/UiFixture.h"

namespace bl::ui_detail {
namespace {

// An image whose every texel differs from its neighbours', so that a misplaced copy shows.
struct Source {
  int width, height, channels;
  std::vector<std::uint8_t> pixels;
};

// The generator is seeded by the caller, so the same seed and size give the same bytes on each
// run, and a failure can be repeated. The cast keeps the low eight bits of each random number.
Source makeSource(int width, int height, int channels, std::uint32_t seed) {
  Source s{width, height, channels, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * channels))};
  std::mt19937 random(seed);
  for (auto& p : s.pixels) p = static_cast<std::uint8_t>(random());
  return s;
}

// Pages are square and row by row with four bytes a texel, whatever the channel count of the
// source. On a page 256 wide, texel (3, 2) starts at byte (2 * 256 + 3) * 4 = 2060.
glm::u8vec4 texel(const UiAtlas& atlas, std::uint32_t page, int x, int y) {
  const UiAtlas::Page& p = atlas.pages()[page];
  const std::size_t at = (static_cast<std::size_t>(y) * p.size + x) * 4;
  return {p.pixels[at], p.pixels[at + 1], p.pixels[at + 2], p.pixels[at + 3]};
}

// The entry's texels and its border are what a texture of its own clamped to the edge (a sprite) or a glyph on a
// clear ground would sample.
void expectHolds(const UiAtlas& atlas, UiAtlas::EntryId id, const Source& s) {
  const UiAtlas::Entry& e = atlas.entry(id);
  int wrong = 0;
  // Both loops run from -1 up to and including the size, which takes in the border: a 4 x 4 source
  // is compared over 6 x 6 = 36 texels.
  for (int y = -1; y <= s.height; ++y) {
    for (int x = -1; x <= s.width; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < s.width && y < s.height;
      // Clamping makes a border texel expect its nearest edge texel. For a 4 x 4 sprite, (4, -1)
      // becomes (3, 0), which is byte 12 of the source.
      const int sx = std::clamp(x, 0, s.width - 1);
      const int sy = std::clamp(y, 0, s.height - 1);
      const std::size_t at = (static_cast<std::size_t>(sy) * s.width + sx) * static_cast<std::size_t>(s.channels);
      glm::u8vec4 want;
      if (s.channels == 4) {
        want = {s.pixels[at], s.pixels[at + 1], s.pixels[at + 2], s.pixels[at + 3]};
      } else {
        // A one-channel source is coverage: it is stored as white with the value in alpha, so its
        // border has to be white with alpha 0, not a copy of the edge.
        want = {255, 255, 255, inside ? s.pixels[at] : 0};
      }
      // Mismatches are counted and reported once per entry, as a misplaced copy would otherwise
      // print a failure for nearly every texel.
      if (texel(atlas, e.page, e.rect.x + x, e.rect.y + y) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "entry " << id << " (" << s.width << " x " << s.height << ", " << s.channels << " channels)";
}

void expectNoOverlap(const UiAtlas& atlas, const std::vector<UiAtlas::EntryId>& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const UiAtlas::Entry& a = atlas.entry(ids[i]);
    const int size = atlas.pages()[a.page].size;
    // The rectangle is widened by the border on each side: an entry at x = 1 that is 4 wide covers
    // 0 to 6. Borders therefore have to stay inside the page and apart from each other too.
    const Rect ra{static_cast<float>(a.rect.x - 1), static_cast<float>(a.rect.y - 1), static_cast<float>(a.rect.z + 2),
                  static_cast<float>(a.rect.w + 2)};
    EXPECT_TRUE(ra.x >= 0 && ra.y >= 0 && ra.x + ra.width <= size && ra.y + ra.height <= size) << "inside its page";
    // Starting at i + 1 compares each pair once and keeps an entry from being compared with
    // itself.
    for (std::size_t j = i + 1; j < ids.size(); ++j) {
      const UiAtlas::Entry& b = atlas.entry(ids[j]);
      if (a.page != b.page) continue;
      const Rect rb{static_cast<float>(b.rect.x - 1), static_cast<float>(b.rect.y - 1),
                    static_cast<float>(b.rect.z + 2), static_cast<float>(b.rect.w + 2)};
      EXPECT_TRUE(Rect::intersect(ra, rb).empty()) << "entries " << ids[i] << " and " << ids[j] << " overlap";
    }
  }
}

TEST(UiAtlasTest, SpritesAndGlyphsArePackedWithoutOverlapAndKeepTheirTexelsAndBorders) {
  UiAtlas atlas;
  std::vector<UiAtlas::EntryId> ids{atlas.white()};
  // The atlas's own white entry is checked like the added ones, against a 4 x 4 opaque source; ids
  // and sources stay in step by index.
  std::vector<Source> sources{makeSource(4, 4, 4, 0)};
  sources[0].pixels.assign(sources[0].pixels.size(), 255);
  std::mt19937 random(7);
  for (std::uint32_t i = 0; i < 120; ++i) {
    // Every third image is a sprite with sides of 1 to 90, the others are glyph-like, up to 30 x
    // 40. The mix makes the packer place very different heights side by side.
    const int channels = i % 3 == 0 ? 4 : 1;
    const int w = 1 + static_cast<int>(random() % (channels == 4 ? 90 : 30));
    const int h = 1 + static_cast<int>(random() % (channels == 4 ? 90 : 40));
    sources.push_back(makeSource(w, h, channels, i + 1));
    ids.push_back(atlas.add(w, h, channels, sources.back().pixels.data()));
  }
  expectNoOverlap(atlas, ids);
  // The contents are compared only after the last add, so an entry overwritten by a later one is
  // caught.
  for (std::size_t i = 0; i < ids.size(); ++i) expectHolds(atlas, ids[i], sources[i]);
}

TEST(UiAtlasTest, AFullPageGrowsAtCompactionWithoutLosingAnEntry) {
  UiAtlas atlas;
  std::vector<UiAtlas::EntryId> ids;
  std::vector<Source> sources;
  // Glyph-sized entries, more than the first page holds.
  for (std::uint32_t i = 0; atlas.pages().size() < 2; ++i) {
    sources.push_back(makeSource(20 + static_cast<int>(i % 7), 28 + static_cast<int>(i % 5), 1, i));
    ids.push_back(atlas.add(sources.back().width, sources.back().height, 1, sources.back().pixels.data()));
  }
  const int firstSize = atlas.pages()[0].size;
  EXPECT_TRUE(atlas.wantsCompaction()) << "an overflow page asks to be merged";
  // Made-up texture ids stand for uploaded pages, since no renderer takes part here. compact has
  // to return them to the caller and leave the merged page with id 0 and marked dirty, so that it
  // gets uploaded afresh.
  atlas.pages()[0].texture = 11;
  atlas.pages()[1].texture = 12;
  std::vector<TextureId> freed;
  atlas.compact(freed);
  EXPECT_EQ(freed, (std::vector<TextureId>{11, 12})) << "the old pages' textures are handed back";
  ASSERT_EQ(atlas.pages().size(), 1u);
  EXPECT_GT(atlas.pages()[0].size, firstSize);
  EXPECT_EQ(atlas.pages()[0].texture, 0u);
  EXPECT_TRUE(atlas.pages()[0].dirty);
  EXPECT_FALSE(atlas.wantsCompaction());
  ids.push_back(atlas.white());
  sources.push_back(makeSource(4, 4, 4, 0));
  sources.back().pixels.assign(sources.back().pixels.size(), 255);
  expectNoOverlap(atlas, ids);
  for (std::size_t i = 0; i < ids.size(); ++i) expectHolds(atlas, ids[i], sources[i]);
  // Texture coordinates follow the entry to its new page.
  const UiAtlas::Entry& e = atlas.entry(ids[0]);
  EXPECT_EQ(atlas.uv(ids[0], {0.0f, 0.0f}) * static_cast<float>(atlas.pages()[0].size), glm::vec2(e.rect.x, e.rect.y));
}

TEST(UiAtlasTest, ReleasedEntriesAreDroppedWhenTheyWasteThePage) {
  UiAtlas atlas;
  std::vector<UiAtlas::EntryId> released;
  // Six of these hold 6 * 220 * 220 = 290400 texels against 900 for the kept sprite, so once they
  // are released nearly all of the merged page is waste.
  const Source big = makeSource(220, 220, 4, 3);
  for (int i = 0; i < 6; ++i) released.push_back(atlas.add(big.width, big.height, 4, big.pixels.data()));
  const Source kept = makeSource(30, 30, 4, 4);
  const UiAtlas::EntryId keep = atlas.add(kept.width, kept.height, 4, kept.pixels.data());
  ASSERT_TRUE(atlas.wantsCompaction()) << "they overflow the first page";
  std::vector<TextureId> freed;
  atlas.compact(freed);
  EXPECT_FALSE(atlas.wantsCompaction());
  for (UiAtlas::EntryId id : released) atlas.release(id);
  EXPECT_TRUE(atlas.wantsCompaction()) << "most of the page is dead";
  atlas.compact(freed);
  ASSERT_EQ(atlas.pages().size(), 1u);
  EXPECT_EQ(atlas.pages()[0].size, UiAtlas::kMinPageSize);
  expectHolds(atlas, keep, kept);
  // A released id is given out again.
  EXPECT_EQ(atlas.add(kept.width, kept.height, 4, kept.pixels.data()), released.back());
}

// Another renderer (a window made again) gets the pages uploaded anew; a sprite keeps its one place in them.
TEST(TextureCacheTest, ANewTargetGetsThePagesAndEachSpriteKeepsItsPlace) {
  // The targets are declared before the cache and so outlive it when the test ends.
  test::FakeOverlayTarget first;
  test::FakeOverlayTarget second;
  TextureCache cache;
  // Every byte is 200, so reading a single texel at the sprite's place is enough to recognise it.
  const auto sprite = std::make_shared<Sprite>(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200));
  cache.bind(&first);
  const TextureSlot before = cache.sprite(sprite);
  cache.flush();
  cache.bind(&second);
  const TextureSlot after = cache.sprite(sprite);
  cache.flush();
  EXPECT_EQ(after.offset, before.offset) << "the same place, not a second copy";
  EXPECT_EQ(after.scale, before.scale);
  ASSERT_EQ(second.textures.count(after.texture), 1u) << "the page is the new target's";
  const auto& page = second.textures.at(after.texture);
  // The slot's offset is a fraction of the page, so multiplying by the page size gives the texel:
  // 0.25 on a 256 page is 64.
  const glm::ivec2 texel(after.offset * glm::vec2(page.width, page.height));
  EXPECT_EQ(page.pixels[(static_cast<std::size_t>(texel.y) * page.width + texel.x) * 4], 200);
  // Both fakes number their textures from 1, so an old id destroyed through the new target could
  // hit one of its live textures.
  EXPECT_EQ(second.destroyed + first.destroyed, 0) << "nothing of the old target is freed through the new one";
}

}  // namespace
}  // namespace bl::ui_detail
