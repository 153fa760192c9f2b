/*
 * Packs small images into square RGBA pages held in memory, in rows called shelves that fill from
 * left to right. add finds a place, copies the pixels with a border around them and returns an id;
 * release only marks the entry dead and counts its area. The space comes back in compact, which
 * repacks the live entries onto new pages. Ids stay the same through that, but pages and rects
 * change, so they must be read again afterwards.
 */
#include "platform/ui/internal/UiAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Assert.h"

namespace bl::ui_detail {

namespace {

constexpr int kWhiteSize = 4;

glm::ivec2 boxOf(const glm::ivec4& rect) { return {rect.z + 2 * UiAtlas::kBorder, rect.w + 2 * UiAtlas::kBorder}; }

}  // namespace

UiAtlas::UiAtlas() {
  // Room for a run's sprites and glyphs, so that placing one later allocates nothing.
  entries_.reserve(4096);
  const std::vector<std::uint8_t> white(kWhiteSize * kWhiteSize * 4, 255);
  // Being the first entry, it also creates the first page, so pages_ is never empty and
  // pages_.back() is valid elsewhere.
  white_ = add(kWhiteSize, kWhiteSize, 4, white.data());
}

bool UiAtlas::fits(int width, int height) {
  // With its borders an entry spans at most a quarter of the largest page's side. add relies on
  // kMinPageSize being no less than that, as a new page may be of the smallest size.
  constexpr int kLargest = kMaxPageSize / 4 - 2 * kBorder;
  return width > 0 && height > 0 && width <= kLargest && height <= kLargest;
}

// Returns the corner of the box, border included, or {-1, -1} with the space unchanged when it
// does not fit. Among the shelves with room it picks the lowest one that is tall enough.
glm::ivec2 UiAtlas::place(PageSpace& space, int pageSize, glm::ivec2 box) {
  Shelf* best = nullptr;
  for (Shelf& shelf : space.shelves) {
    if (shelf.height < box.y || shelf.x + box.x > pageSize) continue;
    if (best == nullptr || shelf.height < best->height) best = &shelf;
  }
  // A shelf much taller than the box wastes its height; a new one is better while there is room for it.
  if (best != nullptr && best->height > box.y + box.y / 2 && space.top + box.y <= pageSize) best = nullptr;
  // For a box 20 high, a shelf of up to 30 is shared; one of 31 is used only if the page has no
  // room for a new shelf.
  if (best == nullptr) {
    if (space.top + box.y > pageSize || box.x > pageSize) return {-1, -1};
    if (space.shelves.capacity() == 0) space.shelves.reserve(128);
    space.shelves.push_back({space.top, box.y, 0});
    space.top += box.y;
    best = &space.shelves.back();
  }
  const glm::ivec2 at{best->x, best->y};
  best->x += box.x;
  return at;
}

void UiAtlas::write(Page& page, glm::ivec2 at, int width, int height, int channels, const std::uint8_t* pixels,
                    int stride) {
  // A stride of 0 means rows without gaps; a glyph cut out of a font atlas passes the atlas's
  // width.
  if (stride == 0) stride = width * channels;
  const int total = width + 2 * kBorder;
  for (int row = -kBorder; row < height + kBorder; ++row) {
    // Border texels repeat the nearest edge texel, so that filtering at the rim does not pick up a
    // neighbour. With a border of 1 and a width of 3, columns -1 to 3 read 0, 0, 1, 2, 2.
    const int sy = std::clamp(row, 0, height - 1);
    const bool insideRow = row >= 0 && row < height;
    std::uint8_t* out = page.pixels.data() + (static_cast<std::size_t>(at.y + row + kBorder) * page.size + at.x) * 4;
    const std::uint8_t* in = pixels + static_cast<std::size_t>(sy) * stride;
    for (int col = -kBorder; col < total - kBorder; ++col, out += 4) {
      const int sx = std::clamp(col, 0, width - 1);
      if (channels == 4) {
        std::memcpy(out, in + static_cast<std::size_t>(sx) * 4, 4);
      } else {
        // One-channel images are coverage: white with the value as alpha. Their border is
        // transparent instead of repeated, so that glyph edges fade out.
        const bool inside = insideRow && col >= 0 && col < width;
        out[0] = out[1] = out[2] = 255;
        out[3] = inside ? in[sx] : 0;
      }
    }
  }
  page.dirty = true;
}

UiAtlas::EntryId UiAtlas::add(int width, int height, int channels, const std::uint8_t* pixels, int stride) {
  BL_ASSERT(fits(width, height), "an atlas entry fits a page");
  BL_ASSERT(channels == 1 || channels == 4, "atlas entries have 1 or 4 channels");
  const glm::ivec2 box{width + 2 * kBorder, height + 2 * kBorder};
  std::uint32_t page = 0;
  glm::ivec2 at{-1, -1};
  for (; page < pages_.size(); ++page) {
    at = place(spaces_[page], pages_[page].size, box);
    if (at.x >= 0) break;
  }
  if (at.x < 0) {
    // A new page for now; the next compaction merges it into a larger one.
    if (!pages_.empty()) overflowed_ = true;
    const int size = pages_.empty() ? kMinPageSize : pages_.back().size;
    pages_.push_back({size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0), 0, true});
    // spaces_ runs parallel to pages_: the same index is the same page.
    spaces_.emplace_back();
    page = static_cast<std::uint32_t>(pages_.size() - 1);
    at = place(spaces_[page], size, box);
    BL_ASSERT(at.x >= 0, "an empty page holds any entry that fits");
  }
  write(pages_[page], at, width, height, channels, pixels, stride);

