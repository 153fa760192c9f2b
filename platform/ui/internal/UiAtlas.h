#pragma once
// UiAtlas: the UI's sprites and glyphs packed into a few square RGBA pages, so that the overlay draws most of a frame
// from one texture and batches across images and texts. Glyphs are stored as white with their coverage as alpha.
// Each entry keeps a one-texel border (its edge repeated for sprites, clear for glyphs), so that bilinear sampling
// at its edge reads what a texture of its own clamped to the edge would.
//
// Entries are placed on shelves. What does not fit opens another page; compact() (between frames, never while a
// frame's overlay holds coordinates into the pages) repacks the live entries into as few pages as they need, growing
// a page up to kMaxPageSize and dropping released entries. Entry ids stay valid across compactions until released.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Overlay.h"

namespace bl::ui_detail {

class UiAtlas {
 public:
  using EntryId = std::uint32_t;
  static constexpr int kMinPageSize = 512;
  static constexpr int kMaxPageSize = 2048;  // what GLES 3.0 guarantees
  static constexpr int kBorder = 1;

  struct Entry {
    std::uint32_t page = 0;
    glm::ivec4 rect{0};  // texels of the page, without the border: x, y, width, height
    bool live = false;
  };

  struct Page {
    int size = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, rows top to bottom
    TextureId texture = 0;             // the target's copy, 0 until uploaded
    bool dirty = true;                 // the pixels changed since the last upload
  };

  UiAtlas();

  // Whether an image of this size goes into a page at all (larger ones keep a texture of their own).
  static bool fits(int width, int height);
  // channels 4: straight-alpha RGBA, border extruded; channels 1: coverage, stored as white, border clear. Rows top to
  // bottom, `stride` bytes apart (0: packed).
  EntryId add(int width, int height, int channels, const std::uint8_t* pixels, int stride = 0);
  void release(EntryId id);
  const Entry& entry(EntryId id) const { return entries_[id]; }
  // A plain white entry, for untextured quads.
  EntryId white() const { return white_; }

  // Texture coordinates of an entry's texels (x, y in texels from its top-left) on its page.
  glm::vec2 uv(EntryId id, glm::vec2 texels) const;

  const std::vector<Page>& pages() const { return pages_; }
  std::vector<Page>& pages() { return pages_; }

  // Whether compact() would change anything: a page overflowed, or released entries waste much of the pages.
  bool wantsCompaction() const;
  // Repacks every live entry. Page textures the caller uploaded are listed in `freed` for it to destroy.
  void compact(std::vector<TextureId>& freed);

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };
  struct PageSpace {
    std::vector<Shelf> shelves;
    int top = 0;  // first free row below the shelves
  };

  // Texels from the page's top-left where a box fits, or x < 0.
  static glm::ivec2 place(PageSpace& space, int pageSize, glm::ivec2 box);
  void write(Page& page, glm::ivec2 at, int width, int height, int channels, const std::uint8_t* pixels, int stride);

  std::vector<Page> pages_;
  std::vector<PageSpace> spaces_;
  std::vector<Entry> entries_;
  std::vector<EntryId> freeIds_;
  EntryId white_ = 0;
  bool overflowed_ = false;
  long long liveArea_ = 0;
  long long deadArea_ = 0;
};

}  // namespace bl::ui_detail