  EntryId id = 0;
  // Ids of released entries are handed out again, so a holder must drop its id when it releases
  // the entry.
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<EntryId>(entries_.size());
    entries_.emplace_back();
  }
  // The rect leaves the border out, while the areas count the whole box; boxOf converts between
  // them.
  entries_[id] = {page, {at.x + kBorder, at.y + kBorder, width, height}, true};
  liveArea_ += static_cast<long long>(box.x) * box.y;
  return id;
}

// The pixels and the shelf space stay taken until compact; only the id is free for reuse at once.
void UiAtlas::release(EntryId id) {
  Entry& e = entries_[id];
  BL_ASSERT(e.live && id != white_, "only a live entry is released");
  e.live = false;
  const glm::ivec2 box = boxOf(e.rect);
  liveArea_ -= static_cast<long long>(box.x) * box.y;
  deadArea_ += static_cast<long long>(box.x) * box.y;
  freeIds_.push_back(id);
}

// Turns texels counted from the entry's own corner into uv on its page.
glm::vec2 UiAtlas::uv(EntryId id, glm::vec2 texels) const {
  const Entry& e = entries_[id];
  return (glm::vec2(e.rect.x, e.rect.y) + texels) / static_cast<float>(pages_[e.page].size);
}

bool UiAtlas::wantsCompaction() const {
  const long long pageArea = static_cast<long long>(pages_.back().size) * pages_.back().size;
  // Repacking copies everything, so dead area alone must pass both tests: on a page of 1024 it has
  // to exceed 262144 texels and also the live area.
  return overflowed_ || (deadArea_ > pageArea / 4 && deadArea_ > liveArea_);
}

void UiAtlas::compact(std::vector<TextureId>& freed) {
  std::vector<EntryId> order;
  long long area = 0;
  for (EntryId id = 0; id < entries_.size(); ++id) {
    if (!entries_[id].live) continue;
    order.push_back(id);
    const glm::ivec2 box = boxOf(entries_[id].rect);
    area += static_cast<long long>(box.x) * box.y;
  }
  // Tallest first packs shelves tightly; the white entry first keeps it on the first page.
  std::sort(order.begin(), order.end(), [&](EntryId a, EntryId b) {
    if ((a == white_) != (b == white_)) return a == white_;
    const glm::ivec4& ra = entries_[a].rect;
    const glm::ivec4& rb = entries_[b].rect;
    if (ra.w != rb.w) return ra.w > rb.w;
    return ra.z > rb.z;
  });

  // The smallest single page that takes everything; otherwise as many of the largest as needed.
  std::vector<glm::ivec3> placed(entries_.size(), glm::ivec3(-1));  // page, x, y
  std::vector<PageSpace> spaces;
  std::vector<int> sizes;
  int size = kMinPageSize;
  while (size < kMaxPageSize && static_cast<long long>(size) * size < area) size *= 2;
  // The area is only a lower bound, as shelves waste some space, so a failed attempt starts over
  // at twice the size. The loop ends because the largest size opens another page instead of
  // failing; for that, doubling kMinPageSize must hit kMaxPageSize exactly.
  for (;; size *= 2) {
    spaces.assign(1, {});
    sizes.assign(1, size);
    bool ok = true;
    for (EntryId id : order) {
      const glm::ivec2 box = boxOf(entries_[id].rect);
      // Only the newest page is tried; gaps left on earlier ones are not filled.
      glm::ivec2 at = place(spaces.back(), size, box);
      if (at.x < 0 && size == kMaxPageSize) {
        spaces.emplace_back();
        sizes.push_back(size);
        at = place(spaces.back(), size, box);
      }
      if (at.x < 0) {
        ok = false;
        break;
      }
      placed[id] = {static_cast<int>(spaces.size() - 1), at.x, at.y};
    }
    if (ok) break;
  }

  std::vector<Page> pages;
  // New pages start without a texture and are created on the renderer when next looked up.
  for (int s : sizes) pages.push_back({s, std::vector<std::uint8_t>(static_cast<std::size_t>(s) * s * 4, 0), 0, true});
  for (EntryId id : order) {
    Entry& e = entries_[id];
    const Page& from = pages_[e.page];
    Page& to = pages[static_cast<std::size_t>(placed[id].x)];
    const glm::ivec2 box = boxOf(e.rect);
    // Copies the box with its border, so the edges need not be rebuilt. The source is the old
    // page, which is why pages_ is replaced only after this loop.
    const glm::ivec2 src{e.rect.x - kBorder, e.rect.y - kBorder};
    const glm::ivec2 dst{placed[id].y, placed[id].z};
    for (int row = 0; row < box.y; ++row) {
      std::memcpy(to.pixels.data() + (static_cast<std::size_t>(dst.y + row) * to.size + dst.x) * 4,
                  from.pixels.data() + (static_cast<std::size_t>(src.y + row) * from.size + src.x) * 4,
                  static_cast<std::size_t>(box.x) * 4);
    }
    e.page = static_cast<std::uint32_t>(placed[id].x);
    e.rect.x = dst.x + kBorder;
    e.rect.y = dst.y + kBorder;
  }
  // The atlas cannot destroy textures itself, so the caller gets the old pages' ids to free.
  for (const Page& p : pages_) {
    if (p.texture != 0) freed.push_back(p.texture);
  }
  pages_ = std::move(pages);
  spaces_ = std::move(spaces);
  overflowed_ = false;
  deadArea_ = 0;
  // Equal to the sum over the live boxes, so later releases subtract from an exact figure.
  liveArea_ = area;
}

}  // namespace bl::ui_detail
